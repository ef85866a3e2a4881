#include "FakeInput.h"
#include "ScreenGrab.h"

#include "Parameters/Parameters.h"
#include "PluginEditor.h"
#include "PluginProcessor.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The editor in a real window on an X display, driven by the X server's own
// pointer and keyboard: the events take JUCE's whole path (X event, peer,
// mouse source, modal checks, focus) before they reach the knobs and labels.
// Needs an X display with XTEST (run-under-xvfb.sh).

namespace juce::detail
{
// JUCE's dispatcher of one pending message or window event. The plug-in's shared
// code is built without modal loops, so runDispatchLoopUntil is not there.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce::detail

namespace
{
void pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (milliseconds);

    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::detail::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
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

    ~HostWindow() override { clearContentComponent(); }
};

enum Knob { threshold, gain, air };

/** Places in the editor, in its own pixels. */
enum Spot
{
    background,
    thresholdKnob, thresholdLabel,
    gainKnob, gainKnobLow, gainGap, gainLabel, gainBelow,
    airKnob, airGap, airLabel
};

juce::Point<int> pointOf (Spot spot)
{
    switch (spot)
    {
        case background:     return { 250, 250 };
        case thresholdKnob:  return { 250, 477 };
        case thresholdLabel: return { 250, 388 };
        case gainKnob:       return { 101, 514 };
        case gainKnobLow:    return { 101, 535 };   // still on the knob, 21 pixels lower
        case gainGap:        return { 101, 478 };   // between the label and the knob
        case gainLabel:      return { 101, 463 };
        case gainBelow:      return { 101, 620 };   // below the knob, on the background
        case airKnob:        return { 398, 514 };
        case airGap:         return { 398, 478 };
        case airLabel:       return { 398, 463 };
    }

    return {};
}

const char* nameOf (Spot spot)
{
    switch (spot)
    {
        case background:     return "background";
        case thresholdKnob:  return "threshold knob";
        case thresholdLabel: return "threshold label";
        case gainKnob:       return "gain knob";
        case gainKnobLow:    return "gain knob, lower";
        case gainGap:        return "gap above the gain knob";
        case gainLabel:      return "gain label";
        case gainBelow:      return "below the gain knob";
        case airKnob:        return "air knob";
        case airGap:         return "gap above the air knob";
        case airLabel:       return "air label";
    }

    return "?";
}

enum class Act { move, press, drag, release, click, type, returnKey, escapeKey, host, silentKnobMove, wait };

/** One event and the label states expected after it. `visible` has one letter
    per label (threshold, gain, air): a capital when shown, lower case when shown
    with its text editor open, '-' when hidden. `text` is the text expected on
    the scenario's label (nullptr: not checked; followsValue: the knob's value). */
struct Step
{
    Act act;
    Spot at;
    juce::String argument;
    float value;
    const char* visible;
    const char* text;
};

const char* const followsValue = "<the knob's value>";

Step move (Spot s, const char* visible, const char* text = nullptr)    { return { Act::move, s, {}, 0, visible, text }; }
Step press (Spot s, const char* visible, const char* text = nullptr)   { return { Act::press, s, {}, 0, visible, text }; }
Step drag (Spot s, const char* visible, const char* text = nullptr)    { return { Act::drag, s, {}, 0, visible, text }; }
Step release (Spot s, const char* visible, const char* text = nullptr) { return { Act::release, s, {}, 0, visible, text }; }
Step click (Spot s, const char* visible, const char* text = nullptr)   { return { Act::click, s, {}, 0, visible, text }; }
Step type (const char* typed, const char* visible, const char* text = nullptr) { return { Act::type, background, typed, 0, visible, text }; }
Step returnKey (const char* visible, const char* text = nullptr)       { return { Act::returnKey, background, {}, 0, visible, text }; }
Step escapeKey (const char* visible, const char* text = nullptr)       { return { Act::escapeKey, background, {}, 0, visible, text }; }
Step host (const juce::String& id, float v, const char* visible, const char* text = nullptr) { return { Act::host, background, id, v, visible, text }; }
Step silentKnobMove (float v, const char* visible, const char* text = nullptr) { return { Act::silentKnobMove, background, {}, v, visible, text }; }
Step wait (int ms, const char* visible, const char* text = nullptr)    { return { Act::wait, background, {}, static_cast<float> (ms), visible, text }; }

juce::String describe (const Step& s)
{
    switch (s.act)
    {
        case Act::move:           return juce::String ("move to ") + nameOf (s.at);
        case Act::press:          return juce::String ("press on ") + nameOf (s.at);
        case Act::drag:           return juce::String ("drag to ") + nameOf (s.at);
        case Act::release:        return juce::String ("release on ") + nameOf (s.at);
        case Act::click:          return juce::String ("click on ") + nameOf (s.at);
        case Act::type:           return "type \"" + s.argument + "\"";
        case Act::returnKey:      return "Return";
        case Act::escapeKey:      return "Escape";
        case Act::host:           return "host sets " + s.argument + " to " + juce::String (s.value);
        case Act::silentKnobMove: return "knob moved without notification to " + juce::String (s.value);
        case Act::wait:           return "rest for " + juce::String (s.value) + " ms";
    }

    return "?";
}

/** Counts a component's changes of visibility, to see flickers that leave no trace. */
struct VisibilityChanges : public juce::ComponentListener
{
    void componentVisibilityChanged (juce::Component& c) override { ++(c.isVisible() ? shows : hides); }

