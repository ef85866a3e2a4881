/*
 * Draws the threshold knob through the shared geometry and drawing code, supplying only its own
 * two factors.
 */
#include "LargeKnobLookAndFeel.h"

#include "KnobDrawing.h"

LargeKnobLookAndFeel::LargeKnobLookAndFeel()
{
    setKnobColours (*this);
}

void LargeKnobLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                             float sliderPosProportional, float rotaryStartAngle,
                                             float rotaryEndAngle, juce::Slider& slider)
{
    // The arc sits half a line width in from the radius, and the thumb is 2.2 line widths across,
    // 17.6 units at 138.
    constexpr float arcInsetFactor = 0.5f;
    constexpr float thumbFactor = 2.2f;

    drawKnob (g, KnobGeometry::compute (x, y, width, height, sliderPosProportional,
                                        rotaryStartAngle, rotaryEndAngle, arcInsetFactor, thumbFactor),
              slider);
}
