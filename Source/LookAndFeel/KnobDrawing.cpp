/*
 * Turns a knob's drawing rectangle and value into positions and sizes, then paints the disc, arcs,
 * thumb and ring from them. Each look-and-feel calls compute with its own inset and thumb factors
 * and passes the result straight to drawKnob, so no state is kept between calls. setKnobColours
 * gives a look-and-feel the fallback colours that drawKnob reads through the slider.
 */
#include "KnobDrawing.h"

KnobGeometry KnobGeometry::compute (int x, int y, int width, int height,
                                    float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                                    float arcInsetFactor, float thumbFactor)
{
    KnobGeometry k;
    k.discBounds = { 1.0f, 1.0f, static_cast<float> (width - 2), static_cast<float> (height - 2) };

    // For a 138 square: reduced to 118, the radius is 53.6 and the line width 8, so the large
    // style's arc sits at 49.6 and its thumb is 17.6 across.
    const auto bounds = juce::Rectangle<int> (x, y, width, height).toFloat().reduced (10.0f);
    k.centre = bounds.getCentre();
    k.radius = juce::jmin (bounds.getWidth(), bounds.getHeight()) / 2.2f;
    k.startAngle = rotaryStartAngle;
    k.endAngle = rotaryEndAngle;
    k.toAngle = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);
    k.lineWidth = juce::jmin (8.0f, k.radius * 0.5f);
    k.arcRadius = k.radius - k.lineWidth * arcInsetFactor;

    // Rotary angles count clockwise from 12 o'clock, while cos and sin count from 3 o'clock, hence
    // the quarter turn: a toAngle of 0 puts the thumb straight above the centre.
    const auto thumbAngle = k.toAngle - juce::MathConstants<float>::halfPi;
    k.thumbCentre = { k.centre.x + k.arcRadius * std::cos (thumbAngle),
                      k.centre.y + k.arcRadius * std::sin (thumbAngle) };
    k.thumbDiameter = k.lineWidth * thumbFactor;
    return k;
}

void drawKnob (juce::Graphics& g, const KnobGeometry& k, juce::Slider& slider)
{
    g.setColour (juce::Colour::fromString ("FF000000"));
    g.fillEllipse (k.discBounds);

    const auto outline = slider.findColour (juce::Slider::rotarySliderOutlineColourId);
    const auto fill = slider.findColour (juce::Slider::rotarySliderFillColourId);
    const juce::PathStrokeType stroke (k.lineWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    juce::Path backgroundArc;
    backgroundArc.addCentredArc (k.centre.x, k.centre.y, k.arcRadius, k.arcRadius, 0.0f,
                                 k.startAngle, k.endAngle, true);
    g.setColour (outline);
    g.strokePath (backgroundArc, stroke);

    if (slider.isEnabled())
    {
        juce::Path valueArc;
        valueArc.addCentredArc (k.centre.x, k.centre.y, k.arcRadius, k.arcRadius, 0.0f,
                                k.startAngle, k.toAngle, true);
        g.setColour (fill);
        g.strokePath (valueArc, stroke);
    }

    g.setColour (slider.findColour (juce::Slider::thumbColourId));
    g.fillEllipse (juce::Rectangle<float> (k.thumbDiameter, k.thumbDiameter).withCentre (k.thumbCentre));

    g.setColour (juce::Colours::white);
    g.drawEllipse (k.discBounds, 1.0f);
}

void setKnobColours (juce::LookAndFeel& lookAndFeel)
{
    // Colours set on a slider itself take precedence over these when drawKnob calls findColour.
    lookAndFeel.setColour (juce::Slider::thumbColourId, juce::Colour (0xffffffff));
    lookAndFeel.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0x00ffffff));
    lookAndFeel.setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0x00ffffff));
}
