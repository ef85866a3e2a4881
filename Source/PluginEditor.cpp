/*
 * Builds the editor's three rotary knobs, attaches each to its parameter in the tree and paints
 * the background from an embedded PNG. Each knob has a value label that starts hidden, plus an
 * invisible hover area at the label's place. The knob, the label and the area all route pointer
 * and edit events to showLabel and hideLabel, the only calls that change a label's visibility.
 * Label text is refreshed through updateLabelTexts whenever a knob's value changes, and text typed
 * into a label sets its knob. setupControls runs before setSize triggers the first resized.
 */
#include "PluginEditor.h"

#include "Parameters/Parameters.h"
#include "PluginProcessor.h"

#include <BinaryData.h>

#include <cmath>

TWFennrowAudioProcessorEditor::TWFennrowAudioProcessorEditor (TWFennrowAudioProcessor& processorToEdit,
                                                              juce::AudioProcessorValueTreeState& parameterTree)
    : juce::AudioProcessorEditor (processorToEdit),
      apvts (parameterTree)
{
    setupControls();

    // Calls resized, which gives the children their first bounds.
    setSize (500, 700);
}

// Members are destroyed in reverse order of declaration, so the look-and-feels go before the
// sliders; this body runs before any of them.
TWFennrowAudioProcessorEditor::~TWFennrowAudioProcessorEditor()
{
    // Stop hearing from the knobs before any member goes, and hand them back
    // JUCE's look-and-feel before ours are destroyed.
    thresholdSlider.removeListener (this);
    gainSlider.removeListener (this);
    airSlider.removeListener (this);

    thresholdSlider.setLookAndFeel (nullptr);
    gainSlider.setLookAndFeel (nullptr);
    airSlider.setLookAndFeel (nullptr);
}

//==============================================================================
void TWFennrowAudioProcessorEditor::setupControls()
{
    const auto setUp = [this] (HoverableSlider& knob, std::unique_ptr<SliderAttachment>& attachment,
                               const juce::String& parameterId, juce::LookAndFeel& knobStyle,
                               const juce::String& suffix, HoverableLabel& label,
                               const juce::String& labelText, LabelHoverArea& hoverArea)
    {
        knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        // There is no built-in text box; the value appears in the separate hover label instead.
        knob.setTextBoxStyle (juce::Slider::NoTextBox, false, knob.getTextBoxWidth(), knob.getTextBoxHeight());
        // updateLabelTexts appends this suffix to the label's text, and textWasEdited strips it
        // again.
        knob.setTextValueSuffix (suffix);
        knob.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00ffffff));
        knob.setLookAndFeel (&knobStyle);
        addAndMakeVisible (knob);

        // The attachment gives the knob its parameter's range and current value before any
        // listener is added.
        attachment = std::make_unique<SliderAttachment> (apvts, parameterId, knob);

        label.setText (labelText, juce::dontSendNotification);
        label.setJustificationType (juce::Justification::centred);
        // A single or double click opens the label's editor, and losing focus keeps what was
        // typed.
        label.setEditable (true, true, false);
        label.setColour (juce::Label::backgroundColourId, juce::Colour (0xb2000000));
        label.setColour (juce::Label::textColourId, juce::Colour (0xffffffff));
        // Added hidden; only showLabel makes it visible.
        addChildComponent (label);

        // Added after the label, so the area lies above it until showLabel brings the label to the
        // front.
        addAndMakeVisible (hoverArea);
    };

    setUp (thresholdSlider, thresholdAttachment, thresholdID, largeKnobLookAndFeel, " dB",
           thresholdLabel, "Threshold", thresholdHoverArea);
    // One small look-and-feel instance serves both gain and air.
    setUp (gainSlider, gainAttachment, gainID, smallKnobLookAndFeel, " dB",
           gainLabel, "Gain", gainHoverArea);
    setUp (airSlider, airAttachment, airID, smallKnobLookAndFeel, " %",
           airLabel, "Air", airHoverArea);

    // Only now: the attachments' initial values need not reach the labels.
    thresholdSlider.addListener (this);
    gainSlider.addListener (this);
    airSlider.addListener (this);

    // With every label hidden this normally changes no text, so each label shows its name until it
    // is first shown for its hovered or held knob.
    updateLabelTexts();
}

