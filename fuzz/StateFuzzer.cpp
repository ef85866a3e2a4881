// Feeds arbitrary bytes to setStateInformation, then checks what a host relies
// on: no parameter outside its range or not-a-number, a block that processes to
// finite output, and a saved state that restores to the very same values.

#include "PluginProcessor.h"

#include "Parameters/Parameters.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace
{
void check (bool condition, const char* what)
{
    if (! condition)
    {
        std::fprintf (stderr, "state fuzzer: %s\n", what);
        std::abort();
    }
}

struct Range
{
    const juce::String& id;
    float start, end;
};

const Range ranges[] { { thresholdID, -36.0f, 0.0f }, { gainID, -36.0f, 0.0f }, { airID, 0.0f, 100.0f } };

void checkParameters (TWFennrowAudioProcessor& processor)
{
    for (const auto& range : ranges)
    {
        const auto raw = processor.apvts.getRawParameterValue (range.id)->load();
        const auto normalised = processor.apvts.getParameter (range.id)->getValue();

        check (! std::isnan (raw) && ! std::isnan (normalised), "a parameter holds NaN");
        check (raw >= range.start && raw <= range.end, "a parameter is outside its range");
        check (normalised >= 0.0f && normalised <= 1.0f, "a normalised value is outside 0..1");
    }
}

void checkSameValues (TWFennrowAudioProcessor& a, TWFennrowAudioProcessor& b)
{
    for (const auto& range : ranges)
        check (juce::exactlyEqual (a.apvts.getRawParameterValue (range.id)->load(),
                                   b.apvts.getRawParameterValue (range.id)->load()),
               "the saved state restores to other values");
}

// Byte by byte, within the block's own size: the length field and any byte
// that is not printable come out as escapes, never as the end of a string.
void printBlock (const char* label, const juce::MemoryBlock& block)
{
    std::fputs (label, stderr);

    for (size_t i = 0; i < block.getSize(); ++i)
    {
        const auto byte = static_cast<unsigned char> (block[i]);

        if (byte >= 0x20 && byte < 0x7f && byte != '\\')
            std::fputc (byte, stderr);
        else
            std::fprintf (stderr, "\\x%02x", byte);
    }

    std::fputc ('\n', stderr);
}

juce::MemoryBlock save (TWFennrowAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

void restore (TWFennrowAudioProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
}

void setValue (TWFennrowAudioProcessor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void processOneBlock (TWFennrowAudioProcessor& processor)
{
    constexpr int blockSize = 256;
    processor.prepareToPlay (48000.0, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    juce::Random random (1);

    for (auto ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (auto n = 0; n < blockSize; ++n)
            buffer.setSample (ch, n, random.nextFloat() * 2.0f - 1.0f);

    processor.processBlock (buffer, midi);

    for (auto ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (auto n = 0; n < blockSize; ++n)
            check (std::isfinite (buffer.getSample (ch, n)), "the block's output is not finite");

    processor.releaseResources();
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***);
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // The parameter tree starts a timer, which wants JUCE's message system. It
    // stays up until the process ends: shutting it down from a static
    // destructor would run after JUCE's own statics are gone.
    [[maybe_unused]] static auto* juce = new juce::ScopedJuceInitialiser_GUI();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > static_cast<std::size_t> (std::numeric_limits<int>::max()))
        return 0;

    // Start away from the defaults, with the values already written into the
    // tree, so that a block which leaves parameters out takes JUCE's other path.
    TWFennrowAudioProcessor processor;
    setValue (processor, thresholdID, -6.0f);
    setValue (processor, gainID, -3.0f);
    setValue (processor, airID, 50.0f);
    save (processor);

    processor.setStateInformation (data, static_cast<int> (size));
    checkParameters (processor);

    const auto saved = save (processor);
    processOneBlock (processor);

    TWFennrowAudioProcessor other;
    restore (other, saved);
    checkParameters (other);
    checkSameValues (processor, other);

    // The first save may still hold a value's text as the block wrote it (JUCE
    // rewrites it only when the parameter's value changes); from then on saving
    // and restoring must not change a byte.
    const auto savedAgain = save (other);
    TWFennrowAudioProcessor third;
    restore (third, savedAgain);
    checkSameValues (processor, third);

    const auto savedThird = save (third);

    if (savedThird != savedAgain)
    {
        printBlock ("second save: ", savedAgain);
        printBlock ("third save:  ", savedThird);
    }

    check (savedThird == savedAgain, "a restored state saves differently");
    return 0;
}
