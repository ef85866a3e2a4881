#include "Parameters.h"

#include <cmath>

const juce::String thresholdID   { "threshold" };
const juce::String thresholdName { "Threshold" };
const juce::String gainID        { "gain" };
const juce::String gainName      { "Gain" };
const juce::String airID         { "air" };
const juce::String airName       { "Air" };

namespace
{
std::unique_ptr<juce::AudioParameterFloat> makeParameter (const juce::String& id,
                                                          const juce::String& name,
                                                          float start,
                                                          float end)
{
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 },
                                                        name,
                                                        juce::NormalisableRange<float> { start, end, 0.01f, 1.0f },
                                                        0.0f,
                                                        juce::String(),
                                                        juce::AudioProcessorParameter::genericParameter,
                                                        formatParameterValue,
                                                        parseParameterText);
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> parameters;
    parameters.push_back (makeParameter (thresholdID, thresholdName, -36.0f, 0.0f));
    parameters.push_back (makeParameter (gainID, gainName, -36.0f, 0.0f));
    parameters.push_back (makeParameter (airID, airName, 0.0f, 100.0f));

    return { parameters.begin(), parameters.end() };
}

juce::String formatParameterValue (float value, int /*maximumStringLength*/)
{
    // The float product is what decides "0": the float nearest 0.01 times 100
    // is exactly 1, so 0.01 keeps its two decimals while anything smaller
    // never shows as 0.00 or -0.00.
    if (std::abs (value * 100.0f) < 1.0f)
        return "0";

    return juce::String (value, 2);
}

float parseParameterText (const juce::String& text)
{
    if (text == "0")
        return 0.0f;

    const auto value = static_cast<float> (text.getDoubleValue());

    // "nan" would pass the parameter's snapping and clamping untouched; read it
    // like any other text that holds no number.
    return std::isnan (value) ? 0.0f : value;
}
