/*
 * Checks the editor built directly on a processor, with no window: its fixed size, the bounds,
 * order and visibility of its nine children, the knobs' styles, ranges and angles, the labels'
 * setup and number format, and how host changes, double-clicks, closing and reopening reach the
 * knobs, labels and parameters. Events are delivered by calling the handlers directly.
 */
#include "EditorTestHelpers.h"

#include "LookAndFeel/LargeKnobLookAndFeel.h"
#include "LookAndFeel/SmallKnobLookAndFeel.h"
#include "Parameters/Parameters.h"

namespace
{
using EditorWindow = EditorFixture;

TEST_F (EditorWindow, IsAFixedSizeEditorOfItsOwn)
{
    ASSERT_NE (editor, nullptr);
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getActiveEditor(), editor.get());
    EXPECT_EQ (&editor->processor, &processor);
    EXPECT_EQ (editor->getWidth(), 500);
    EXPECT_EQ (editor->getHeight(), 700);
    EXPECT_FALSE (editor->isResizable());
    EXPECT_FALSE (editor->isOpaque());
    // Three children per parameter: knob, label and hover area.
    EXPECT_EQ (editor->getNumChildComponents(), 9);

    for (const auto which : { threshold, gain, air })
    {
        const auto c = controls (which);
        EXPECT_NE (c.knob, nullptr);
        EXPECT_NE (c.label, nullptr);
        EXPECT_NE (c.hoverArea, nullptr);
    }
}

TEST_F (EditorWindow, ChildrenHaveTheirBoundsFromTheStart)
{
    // Knob, label, hover area for threshold, gain and air: the order they are added in.
    const juce::Rectangle<int> expected[] = {
        { 181, 408, 138, 138 }, { 181, 378, 138, 20 }, { 181, 378, 138, 20 },
        { 70, 483, 63, 63 },    { 70, 453, 63, 20 },   { 70, 453, 63, 20 },
        { 367, 483, 63, 63 },   { 367, 453, 63, 20 },  { 367, 453, 63, 20 },
    };

    // From the first rows: the threshold knob is 138 wide at x 181, so it is centred on 250, half
    // the 500-pixel width; its label sits 30 pixels higher (408 - 378) and is 20 tall, leaving a
    // 10-pixel gap, and the hover area has exactly the label's rectangle.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ (editor->getChildComponent (i)->getBounds(), expected[i]) << "child " << i;

    // Visible knobs and hover areas; the labels wait for the pointer.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ (editor->getChildComponent (i)->isVisible(), i % 3 != 1) << "child " << i;
}

TEST_F (EditorWindow, KnobsHaveTheirStylesAndParameters)
{
    struct Expected { Knob which; const char* id; const char* suffix; };
    const Expected rows[] = { { threshold, "threshold", " dB" }, { gain, "gain", " dB" }, { air, "air", " %" } };

    for (const auto& row : rows)
    {
        const auto* knob = controls (row.which).knob;
        SCOPED_TRACE (row.id);
        EXPECT_EQ (knob->getSliderStyle(), juce::Slider::RotaryVerticalDrag);
        EXPECT_EQ (knob->getTextBoxPosition(), juce::Slider::NoTextBox);
        EXPECT_EQ (knob->getTextValueSuffix(), row.suffix);
        // Alpha byte 0x00: the outline colour is fully transparent.
        EXPECT_EQ (knob->findColour (juce::Slider::textBoxOutlineColourId).getARGB(), 0x00ffffffu);

        const auto& range = parameter (row.id).getNormalisableRange();
        // The knob takes the parameter's start, end and step, so both snap to the same values.
        EXPECT_DOUBLE_EQ (knob->getMinimum(), range.start);
        EXPECT_DOUBLE_EQ (knob->getMaximum(), range.end);
        EXPECT_DOUBLE_EQ (knob->getInterval(), range.interval);

        // The angles the knob styles draw between.
        const auto rotary = knob->getRotaryParameters();
        // 1.2π to 2.8π spans 1.6π (288 degrees) centred on 2π, the top, leaving a 72-degree gap at
        // the bottom.
        EXPECT_FLOAT_EQ (rotary.startAngleRadians, juce::MathConstants<float>::pi * 1.2f);
        EXPECT_FLOAT_EQ (rotary.endAngleRadians, juce::MathConstants<float>::pi * 2.8f);
    }

    auto* thresholdStyle = &controls (threshold).knob->getLookAndFeel();
    auto* gainStyle = &controls (gain).knob->getLookAndFeel();
    // Threshold gets the large style, gain and air the small one.
    EXPECT_NE (dynamic_cast<LargeKnobLookAndFeel*> (thresholdStyle), nullptr);
    EXPECT_NE (dynamic_cast<SmallKnobLookAndFeel*> (gainStyle), nullptr);
    EXPECT_EQ (&controls (air).knob->getLookAndFeel(), gainStyle);   // one instance for both

    // The labels have no style of their own.
    EXPECT_EQ (&controls (threshold).label->getLookAndFeel(), &editor->getLookAndFeel());
}

