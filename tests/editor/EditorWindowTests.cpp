#include "ImageChecks.h"
#include "ScreenGrab.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <memory>

// The built Fennrow.vst3's editor, opened the way a host opens it: the plug-in
// instance's editor placed in a window on the desktop, while the message loop
// runs the plug-in's own window events. Needs an X display (run-under-xvfb.sh).
namespace
{
void pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = 5000)
{
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;

        pumpMessages (10);
    }

    return true;
}

std::unique_ptr<juce::AudioPluginInstance> loadFennrow (juce::AudioPluginFormatManager& formats, juce::String& error)
{
    formats.addFormat (new juce::VST3PluginFormat());
    auto& vst3 = *formats.getFormat (0);

    juce::OwnedArray<juce::PluginDescription> found;
    vst3.findAllTypesForFile (found, juce::String::fromUTF8 (FENNROW_VST3_BUNDLE));

    if (found.size() != 1)
    {
        error = "expected one plug-in in the bundle, found " + juce::String (found.size());
        return {};
    }

    return formats.createPluginInstance (*found.getFirst(), 44100.0, 512, error);
}

/** A host's plug-in window: a plain desktop window holding the editor. */
class HostWindow : public juce::DocumentWindow
{
public:
    explicit HostWindow (juce::AudioProcessorEditor& editor)
        : juce::DocumentWindow ("Fennrow", juce::Colours::darkgrey, 0, true)
    {
        setUsingNativeTitleBar (false);
        setTitleBarHeight (0);
        setContentNonOwned (&editor, true);
        setResizable (false, false);
        setTopLeftPosition (40, 30);
        setVisible (true);
    }
};

TEST (EditorWindow, OpensInAHostWindowAndShowsTheSkinAndKnobs)
{
    juce::AudioPluginFormatManager formats;
    juce::String error;
    auto instance = loadFennrow (formats, error);
    ASSERT_NE (instance, nullptr) << error;
    ASSERT_TRUE (instance->hasEditor());

    std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 500);
    EXPECT_EQ (editor->getHeight(), 700);

    {
        HostWindow window (*editor);
        ASSERT_TRUE (pumpUntil ([&] { return editor->isShowing(); }));

        // Let the plug-in's own window map and paint.
        pumpMessages (1500);

        EXPECT_EQ (editor->getWidth(), 500);
        EXPECT_EQ (editor->getHeight(), 700);
        EXPECT_FALSE (window.isResizable());

        const auto screenshot = grabScreenArea (editor->getScreenBounds());
        ASSERT_TRUE (screenshot.isValid()) << "no X display";
        ASSERT_EQ (screenshot.getBounds(), juce::Rectangle<int> (0, 0, 500, 700));

        // Kept for people to look at, in the build folder.
        juce::File artefact (juce::String::fromUTF8 (FENNROW_SCREENSHOT));
        artefact.deleteFile();
        {
            juce::FileOutputStream stream (artefact);
            EXPECT_TRUE (stream.openedOk() && juce::PNGImageFormat().writeImageToStream (screenshot, stream));
        }

        const auto skin = juce::ImageFileFormat::loadFrom (juce::File (juce::String::fromUTF8 (FENNROW_SKIN_PNG)));
        ASSERT_TRUE (skin.isValid());

        // The picture, halved, in the corners and round the knobs.
        const juce::Point<int> backgroundPoints[] = { { 5, 5 }, { 494, 5 }, { 5, 694 }, { 494, 694 },
                                                      { 250, 300 }, { 30, 520 }, { 470, 520 }, { 250, 640 } };

        for (const auto p : backgroundPoints)
            EXPECT_LE (channelDistance (screenshot.getPixelAt (p.x, p.y), halfScale (skin, p.x, p.y)), 8)
                << p.x << ", " << p.y;

        // Black discs, and the dots at the default values: 0 dB is the top of
        // the threshold and gain ranges, 0 % the bottom of air's.
        const juce::Point<int> discs[] = { { 250, 477 }, { 101, 514 }, { 398, 514 } };
        const juce::Point<int> dots[] = { { 279, 517 }, { 111, 528 }, { 388, 528 } };

        for (const auto p : discs)
            EXPECT_EQ (screenshot.getPixelAt (p.x, p.y), juce::Colours::black) << p.x << ", " << p.y;

        for (const auto p : dots)
            EXPECT_EQ (screenshot.getPixelAt (p.x, p.y), juce::Colours::white) << p.x << ", " << p.y;

        window.clearContentComponent();
    }

    editor.reset();
    pumpMessages (100);
    EXPECT_EQ (instance->getActiveEditor(), nullptr);
    instance.reset();
}
} // namespace

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);

    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return RUN_ALL_TESTS();
}