    int shows = 0, hides = 0;
};

class HoverWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (input.isAvailable()) << "needs an X display with the XTEST extension";

        // The tables press the same knob in quick succession; none of it is a double-click.
        juce::MouseEvent::setDoubleClickTimeout (1);

        // The pointer starts away from where the window will be.
        input.moveTo ({ 1200, 1000 });
    }

    void TearDown() override
    {
        // A test that stopped half-way must not leave the button down for the next.
        if (input.isButtonHeld())
        {
            input.releaseButton();
            settle();
        }

        window.reset();

        for (int i = 0; i < 3; ++i)
            if (labels[i] != nullptr)
                labels[i]->removeComponentListener (&changes[i]);

        editor.reset();
        pumpMessages (50);
        juce::MouseEvent::setDoubleClickTimeout (400);
    }

    void open()
    {
        editor.reset (processor.createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);

        // Found before any label is brought to the front and the order changes.
        for (int i = 0; i < 3; ++i)
        {
            knobs[i] = dynamic_cast<juce::Slider*> (editor->getChildComponent (3 * i));
            labels[i] = dynamic_cast<juce::Label*> (editor->getChildComponent (3 * i + 1));
            ASSERT_NE (knobs[i], nullptr);
            ASSERT_NE (labels[i], nullptr);
            labels[i]->addComponentListener (&changes[i]);
        }

        window = std::make_unique<HostWindow> (*editor);
        ASSERT_TRUE (pumpUntil ([this] { return editor->isShowing(); }));
        pumpMessages (300);
    }

    void setFromHost (const juce::String& id, float value)
    {
        auto& p = *processor.apvts.getParameter (id);
        p.beginChangeGesture();
        p.setValueNotifyingHost (p.convertTo0to1 (value));
        p.endChangeGesture();
    }

    float valueOf (const juce::String& id) const { return processor.apvts.getRawParameterValue (id)->load(); }

    juce::Point<int> screenPointOf (Spot spot) const { return editor->localPointToGlobal (pointOf (spot)); }

    /** Lets the X events arrive and JUCE's follow-ups (its fake pointer moves
        after a component appears or vanishes) run. */
    static void settle() { pumpMessages (60); }

    void perform (const Step& s, Knob subject)
    {
        switch (s.act)
        {
            case Act::move:
            case Act::drag:
                input.moveTo (screenPointOf (s.at));
                break;

            case Act::press:
                input.moveTo (screenPointOf (s.at));
                settle();
                input.pressButton();
                break;

            case Act::release:
                input.moveTo (screenPointOf (s.at));
                settle();
                input.releaseButton();
                break;

            case Act::click:
                input.moveTo (screenPointOf (s.at));
                settle();
                input.pressButton();
                settle();
                input.releaseButton();
                break;

            case Act::type:           input.type (s.argument); break;
            case Act::returnKey:      input.pressReturn(); break;
            case Act::escapeKey:      input.pressEscape(); break;
            case Act::host:           setFromHost (s.argument, s.value); break;
            case Act::silentKnobMove: knobs[subject]->setValue (s.value, juce::dontSendNotification); break;
            case Act::wait:           pumpMessages (static_cast<int> (s.value)); break;
        }

        settle();
    }

    juce::String labelStates() const
    {
        juce::String states;

        for (int i = 0; i < 3; ++i)
        {
            const auto letter = juce::String ("TGA").substring (i, i + 1);
            states << (! labels[i]->isVisible() ? juce::String ("-")
                                                : labels[i]->isBeingEdited() ? letter.toLowerCase() : letter);
        }

        return states;
    }

    juce::String valueText (Knob k) const
    {
        return juce::String (knobs[k]->getValue(), 2) + (k == air ? " %" : " dB");
    }

    void run (Knob subject, const std::vector<Step>& steps)
    {
        int number = 0;

        for (const auto& s : steps)
        {
            const auto what = juce::String (++number) + ": " + describe (s);
            SCOPED_TRACE (what.toStdString());
            perform (s, subject);

            // A loaded machine may deliver the X events late: give the expected
            // state time to arrive, then a little more to show it holds.
            if (pumpUntil ([&] { return labelStates() == juce::String (s.visible); }, 2000))
                settle();

            EXPECT_EQ (labelStates(), juce::String (s.visible));

            if (s.text == followsValue)
            {
                EXPECT_EQ (labels[subject]->getText(), valueText (subject));
            }
            else if (s.text != nullptr)
            {
                EXPECT_EQ (labels[subject]->getText(), juce::String::fromUTF8 (s.text));
            }

            if (testing::Test::HasFatalFailure())
                return;
        }
    }

    FakeInput input;
    TWFennrowAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<HostWindow> window;
    juce::Slider* knobs[3] {};
    juce::Label* labels[3] {};
    VisibilityChanges changes[3];
};

