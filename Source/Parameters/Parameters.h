#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Identifiers shared by the processor's parameter tree, the signal chain and
// the editor's attachments; display names are used by the layout only.
extern const juce::String thresholdID;
extern const juce::String thresholdName;
extern const juce::String gainID;
extern const juce::String gainName;
extern const juce::String airID;
extern const juce::String airName;

/** Builds the three parameters (Threshold, Gain, Air) for one processor. */
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

/** Value-to-text for all three parameters: two decimals, "0" for anything
    that would round to zero, no unit. The length limit is ignored. */
juce::String formatParameterValue (float value, int maximumStringLength);

/** Text-to-value for all three parameters: the number the text starts with,
    neither clamped nor snapped (the parameter does that). */
float parseParameterText (const juce::String& text);
