#pragma once

#include "PluginProcessor.h"

#include <string>

namespace fennrow::test
{
struct Values
{
    float threshold = 0.0f;
    float gain = 0.0f;
    float air = 0.0f;
};

/** The values the audio thread sees: the parameters' atomic real values. */
Values readValues (TWFennrowAudioProcessor& processor);

/** Moves each parameter as the host would, snapped and clamped by the parameter. */
void setValues (TWFennrowAudioProcessor& processor, Values values);

/** Builds a state block by hand: magic, length field, the bytes, a zero byte. */
std::string blockWithLength (juce::uint32 lengthField, const std::string& text);
std::string block (const std::string& text);

/** A block holding an XML declaration followed by the given element text. */
std::string documentBlock (const std::string& elementText);

std::string save (TWFennrowAudioProcessor& processor);
void restore (TWFennrowAudioProcessor& processor, const std::string& bytes);

/** The root element of a saved block, checking its framing on the way. */
std::unique_ptr<juce::XmlElement> parseSavedBlock (const std::string& bytes);
} // namespace fennrow::test