//==============================================================================
TEST_F (HoverWindow, KnobShowsItsLabelWhileThePointerIsOverIt)
{
    setFromHost (thresholdID, -12.35f);
    open();

    run (threshold, {
        move (background,     "---", "Threshold"),
        move (thresholdKnob,  "T--", "-12.35 dB"),   // refreshed just before it shows
        move (background,     "---", "-12.35 dB"),
        host (thresholdID, -20.0f, "---", "-12.35 dB"), // a hidden label is not refreshed
        move (thresholdLabel, "T--", "-12.35 dB"),   // through the hover area: the last text
        host (gainID, -1.0f,  "T--", "-20.00 dB"),   // any value change refreshes a visible label
        move (background,     "---", "-20.00 dB"),
        move (thresholdKnob,  "T--", "-20.00 dB"),
    });

    // Shown in front of everything, its hover area included.
    EXPECT_EQ (editor->getChildren().getLast(), labels[threshold]);
}

TEST_F (HoverWindow, PressDragAndReleaseOnAKnob)
{
    setFromHost (gainID, -10.0f);
    open();

    run (gain, {
        move (gainKnob,      "-G-", "-10.00 dB"),
        press (gainKnob,     "-G-", "-10.00 dB"),
        drag (gainBelow,     "-G-", followsValue),   // leaving the knob while held hides nothing
        release (gainBelow,  "---", followsValue),   // released outside the knob
        move (gainKnob,      "-G-", followsValue),
        press (gainKnob,     "-G-", followsValue),
        drag (gainKnobLow,   "-G-", followsValue),
        release (gainKnobLow, "-G-", followsValue),  // released on the knob
        press (gainKnobLow,  "-G-", followsValue),
        drag (gainLabel,     "-G-", followsValue),
        release (gainLabel,  "-G-", followsValue),   // hidden, then shown again by the hover area
        move (background,    "---", followsValue),
    });

    EXPECT_LT (valueOf (gainID), -15.0f);   // the drags moved it
}