void TWFennrowAudioProcessorEditor::updateLabelTexts()
{
    // For example, with the pointer over the gain knob and its label hidden, the gain label is
    // updated, while the hidden, unhovered threshold label keeps its text.
    const auto refresh = [this] (HoverableSlider& knob, HoverableLabel& label)
    {
        // A hidden label keeps its old text unless it is about to be shown for its knob.
        if (label.isVisible() || knob.isMouseOver (false) || knob.isMouseButtonDown (false))
            label.setText (formatLabelValue (static_cast<float> (knob.getValue())) + knob.getTextValueSuffix(),
                           juce::dontSendNotification);
    };

    refresh (thresholdSlider, thresholdLabel);
    refresh (gainSlider, gainLabel);
    refresh (airSlider, airLabel);
}

juce::String TWFennrowAudioProcessorEditor::formatLabelValue (float value) const
{
    // Values a hair either side of zero would otherwise print as -0.00.
    const auto hundredths = value * 100.0f;

    // For example, 0.004 gives 0.4 hundredths and prints 0.00, while -1.237 prints -1.24.
    if (hundredths < 0.5f && hundredths > -0.5f)
        return "0.00";

    return juce::String (static_cast<double> (value), 2);
}

void TWFennrowAudioProcessorEditor::sliderValueChanged (juce::Slider*)
{
    // A change to any knob refreshes all three labels, though only the visible or hovered ones
    // change.
    updateLabelTexts();
}

//==============================================================================
void TWFennrowAudioProcessorEditor::resized()
{
    // The slider rectangles match the knob places in the skin. Each label is 20 high and ends 10
    // units above its knob, and its hover area takes the same bounds.
    thresholdSlider.setBounds (181, 408, 138, 138);
    thresholdLabel.setBounds (181, 378, 138, 20);
    thresholdHoverArea.setBounds (thresholdLabel.getBounds());

    gainSlider.setBounds (70, 483, 63, 63);
    gainLabel.setBounds (70, 453, 63, 20);
    gainHoverArea.setBounds (gainLabel.getBounds());

    airSlider.setBounds (367, 483, 63, 63);
    airLabel.setBounds (367, 453, 63, 20);
    airHoverArea.setBounds (airLabel.getBounds());
}

void TWFennrowAudioProcessorEditor::paint (juce::Graphics& g)
{
    drawBackground (g, BinaryData::Fennrow_Skin_png, BinaryData::Fennrow_Skin_pngSize, getLocalBounds());
}

void TWFennrowAudioProcessorEditor::drawBackground (juce::Graphics& g, const void* imageData, int imageDataSize,
                                                    juce::Rectangle<int> area)
{
    // The cache keeps the decoded picture between paints, keyed by the data's address.
    const auto image = juce::ImageCache::getFromMemory (imageData, imageDataSize);

    // Data that does not decode draws nothing; stretchToFit fills the area whatever the picture's
    // aspect ratio.
    if (image.isValid())
        g.drawImageWithin (image, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                           juce::RectanglePlacement::stretchToFit);
}

//==============================================================================
void TWFennrowAudioProcessorEditor::showLabel (HoverableLabel* label)
{
    // Returning early when the label is already visible stops repeated enter events from
    // refreshing its text again.
    if (label == nullptr || label->isVisible())
        return;

    // Refresh while still hidden: the label gets the value only if its knob is
    // hovered or held, otherwise it keeps what it showed last.
    updateLabelTexts();
    label->setVisible (true);
    // Raises the label above its hover area without taking keyboard focus.
    label->toFront (false);
}

void TWFennrowAudioProcessorEditor::hideLabel (HoverableLabel* label)
{
    if (label != nullptr && label->isVisible())
        label->setVisible (false);
}

//==============================================================================
TWFennrowAudioProcessorEditor::HoverableSlider::HoverableSlider (TWFennrowAudioProcessorEditor* ownerEditor,
                                                                 HoverableLabel* valueLabel)
    : owner (ownerEditor),
      label (valueLabel)
{
}

