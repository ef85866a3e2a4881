/*
 * Shared test helpers. They build a processor that is laid out and prepared, in the order layout,
 * then rate and block size, then prepareToPlay. They also set float parameters by ID, run a block
 * with empty MIDI, make repeatable sine-plus-noise signals, and measure finiteness and peaks.
 */
#pragma once

#include "PluginProcessor.h"
#include "Parameters/Parameters.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace testing_helpers
{
inline juce::AudioProcessor::BusesLayout layoutOf (const juce::AudioChannelSet& in, const juce::AudioChannelSet& out)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (in);
    layout.outputBuses.add (out);
    return layout;
}

inline void setChannels (TWFennrowAudioProcessor& processor, int channels)
{
    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    // On failure, ASSERT returns from this helper only; the caller keeps running.
    ASSERT_TRUE (processor.setBusesLayout (layoutOf (set, set)));
}

inline std::unique_ptr<TWFennrowAudioProcessor> makeProcessor (double rate, int channels = 2, int blockSize = 512)
{
    auto processor = std::make_unique<TWFennrowAudioProcessor>();
    setChannels (*processor, channels);
    // Setting the rate details before prepareToPlay makes the processor's stored sample rate and
    // block size agree with what it is prepared for.
    processor->setRateAndBufferSizeDetails (rate, blockSize);
    processor->prepareToPlay (rate, blockSize);
    return processor;
}

inline juce::AudioParameterFloat& parameter (TWFennrowAudioProcessor& processor, const juce::String& id)
{
    // The ID must name an AudioParameterFloat in the tree; the result is dereferenced without a
    // check.
    return *dynamic_cast<juce::AudioParameterFloat*> (processor.apvts.getParameter (id));
}

inline void setParameter (TWFennrowAudioProcessor& processor, const juce::String& id, float value)
{
    // Assigning a plain value converts it to normalised form and notifies the host, so it is
    // clamped and snapped like a host change.
    parameter (processor, id) = value;
}

inline void process (juce::AudioProcessor& processor, juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
}

/** A buffer of sine plus a little noise, the same for every channel but offset in phase. */
inline juce::AudioBuffer<float> makeSignal (int channels, int samples, double rate, float amplitude,
                                            double frequency = 997.0, unsigned seed = 1)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> noise (-0.05f, 0.05f);

    for (int ch = 0; ch < channels; ++ch)
        for (int n = 0; n < samples; ++n)
            buffer.setSample (ch, n, amplitude * (0.95f * static_cast<float> (std::sin (juce::MathConstants<double>::twoPi * frequency * n / rate + ch))
                                                  + noise (random)));
    return buffer;
}

inline bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int n = 0; n < buffer.getNumSamples(); ++n)
            if (! std::isfinite (buffer.getSample (ch, n)))
                return false;
    return true;
}

// Peak magnitude over the samples from start up to but not including end; an empty range gives 0.
inline float peak (const juce::AudioBuffer<float>& buffer, int channel, int start, int end)
{
    auto result = 0.0f;
    for (int n = start; n < end; ++n)
        result = juce::jmax (result, std::abs (buffer.getSample (channel, n)));
    return result;
}
} // namespace testing_helpers
