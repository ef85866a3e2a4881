#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Where the parts of a knob go, for one drawing rectangle and value. Both knob
    styles use it; they differ only in the two factors. */
struct KnobGeometry
{
    static KnobGeometry compute (int x, int y, int width, int height,
                                 float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                                 float arcInsetFactor, float thumbFactor);

    juce::Rectangle<float> discBounds;   // the disc and ring: always from (1, 1), whatever x and y are
    juce::Point<float> centre;           // of the arcs, in the reduced bounds
    float radius = 0.0f;
    float lineWidth = 0.0f;
    float arcRadius = 0.0f;
    float startAngle = 0.0f;
    float endAngle = 0.0f;
    float toAngle = 0.0f;
    juce::Point<float> thumbCentre;
    float thumbDiameter = 0.0f;
};

/** The colours both knob styles start from: a white thumb and invisible arcs
    (a knob may still set its own arc colours). */
void setKnobColours (juce::LookAndFeel& lookAndFeel);

/** Disc, background arc, value arc (enabled knobs only), thumb and ring, in that
    order. Colours come from the slider, which falls back to its look-and-feel. */
void drawKnob (juce::Graphics& g, const KnobGeometry& geometry, juce::Slider& slider);