TEST_F (EditorWindow, LabelsStartHiddenWithTheirNames)
{
    const std::pair<Knob, const char*> rows[] = { { threshold, "Threshold" }, { gain, "Gain" }, { air, "Air" } };

    for (const auto& [which, name] : rows)
    {
        const auto* label = controls (which).label;
        SCOPED_TRACE (name);
        EXPECT_FALSE (label->isVisible());
        EXPECT_EQ (label->getText(), name);
        EXPECT_EQ (label->getJustificationType(), juce::Justification::centred);
        // Losing focus keeps what was typed rather than discarding it.
        EXPECT_TRUE (label->isEditableOnSingleClick());
        EXPECT_TRUE (label->isEditableOnDoubleClick());
        EXPECT_FALSE (label->doesLossOfFocusDiscardChanges());
        // Alpha 0xb2 is 178 of 255, about 70 % opaque black behind opaque white text.
        EXPECT_EQ (label->findColour (juce::Label::backgroundColourId).getARGB(), 0xb2000000u);
        EXPECT_EQ (label->findColour (juce::Label::textColourId).getARGB(), 0xffffffffu);
    }
}

TEST_F (EditorWindow, KnobsOpenAtTheParameterValues)
{
    // Closed first, so open() builds a new editor that reads the values already set.
    editor.reset();
    setFromHost (thresholdID, -12.35f);
    setFromHost (gainID, -6.0f);
    setFromHost (airID, 40.0f);
    open();

    EXPECT_NEAR (controls (threshold).knob->getValue(), -12.35, 1e-4);
    EXPECT_NEAR (controls (gain).knob->getValue(), -6.0, 1e-4);
    EXPECT_NEAR (controls (air).knob->getValue(), 40.0, 1e-4);

    // The refresh at construction reaches no label: none is shown or hovered.
    EXPECT_EQ (controls (threshold).label->getText(), "Threshold");
}

TEST_F (EditorWindow, FormatsLabelValuesWithTwoDecimalsAndNoNegativeZero)
{
    // Times 100, each of the first four gives a product inside ±0.5 (-0.0049 gives -0.49), and all
    // read "0.00" with no sign, while ±0.01 keep theirs.
    const std::pair<float, const char*> cases[] = {
        { 0.0f, "0.00" },       { -0.0f, "0.00" },     { -0.0049f, "0.00" }, { 0.0049f, "0.00" },
        { -12.35f, "-12.35" },  { 100.0f, "100.00" },  { -36.0f, "-36.00" }, { 0.01f, "0.01" },
        { -0.01f, "-0.01" },
    };

    for (const auto& [value, text] : cases)
        EXPECT_EQ (fennrowEditor().formatLabelValue (value), text) << value;

    // A product of exactly +-0.5 takes the two-decimal path. The float nearest
    // 0.005 lies just below it, so JUCE's two decimals round it down, keeping the sign.
    const std::pair<float, const char*> edges[] = { { 0.005f, "0.00" }, { -0.005f, "-0.00" } };

    for (const auto& [value, text] : edges)
    {
        // Checked first: unless the float product is exactly ±0.5, the case below would not sit on
        // the boundary.
        ASSERT_EQ (value * 100.0f, value > 0 ? 0.5f : -0.5f);
        EXPECT_EQ (fennrowEditor().formatLabelValue (value), text) << value;
    }
}

TEST_F (EditorWindow, HostChangesMoveTheKnobAndRefreshVisibleLabels)
{
    // Taken before any label is brought to the front, while the child indices still hold.
    auto t = controls (threshold);
    auto g = controls (gain);
    auto a = controls (air);
    t.label->setVisible (true);   // as if hovered
    a.label->setVisible (true);

    setFromHost (thresholdID, -12.35f);
    EXPECT_NEAR (t.knob->getValue(), -12.35, 1e-4);
    // The value to two decimals plus the knob's suffix.
    EXPECT_EQ (t.label->getText(), "-12.35 dB");

    setFromHost (airID, 100.0f);
    EXPECT_EQ (a.label->getText(), "100.00 %");

    // A hidden label keeps its text; a visible one is rewritten on any knob's change.
    t.label->setText ("stale", juce::dontSendNotification);
    setFromHost (gainID, -36.0f);
    EXPECT_DOUBLE_EQ (g.knob->getValue(), -36.0);
    // Gain's label stays hidden with its name, while threshold's visible label goes from "stale"
    // back to its own value although only gain changed.
    EXPECT_EQ (g.label->getText(), "Gain");
    EXPECT_EQ (t.label->getText(), "-12.35 dB");
}

