#pragma once

#include "LookAndFeel/LargeKnobLookAndFeel.h"
#include "LookAndFeel/SmallKnobLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

class TWFennrowAudioProcessor;

/** The plug-in's own window: a fixed 500 by 700 panel over the background image,
    with three knobs whose value labels appear while the pointer is over them. */
class TWFennrowAudioProcessorEditor : public juce::AudioProcessorEditor,
                                      public juce::Slider::Listener
{
public:
    TWFennrowAudioProcessorEditor (TWFennrowAudioProcessor& processorToEdit,
                                   juce::AudioProcessorValueTreeState& parameterTree);
    ~TWFennrowAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void sliderValueChanged (juce::Slider* slider) override;

    /** Two decimals, with anything that would show as -0.00 or 0.00 written "0.00". */
    juce::String formatLabelValue (float value) const;

    /** Draws a PNG stretched over the area, or nothing if the data does not decode. */
    static void drawBackground (juce::Graphics& g, const void* imageData, int imageDataSize,
                                juce::Rectangle<int> area);

    class HoverableLabel;

    /** A knob that shows its value label while the pointer is over it or it is held. */
    class HoverableSlider : public juce::Slider
    {
    public:
        HoverableSlider (TWFennrowAudioProcessorEditor* ownerEditor, HoverableLabel* valueLabel);
        ~HoverableSlider() override = default;

        void mouseEnter (const juce::MouseEvent& event) override;
        void mouseExit (const juce::MouseEvent& event) override;
        void mouseDown (const juce::MouseEvent& event) override;
        void mouseUp (const juce::MouseEvent& event) override;

    private:
        TWFennrowAudioProcessorEditor* owner;
        HoverableLabel* label;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HoverableSlider)
    };

    /** A knob's value label: shown on hover, and a typed value sets the knob. */
    class HoverableLabel : public juce::Label
    {
    public:
        HoverableLabel (TWFennrowAudioProcessorEditor* ownerEditor, HoverableSlider* knob);
        ~HoverableLabel() override = default;

        void mouseEnter (const juce::MouseEvent& event) override;
        void mouseExit (const juce::MouseEvent& event) override;

    protected:
        void textWasEdited() override;
        void editorShown (juce::TextEditor* textEditor) override;
        void editorAboutToBeHidden (juce::TextEditor* textEditor) override;

    private:
        TWFennrowAudioProcessorEditor* owner;
        HoverableSlider* slider;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HoverableLabel)
    };

    /** Lies over a hidden label's place so that the pointer can find it; draws nothing. */
    class LabelHoverArea : public juce::Component
    {
    public:
        LabelHoverArea (TWFennrowAudioProcessorEditor* ownerEditor, HoverableLabel* hiddenLabel);
        ~LabelHoverArea() override = default;

        void mouseEnter (const juce::MouseEvent& event) override;
        void mouseExit (const juce::MouseEvent& event) override;

    private:
        TWFennrowAudioProcessorEditor* owner;
        HoverableLabel* label;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LabelHoverArea)
    };

private:
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;

    void setupControls();
    void updateLabelTexts();
    void showLabel (HoverableLabel* label);
    void hideLabel (HoverableLabel* label);

    HoverableSlider thresholdSlider { this, &thresholdLabel };
    HoverableSlider gainSlider { this, &gainLabel };
    HoverableSlider airSlider { this, &airLabel };

    std::unique_ptr<SliderAttachment> thresholdAttachment;
    std::unique_ptr<SliderAttachment> gainAttachment;
    std::unique_ptr<SliderAttachment> airAttachment;

    HoverableLabel thresholdLabel { this, &thresholdSlider };
    HoverableLabel gainLabel { this, &gainSlider };
    HoverableLabel airLabel { this, &airSlider };

    LabelHoverArea thresholdHoverArea { this, &thresholdLabel };
    LabelHoverArea gainHoverArea { this, &gainLabel };
    LabelHoverArea airHoverArea { this, &airLabel };

    LargeKnobLookAndFeel largeKnobLookAndFeel;
    SmallKnobLookAndFeel smallKnobLookAndFeel;

    juce::AudioProcessorValueTreeState& apvts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TWFennrowAudioProcessorEditor)
};
