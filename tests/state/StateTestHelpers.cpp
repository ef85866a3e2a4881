/*
 * Test helpers that move the processor's parameters, build state blocks by hand, and pass bytes to
 * and from getStateInformation and setStateInformation as std::string. Reads go through the
 * parameter tree's atomic raw values, and writes go through setValueNotifyingHost. parseSavedBlock
 * checks the same framing that blockWithLength builds: magic, length, text, then a zero byte.
 */
#include "StateTestHelpers.h"

#include "Parameters/Parameters.h"

namespace fennrow::test
{
namespace
{
float rawValue (TWFennrowAudioProcessor& processor, const juce::String& id)
{
    return processor.apvts.getRawParameterValue (id)->load();
}

void setValue (TWFennrowAudioProcessor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.apvts.getParameter (id);
    // convertTo0to1 normalises the real value, so the parameter clamps and snaps it just as it
    // would a change from a host.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void appendLittleEndian (std::string& bytes, juce::uint32 value)
{
    // Lowest byte first, so 0x00000102 appends 02, 01, 00, 00.
    for (auto shift = 0; shift < 32; shift += 8)
        bytes.push_back (static_cast<char> ((value >> shift) & 0xffu));
}
} // namespace

Values readValues (TWFennrowAudioProcessor& processor)
{
    return { rawValue (processor, thresholdID), rawValue (processor, gainID), rawValue (processor, airID) };
}

void setValues (TWFennrowAudioProcessor& processor, Values values)
{
    setValue (processor, thresholdID, values.threshold);
    setValue (processor, gainID, values.gain);
    setValue (processor, airID, values.air);
}

std::string blockWithLength (juce::uint32 lengthField, const std::string& text)
{
    std::string bytes { "VC2!" };
    appendLittleEndian (bytes, lengthField);
    bytes += text;
    // The trailing zero byte is not counted in the length field, which is why a well-formed block
    // is the text plus 9 bytes.
    bytes.push_back ('\0');
    return bytes;
}

std::string block (const std::string& text)
{
    return blockWithLength (static_cast<juce::uint32> (text.size()), text);
}

std::string documentBlock (const std::string& elementText)
{
    return block ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + elementText);
}

std::string save (TWFennrowAudioProcessor& processor)
{
    juce::MemoryBlock destination;
    processor.getStateInformation (destination);
    return { static_cast<const char*> (destination.getData()), destination.getSize() };
}

void restore (TWFennrowAudioProcessor& processor, const std::string& bytes)
{
    processor.setStateInformation (bytes.data(), static_cast<int> (bytes.size()));
}

std::unique_ptr<juce::XmlElement> parseSavedBlock (const std::string& bytes)
{
    // Needs at least the 9 framing bytes, the magic at the start and a zero byte at the end; any
    // of these missing returns null.
    if (bytes.size() < 9 || bytes.compare (0, 4, "VC2!") != 0 || bytes.back() != '\0')
        return {};

    const auto length = juce::ByteOrder::littleEndianInt (bytes.data() + 4);

    // The length field must match the text exactly, so a block that is cut short or carries extra
    // bytes is rejected here.
    if (length != bytes.size() - 9)
        return {};

    // The text starts at offset 8, straight after the magic and the length field, and is read as
    // UTF-8.
    return juce::parseXML (juce::String::fromUTF8 (bytes.data() + 8, static_cast<int> (length)));
}
} // namespace fennrow::test
