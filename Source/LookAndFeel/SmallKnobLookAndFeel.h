#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The gain and air knobs: the large style with the arcs further out and a
    smaller thumb. One instance may serve several knobs: drawing keeps no state. */
class SmallKnobLookAndFeel : public juce::LookAndFeel_V4
{
public:
    SmallKnobLookAndFeel();

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle,
                           float rotaryEndAngle, juce::Slider& slider) override;
};