TEST_F (EditorWindow, DoubleClickReturnsAKnobToZero)
{
    auto t = controls (threshold);
    auto a = controls (air);
    setFromHost (thresholdID, -20.0f);
    setFromHost (airID, 55.5f);
    t.label->setVisible (true);

    // Called directly with a click count of 2, since no window delivers events here.
    t.knob->mouseDoubleClick (mouseEventOn (*t.knob, 2));
    a.knob->mouseDoubleClick (mouseEventOn (*a.knob, 2));

    // Zero is the top of the threshold range and the bottom of air's.
    EXPECT_DOUBLE_EQ (t.knob->getValue(), 0.0);
    // Read from the parameter, so the knob's change went through to the processor.
    EXPECT_FLOAT_EQ (valueOf (thresholdID), 0.0f);
    EXPECT_FLOAT_EQ (valueOf (airID), 0.0f);
    // Threshold's label was visible, so the reset refreshed it.
    EXPECT_EQ (t.label->getText(), "0.00 dB");
}

TEST_F (EditorWindow, ClosingLeavesTheProcessorAndParametersAlone)
{
    setFromHost (thresholdID, -18.0f);
    setFromHost (gainID, -3.5f);
    setFromHost (airID, 25.0f);

    juce::MemoryBlock before;
    // A snapshot of the whole saved state, compared after closing: closing writes nothing into it.
    processor.getStateInformation (before);

    editor.reset();

    EXPECT_EQ (processor.getActiveEditor(), nullptr);
    EXPECT_FLOAT_EQ (valueOf (thresholdID), -18.0f);
    EXPECT_FLOAT_EQ (valueOf (gainID), -3.5f);
    EXPECT_FLOAT_EQ (valueOf (airID), 25.0f);

    juce::MemoryBlock after;
    processor.getStateInformation (after);
    EXPECT_EQ (before, after);

    // With the attachments gone the host can carry on automating.
    setFromHost (gainID, -9.0f);
    EXPECT_FLOAT_EQ (valueOf (gainID), -9.0f);
}

/** Watches the editor's members go: the hover areas are destroyed before the
    labels and knobs, so from there the knobs can still be moved. */
struct TeardownProbe : juce::ComponentListener
{
    void componentBeingDeleted (juce::Component&) override
    {
        ++calls;
        // True when the knob has already gone back to the default look and feel by the time a
        // hover area is being deleted.
        lookAndFeelCleared = &knob->getLookAndFeel() == &juce::LookAndFeel::getDefaultLookAndFeel();
        const auto textBefore = label->getText();
        // Synchronous, so any listener still attached runs before the label text is compared
        // again.
        knob->setValue (knob->getMinimum(), juce::sendNotificationSync);
        labelUntouched = label->getText() == textBefore;
    }

    juce::Slider* knob = nullptr;
    juce::Label* label = nullptr;
    int calls = 0;
    bool lookAndFeelCleared = false;
    bool labelUntouched = false;
};

TEST_F (EditorWindow, NoKnobReachesTheEditorOnceItsDestructorHasBegun)
{
    auto t = controls (threshold);
    t.label->setVisible (true);
    t.label->setText ("before teardown", juce::dontSendNotification);

    // While the editor lives, moving the knob rewrites the visible label.
    TeardownProbe probe;
    probe.knob = t.knob;
    probe.label = t.label;

    // Air's hover area is the last child while no label has been brought to the front; the count
    // of 1 below shows the callback ran once, inside editor.reset().
    controls (air).hoverArea->addComponentListener (&probe);
    editor.reset();

    EXPECT_EQ (probe.calls, 1);
    EXPECT_TRUE (probe.lookAndFeelCleared);
    EXPECT_TRUE (probe.labelUntouched);
}

TEST_F (EditorWindow, ReopeningGivesAFreshEditor)
{
    controls (gain).label->setVisible (true);
    setFromHost (gainID, -4.0f);
    // Asserted, so the reopened editor is judged against a label that showed a value.
    ASSERT_EQ (controls (gain).label->getText(), "-4.00 dB");

    editor.reset();
    setFromHost (gainID, -7.25f);
    open();

    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (processor.getActiveEditor(), editor.get());
    // The new editor starts with hidden labels holding their names, not the old label's text.
    EXPECT_FALSE (controls (gain).label->isVisible());
    EXPECT_EQ (controls (gain).label->getText(), "Gain");
    // Set while no editor was open, yet the new knob opens at it.
    EXPECT_NEAR (controls (gain).knob->getValue(), -7.25, 1e-4);
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 500, 700));
}
} // namespace
