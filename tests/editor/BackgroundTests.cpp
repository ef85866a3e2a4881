#include "EditorTestHelpers.h"
#include "ImageChecks.h"

#include <BinaryData.h>

#include <cstring>

namespace
{
juce::uint32 readBigEndian (const unsigned char* p)
{
    return (juce::uint32 (p[0]) << 24) | (juce::uint32 (p[1]) << 16) | (juce::uint32 (p[2]) << 8) | juce::uint32 (p[3]);
}

TEST (Background, EmbeddedImageIsA1000By1400RgbPng)
{
    ASSERT_GT (BinaryData::Fennrow_Skin_pngSize, 33);
    const auto* bytes = reinterpret_cast<const unsigned char*> (BinaryData::Fennrow_Skin_png);

    const unsigned char signature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    ASSERT_EQ (std::memcmp (bytes, signature, sizeof (signature)), 0);

    // The first chunk is always the header.
    ASSERT_EQ (std::memcmp (bytes + 12, "IHDR", 4), 0);
    const auto* header = bytes + 16;
    EXPECT_EQ (readBigEndian (header), 1000u);
    EXPECT_EQ (readBigEndian (header + 4), 1400u);
    EXPECT_EQ (header[8], 8);    // bits per sample
    EXPECT_EQ (header[9], 2);    // truecolour, no alpha
    EXPECT_EQ (header[12], 0);   // not interlaced

    const auto image = juce::ImageFileFormat::loadFrom (BinaryData::Fennrow_Skin_png,
                                                        static_cast<size_t> (BinaryData::Fennrow_Skin_pngSize));
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getBounds(), juce::Rectangle<int> (0, 0, 1000, 1400));
    EXPECT_FALSE (image.hasAlphaChannel());
}

using EditorSnapshot = EditorFixture;

TEST_F (EditorSnapshot, ShowsTheBackgroundAtHalfScaleAndTheKnobsInTheirPlaces)
{
    const auto snapshot = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    ASSERT_EQ (snapshot.getBounds(), juce::Rectangle<int> (0, 0, 500, 700));

    const auto full = juce::ImageFileFormat::loadFrom (BinaryData::Fennrow_Skin_png,
                                                       static_cast<size_t> (BinaryData::Fennrow_Skin_pngSize));

    // Away from the knobs the window is the picture, halved: a grid of samples,
    // with some slack for the resampling and for fine detail such as text.
    const juce::Rectangle<int> knobs[] = { { 181, 408, 138, 138 }, { 70, 483, 63, 63 }, { 367, 483, 63, 63 } };
    int samples = 0, close = 0, worst = 0;

    for (int y = 3; y < 700; y += 7)
        for (int x = 3; x < 500; x += 7)
        {
            bool onKnob = false;
            for (const auto& k : knobs)
                onKnob = onKnob || k.expanded (2).contains (x, y);

            if (onKnob)
                continue;

            const auto d = channelDistance (snapshot.getPixelAt (x, y), halfScale (full, x, y));
            ++samples;
            close += d <= 6 ? 1 : 0;
            worst = juce::jmax (worst, d);
        }

    EXPECT_GE (close, samples * 98 / 100) << "worst difference " << worst;

    // Black discs at the knob centres, and white dots where the default values
    // put them: threshold and gain at their maximum of 0 dB, air at its minimum.
    EXPECT_EQ (snapshot.getPixelAt (250, 477), juce::Colours::black);
    EXPECT_EQ (snapshot.getPixelAt (101, 514), juce::Colours::black);
    EXPECT_EQ (snapshot.getPixelAt (398, 514), juce::Colours::black);

    EXPECT_EQ (snapshot.getPixelAt (181 + 98, 408 + 109), juce::Colours::white);
    EXPECT_EQ (snapshot.getPixelAt (70 + 41, 483 + 45), juce::Colours::white);
    EXPECT_EQ (snapshot.getPixelAt (367 + 21, 483 + 45), juce::Colours::white);

    // ...and nowhere else on the threshold knob's thumb circle: the top is black.
    EXPECT_EQ (snapshot.getPixelAt (250, 408 + 19), juce::Colours::black);

    // The labels are hidden: the picture shows through where they will appear.
    EXPECT_LE (channelDistance (snapshot.getPixelAt (250, 388), halfScale (full, 250, 388)), 6);
}

TEST (Background, UndecodableDataDrawsNothing)
{
    const char garbage[] = "definitely not an image";
    juce::Image canvas (juce::Image::RGB, 50, 70, false, juce::SoftwareImageType());
    canvas.clear (canvas.getBounds(), juce::Colours::hotpink);

    for (int attempt = 0; attempt < 2; ++attempt)   // nothing is cached: the second try fails the same way
    {
        juce::Graphics g (canvas);
        TWFennrowAudioProcessorEditor::drawBackground (g, garbage, static_cast<int> (sizeof (garbage)),
                                                       canvas.getBounds());
    }

    for (int y = 0; y < canvas.getHeight(); ++y)
        for (int x = 0; x < canvas.getWidth(); ++x)
            ASSERT_EQ (canvas.getPixelAt (x, y), juce::Colours::hotpink);
}
} // namespace