TEST_F (HoverWindow, PressOnAKnobWhoseLabelIsVisibleDoesNotRefreshIt)
{
    open();

    run (threshold, {
        move (thresholdKnob,   "T--", "0.00 dB"),
        silentKnobMove (-20.0f, "T--", "0.00 dB"),
        press (thresholdKnob,  "T--", "0.00 dB"),
        release (thresholdKnob, "T--", "0.00 dB"),
        move (background,      "---", "0.00 dB"),
        move (thresholdKnob,   "T--", "-20.00 dB"),
    });
}

TEST_F (HoverWindow, FreshEditorShowsALabelWithItsNameFromItsRectangle)
{
    setFromHost (thresholdID, -3.0f);
    setFromHost (gainID, -6.0f);
    setFromHost (airID, 40.0f);
    open();

    run (threshold, {
        move (thresholdLabel, "T--", "Threshold"),
        move (background,     "---", "Threshold"),
    });

    run (gain, {
        host (gainID, -7.0f, "---", "Gain"),
        move (gainLabel,      "-G-", "Gain"),
        move (background,     "---", "Gain"),
    });

    // From the label to the knob and back up: hidden in the gap between them,
    // the value from the knob's entry on.
    run (air, {
        move (airLabel,   "--A", "Air"),
        move (airGap,     "---", "Air"),
        move (airKnob,    "--A", "40.00 %"),
        move (airGap,     "---", "40.00 %"),
        move (airLabel,   "--A", "40.00 %"),
        move (background, "---", "40.00 %"),
    });
}

TEST_F (HoverWindow, HoverAreaHandsThePointerToItsLabelWithoutAFlicker)
{
    open();
    const auto& c = changes[threshold];

    // Shown over its hover area, the label takes the pointer from it: that
    // leave must not hide it (its own entry would show it again at once).
    run (threshold, { move (thresholdLabel, "T--", "Threshold") });
    EXPECT_EQ (c.shows, 1);
    EXPECT_EQ (c.hides, 0);

    run (threshold, { wait (300, "T--") });
    EXPECT_EQ (c.shows, 1);
    EXPECT_EQ (c.hides, 0);

    // A release over the label's rectangle hides it and the hover area shows it again.
    run (threshold, {
        move (thresholdKnob,    "T--", "0.00 dB"),
        press (thresholdKnob,   "T--"),
        drag (thresholdLabel,   "T--"),
        release (thresholdLabel, "T--"),
    });
    EXPECT_EQ (c.shows, 3);
    EXPECT_EQ (c.hides, 2);
}

TEST_F (HoverWindow, LabelStaysVisibleWhileThePointerRests)
{
    open();

    run (gain, {
        move (gainKnob,  "-G-", "0.00 dB"),
        wait (1500,      "-G-", "0.00 dB"),
        move (gainGap,   "---"),
        move (gainLabel, "-G-", "0.00 dB"),
        wait (1500,      "-G-", "0.00 dB"),
    });
}

