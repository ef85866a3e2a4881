/*
 * Draws the gain and air knobs through the shared code, with a smaller thumb and the arc closer to
 * the edge.
 */
#include "SmallKnobLookAndFeel.h"

#include "KnobDrawing.h"

SmallKnobLookAndFeel::SmallKnobLookAndFeel()
{
    setKnobColours (*this);
}

void SmallKnobLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                             float sliderPosProportional, float rotaryStartAngle,
                                             float rotaryEndAngle, juce::Slider& slider)
{
    // At 63 units: radius 19.55, arc at 17.15 and a thumb 11.2 across.
    constexpr float arcInsetFactor = 0.3f;
    constexpr float thumbFactor = 1.4f;

    drawKnob (g, KnobGeometry::compute (x, y, width, height, sliderPosProportional,
                                        rotaryStartAngle, rotaryEndAngle, arcInsetFactor, thumbFactor),
              slider);
}
