/*
 * Tests the hover labels without a window: entries and exits are called directly on a knob or a
 * hover area, and edits are made by opening a label's text editor, setting its text and closing
 * it. Each test then reads back the label's visibility and text and the parameter's value.
 */
#include "EditorTestHelpers.h"

#include "Parameters/Parameters.h"

namespace
{
using HoverLabels = EditorFixture;

TEST_F (HoverLabels, KnobShowsItsLabelWhilePointedAtAndHidesItOnLeaving)
{
    auto t = controls (threshold);
    setFromHost (thresholdID, -12.35f);

    // A knob's label is refreshed just before it is shown, only if the pointer
    // is really over the knob; a synthetic entry is not, so the label keeps its name.
    t.knob->mouseEnter (mouseEventOn (*t.knob));
    EXPECT_TRUE (t.label->isVisible());
    EXPECT_EQ (editor->getChildComponent (8), t.label);   // brought to the front
    EXPECT_EQ (t.label->getText(), "Threshold");

    // Visible now, so any value change refreshes it.
    setFromHost (gainID, -1.0f);
    // The gain change refreshes threshold's label because it is visible.
    EXPECT_EQ (t.label->getText(), "-12.35 dB");

    t.knob->mouseExit (mouseEventOn (*t.knob));
    EXPECT_FALSE (t.label->isVisible());
    // Hiding keeps the last text written.
    EXPECT_EQ (t.label->getText(), "-12.35 dB");
}

TEST_F (HoverLabels, HoverAreaShowsTheLabelWithItsLastText)
{
    auto a = controls (air);
    setFromHost (airID, 40.0f);

    a.hoverArea->mouseEnter (mouseEventOn (*a.hoverArea));
    EXPECT_TRUE (a.label->isVisible());
    // The hover area shows the label as it stands: never refreshed while visible, it still holds
    // its name.
    EXPECT_EQ (a.label->getText(), "Air");

    a.hoverArea->mouseExit (mouseEventOn (*a.hoverArea));
    EXPECT_FALSE (a.label->isVisible());
}

TEST_F (HoverLabels, TypedTextSetsTheKnob)
{
    struct Case { Knob which; const char* id; const char* typed; float expected; };
    // Out-of-range input is clamped ("-50" to -36, "inf" to air's 100), text with no number reads
    // as 0, and -12.346 comes out as -12.35.
    const Case cases[] = {
        { air, "air", "40 %", 40.0f },
        { gain, "gain", "-6dB", -6.0f },
        { gain, "gain", "  -6 DB ", -6.0f },
        { threshold, "threshold", "-12.346 dB", -12.35f },
        { threshold, "threshold", "-50", -36.0f },
        { air, "air", "inf", 100.0f },
        { gain, "gain", "abc", 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        // Each start differs from the case's expected value, so every case has to move the
        // parameter.
        setFromHost (c.id, c.which == air ? 10.0f : -20.0f);

        auto* label = controls (c.which).label;
        label->setVisible (true);
        label->showEditor();
        ASSERT_NE (label->getCurrentTextEditor(), nullptr);
        label->getCurrentTextEditor()->setText (c.typed, false);
        // False keeps the typed contents, so closing the editor commits them.
        label->hideEditor (false);

        EXPECT_NEAR (valueOf (c.id), c.expected, 1e-4);
        EXPECT_NEAR (controls (c.which).knob->getValue(), c.expected, 1e-4);
    }
}

TEST_F (HoverLabels, NotANumberIsIgnored)
{
    setFromHost (gainID, -20.0f);
    auto* label = controls (gain).label;
    label->setVisible (true);

    // Not-a-number text, with or without a sign and unit, leaves the value where it was.
    for (const auto* typed : { "nan", "-NaN dB" })
    {
        label->showEditor();
        label->getCurrentTextEditor()->setText (typed, false);
        label->hideEditor (false);
        EXPECT_FLOAT_EQ (valueOf (gainID), -20.0f) << typed;
    }
}
} // namespace