//==============================================================================
TEST_F (HoverWindow, TypedValuesSetTheKnob)
{
    struct Case
    {
        Knob knob;
        juce::String id;
        float start;
        const char* typed;
        float expected;
    };

    const Case cases[] = {
        { air,       airID,         10.0f,  "40 %",        40.0f },
        { gain,      gainID,        -20.0f, "-6dB",        -6.0f },
        { gain,      gainID,        -20.0f, "-6 DB",       -6.0f },
        { threshold, thresholdID,   -20.0f, "-50",         -36.0f },
        { threshold, thresholdID,   -20.0f, " -12.346 dB ", -12.35f },
        { gain,      gainID,        -20.0f, "abc",         0.0f },
        { air,       airID,         10.0f,  "inf",         100.0f },
        { gain,      gainID,        -20.0f, "nan",         -20.0f },   // never applied
        { air,       airID,         10.0f,  "-NaN %",      10.0f },
        { gain,      gainID,        -20.0f, "-20.001",     -20.0f },   // same value after the step
        // The units go wherever they stand; other spellings stay and end the number.
        { gain,      gainID,        -20.0f, "-1 dB2",      -12.0f },
        { gain,      gainID,        -20.0f, "-1 DB2",      -1.0f },
        { air,       airID,         10.0f,  "4 %0",        40.0f },
    };

    open();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        setFromHost (c.id, c.start);
        const auto knobSpot = c.knob == threshold ? thresholdKnob : c.knob == gain ? gainKnob : airKnob;
        const auto labelSpot = c.knob == threshold ? thresholdLabel : c.knob == gain ? gainLabel : airLabel;
        const char* shown[] = { "T--", "-G-", "--A" };
        const char* editing[] = { "t--", "-g-", "--a" };

        // The edit ends with the pointer inside the label: the label is hidden
        // as the editor closes, so the refresh after the new value skips it, and
        // the hover area then shows it again with exactly what was typed.
        run (c.knob, {
            move (knobSpot,       shown[c.knob], followsValue),
            move (labelSpot,      shown[c.knob], followsValue),
            click (labelSpot,     editing[c.knob]),
            type (c.typed,        editing[c.knob]),
            returnKey (           shown[c.knob], c.typed),
            move (background,     "---", c.typed),
            move (knobSpot,       shown[c.knob], followsValue),
            move (background,     "---"),
        });

        EXPECT_NEAR (valueOf (c.id), c.expected, 1.0e-4);
        EXPECT_NEAR (knobs[c.knob]->getValue(), c.expected, 1.0e-4);

        if (HasFatalFailure())
            return;
    }
}

TEST_F (HoverWindow, EditsThatEndWithoutApplyingAValue)
{
    setFromHost (thresholdID, -20.0f);
    open();

    // Return on the untouched name, which would read as 0 if it were applied;
    // then Escape after typing.
    run (threshold, {
        move (thresholdLabel,  "T--", "Threshold"),
        click (thresholdLabel, "t--", "Threshold"),
        returnKey (            "T--", "Threshold"),
        click (thresholdLabel, "t--", "Threshold"),
        type ("-30",           "t--", "Threshold"),
        escapeKey (            "T--", "Threshold"),
        move (background,      "---", "Threshold"),
    });

    EXPECT_FLOAT_EQ (valueOf (thresholdID), -20.0f);
}

TEST_F (HoverWindow, EditingLabelStaysVisibleAndHidesWhenTheEditEndsOutsideIt)
{
    setFromHost (thresholdID, -20.0f);
    open();

    run (threshold, {
        move (thresholdKnob,   "T--", "-20.00 dB"),
        move (thresholdLabel,  "T--", "-20.00 dB"),
        click (thresholdLabel, "t--"),
        type ("-30",           "t--"),
        move (background,      "t--"),                 // stays while the editor is open
        move (thresholdKnob,   "t--"),                 // the open editor is modal: no entry
        move (background,      "t--"),
        returnKey (            "---", "-30"),          // applied, hidden, typed text kept
        move (thresholdKnob,   "T--", "-30.00 dB"),
        move (thresholdLabel,  "T--", "-30.00 dB"),
        click (thresholdLabel, "t--"),
        type ("-25",           "t--"),
        move (background,      "t--"),
        click (background,     "---", "-25"),          // a click outside ends and applies the edit
    });

    EXPECT_FLOAT_EQ (valueOf (thresholdID), -25.0f);
}

TEST_F (HoverWindow, ClickOnAnotherKnobEndsTheEditThenPressesThatKnob)
{
    setFromHost (thresholdID, -20.0f);
    setFromHost (gainID, -10.0f);
    open();

    run (threshold, {
        move (thresholdLabel,  "T--"),
        click (thresholdLabel, "t--"),
        type ("-30",           "t--"),
        move (gainKnob,        "t--"),   // no entry while the edit is open
        press (gainKnob,       "-G-", "-30"),
    });

    // The gain knob's label was hidden when the press arrived: shown and refreshed.
    EXPECT_EQ (labels[gain]->getText(), "-10.00 dB");
    EXPECT_FLOAT_EQ (valueOf (thresholdID), -30.0f);

    input.releaseButton();
    settle();
    EXPECT_EQ (labelStates(), "-G-");
}

