#include "SmallKnobLookAndFeel.h"

#include "KnobDrawing.h"

SmallKnobLookAndFeel::SmallKnobLookAndFeel()
{
    // Both arcs are invisible by default; a knob may still set its own arc colours.
    setColour (juce::Slider::thumbColourId, juce::Colour (0xffffffff));
    setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0x00ffffff));
    setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0x00ffffff));
}

void SmallKnobLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                             float sliderPosProportional, float rotaryStartAngle,
                                             float rotaryEndAngle, juce::Slider& slider)
{
    constexpr float arcInsetFactor = 0.3f;
    constexpr float thumbFactor = 1.4f;

    drawKnob (g, KnobGeometry::compute (x, y, width, height, sliderPosProportional,
                                        rotaryStartAngle, rotaryEndAngle, arcInsetFactor, thumbFactor),
              slider);
}
