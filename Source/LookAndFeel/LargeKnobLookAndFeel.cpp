#include "LargeKnobLookAndFeel.h"

#include "KnobDrawing.h"

LargeKnobLookAndFeel::LargeKnobLookAndFeel()
{
    // Both arcs are invisible by default; a knob may still set its own arc colours.
    setColour (juce::Slider::thumbColourId, juce::Colour (0xffffffff));
    setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0x00ffffff));
    setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0x00ffffff));
}

void LargeKnobLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                             float sliderPosProportional, float rotaryStartAngle,
                                             float rotaryEndAngle, juce::Slider& slider)
{
    constexpr float arcInsetFactor = 0.5f;
    constexpr float thumbFactor = 2.2f;

    drawKnob (g, KnobGeometry::compute (x, y, width, height, sliderPosProportional,
                                        rotaryStartAngle, rotaryEndAngle, arcInsetFactor, thumbFactor),
              slider);
}