TEST_F (HoverWindow, HostChangeWhileEditingClosesTheEditorWithoutApplyingIt)
{
    setFromHost (thresholdID, -20.0f);
    open();

    run (threshold, {
        move (thresholdKnob,   "T--", "-20.00 dB"),
        move (thresholdLabel,  "T--", "-20.00 dB"),
        click (thresholdLabel, "t--"),
        type ("-5",            "t--", "-20.00 dB"),
        // The refresh sets the text, which closes the editor and drops what was
        // typed; the label hides as the editor closes and, with the pointer
        // inside its rectangle, the hover area shows it again.
        host (gainID, -3.0f,   "T--", "-20.00 dB"),
        returnKey (            "T--", "-20.00 dB"),
        // The same with a change of its own knob: the label shows the host's value.
        click (thresholdLabel, "t--"),
        type ("-5",            "t--", "-20.00 dB"),
        host (thresholdID, -15.0f, "T--", "-15.00 dB"),
        returnKey (            "T--", "-15.00 dB"),
        move (background,      "---", "-15.00 dB"),
    });

    EXPECT_FLOAT_EQ (valueOf (thresholdID), -15.0f);
    EXPECT_FLOAT_EQ (valueOf (gainID), -3.0f);
}

TEST_F (HoverWindow, KeyboardReachesTheOpenTextEditor)
{
    open();

    run (air, {
        move (airLabel,  "--A", "Air"),
        click (airLabel, "--a", "Air"),
    });

    auto* textEditor = labels[air]->getCurrentTextEditor();
    ASSERT_NE (textEditor, nullptr);
    EXPECT_TRUE (textEditor->hasKeyboardFocus (false));
    EXPECT_EQ (textEditor->getBounds(), labels[air]->getLocalBounds());

    input.type ("12");
    settle();
    EXPECT_EQ (textEditor->getText(), "12");
}

//==============================================================================
TEST_F (HoverWindow, ScreenshotOfALabelOverItsKnob)
{
    setFromHost (thresholdID, -12.35f);
    open();

    run (threshold, { move (thresholdKnob, "T--", "-12.35 dB") });
    pumpMessages (300);

    const auto screenshot = grabScreenArea (editor->getScreenBounds());
    ASSERT_TRUE (screenshot.isValid());
    ASSERT_EQ (screenshot.getBounds(), juce::Rectangle<int> (0, 0, 500, 700));

    // Kept for people to look at, in the build folder.
    juce::File artefact (juce::String::fromUTF8 (FENNROW_HOVER_SCREENSHOT));
    artefact.deleteFile();
    {
        juce::FileOutputStream stream (artefact);
        EXPECT_TRUE (stream.openedOk() && juce::PNGImageFormat().writeImageToStream (screenshot, stream));
    }

    // Inside the label's rectangle: the background darkened to 30 % at its
    // ends, and white text in the middle.
    const auto labelArea = juce::Rectangle<int> (181, 378, 138, 20);
    int white = 0;

    for (int y = labelArea.getY(); y < labelArea.getBottom(); ++y)
        for (int x = labelArea.getX(); x < labelArea.getRight(); ++x)
        {
            const auto c = screenshot.getPixelAt (x, y);
            white += (c.getRed() > 200 && c.getGreen() > 200 && c.getBlue() > 200) ? 1 : 0;
        }

    EXPECT_GT (white, 40);

    for (const auto x : { 183, 316 })
    {
        const auto c = screenshot.getPixelAt (x, 388);
        EXPECT_LE (juce::jmax (c.getRed(), c.getGreen(), c.getBlue()), 80) << x;
    }

    // Just above the label, the background is untouched.
    const auto above = screenshot.getPixelAt (183, 374);
    const auto inside = screenshot.getPixelAt (183, 380);
    EXPECT_GT (above.getBrightness(), inside.getBrightness());
}
} // namespace

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);

    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return RUN_ALL_TESTS();
}