void TWFennrowAudioProcessorEditor::HoverableSlider::mouseEnter (const juce::MouseEvent&)
{
    if (owner != nullptr && label != nullptr)
        owner->showLabel (label);
}

void TWFennrowAudioProcessorEditor::HoverableSlider::mouseExit (const juce::MouseEvent&)
{
    // While dragging the label follows the value even outside the knob.
    if (owner != nullptr && label != nullptr && ! isMouseButtonDown (false))
        owner->hideLabel (label);
}

void TWFennrowAudioProcessorEditor::HoverableSlider::mouseDown (const juce::MouseEvent& event)
{
    // The base handler runs first, so the drag starts and the value may already have moved before
    // the label shows.
    juce::Slider::mouseDown (event);

    if (owner != nullptr && label != nullptr)
        owner->showLabel (label);
}

void TWFennrowAudioProcessorEditor::HoverableSlider::mouseUp (const juce::MouseEvent& event)
{
    juce::Slider::mouseUp (event);

    // Mirrors mouseExit: after a drag that ends outside the knob, the label hides now.
    if (owner != nullptr && label != nullptr && ! isMouseOver (false))
        owner->hideLabel (label);
}

//==============================================================================
TWFennrowAudioProcessorEditor::HoverableLabel::HoverableLabel (TWFennrowAudioProcessorEditor* ownerEditor,
                                                               HoverableSlider* knob)
    : owner (ownerEditor),
      slider (knob)
{
}

void TWFennrowAudioProcessorEditor::HoverableLabel::mouseEnter (const juce::MouseEvent&)
{
    if (owner != nullptr)
        owner->showLabel (this);
}

void TWFennrowAudioProcessorEditor::HoverableLabel::mouseExit (const juce::MouseEvent&)
{
    // The open text editor covers the label, so the pointer "leaves" it while typing.
    if (owner != nullptr && ! isBeingEdited())
        owner->hideLabel (this);
}

void TWFennrowAudioProcessorEditor::HoverableLabel::editorShown (juce::TextEditor* textEditor)
{
    // Keeps the label shown while its editor is open.
    juce::Label::editorShown (textEditor);

    if (owner != nullptr)
        owner->showLabel (this);
}

void TWFennrowAudioProcessorEditor::HoverableLabel::editorAboutToBeHidden (juce::TextEditor* textEditor)
{
    juce::Label::editorAboutToBeHidden (textEditor);

    // Hides only if the pointer has left; otherwise hovering keeps the label shown.
    if (owner != nullptr && ! isMouseOver (false))
        owner->hideLabel (this);
}

void TWFennrowAudioProcessorEditor::HoverableLabel::textWasEdited()
{
    if (slider == nullptr)
        return;

    // For example, "-12.5 dB" becomes "-12.5" and sets -12.5. Text holding no number reads as 0,
    // and the knob limits the value to its range.
    const auto typed = getText().replace (" dB", {}).replace (" %", {}).trim();
    const auto value = typed.getDoubleValue();

    // The knob's range would let not-a-number through to the parameter.
    if (std::isnan (value))
        return;

    // The notification is synchronous, so the attachment and sliderValueChanged see the new value
    // before this returns.
    slider->setValue (value, juce::sendNotificationSync);
}

//==============================================================================
TWFennrowAudioProcessorEditor::LabelHoverArea::LabelHoverArea (TWFennrowAudioProcessorEditor* ownerEditor,
                                                               HoverableLabel* hiddenLabel)
    : owner (ownerEditor),
      label (hiddenLabel)
{
}

void TWFennrowAudioProcessorEditor::LabelHoverArea::mouseEnter (const juce::MouseEvent&)
{
    if (owner != nullptr && label != nullptr)
        owner->showLabel (label);
}

void TWFennrowAudioProcessorEditor::LabelHoverArea::mouseExit (const juce::MouseEvent&)
{
    // Showing the label over this area moves the pointer onto the label: keep it.
    if (owner != nullptr && label != nullptr && ! label->isBeingEdited() && ! label->isMouseOver (false))
        owner->hideLabel (label);
}
