// The host's "Bypass" switch on the built Fennrow.vst3, loaded through JUCE's
// VST3 hosting: bypassed audio keeps the latency the plug-in reports, so a
// host's latency compensation keeps the track in time across every switch.

#include "AllocationWatch.h"
#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace
{
struct Rate
{
    double rate;
    int latency;
};

constexpr Rate rates[] { { 44100.0, 22 }, { 48000.0, 24 }, { 96000.0, 48 } };
constexpr int blockSize = 256;

void prepare (juce::AudioPluginInstance& instance, const Rate& rate)
{
    instance.prepareToPlay (rate.rate, blockSize);

    // The wrapper may announce its latency through the message thread.
    dispatchMessagesUntil ([&] { return instance.getLatencySamples() == rate.latency; });
    ASSERT_EQ (instance.getLatencySamples(), rate.latency);
}

/** Plays the input through the instance block by block, switching the host's
    Bypass before each block as the schedule says, as host automation does. */
juce::AudioBuffer<float> play (juce::AudioPluginInstance& instance,
                               const juce::AudioBuffer<float>& input,
                               const std::function<bool (int block)>& bypassed)
{
    auto* bypass = instance.getBypassParameter();
    juce::AudioBuffer<float> output (input.getNumChannels(), input.getNumSamples());
    juce::MidiBuffer midi;

    for (int start = 0, block = 0; start < input.getNumSamples(); start += blockSize, ++block)
    {
        bypass->setValueNotifyingHost (bypassed (block) ? 1.0f : 0.0f);

        const auto length = juce::jmin (blockSize, input.getNumSamples() - start);
        juce::AudioBuffer<float> buffer (input.getNumChannels(), length);

        for (int ch = 0; ch < input.getNumChannels(); ++ch)
            buffer.copyFrom (ch, 0, input, ch, start, length);

        instance.processBlock (buffer, midi);

        for (int ch = 0; ch < input.getNumChannels(); ++ch)
            output.copyFrom (ch, start, buffer, ch, 0, length);
    }

    bypass->setValueNotifyingHost (0.0f);
    return output;
}

/** The largest difference between the output and the input delayed by the latency. */
float largestDeviationFromDelayedInput (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output,
                                        int latency, int start, int end)
{
    auto largest = 0.0f;

    for (int ch = 0; ch < input.getNumChannels(); ++ch)
        for (int n = start; n < end; ++n)
        {
            const auto expected = n < latency ? 0.0f : input.getSample (ch, n - latency);
            largest = juce::jmax (largest, std::abs (output.getSample (ch, n) - expected));
        }

    return largest;
}
} // namespace

TEST_F (HostedFennrow, BypassedImpulseLeavesExactlyTheLatencyLate)
{
    auto& instance = plugin.getInstance();

    for (const auto& rate : rates)
    {
        SCOPED_TRACE (rate.rate);
        prepare (instance, rate);

        constexpr int impulseAt = 10;
        const float heights[] { 0.5f, -0.25f };

        juce::AudioBuffer<float> input (2, 2 * blockSize);
        input.clear();

        for (int ch = 0; ch < 2; ++ch)
            input.setSample (ch, impulseAt, heights[ch]);

        const auto output = play (instance, input, [] (int) { return true; });

        for (int ch = 0; ch < 2; ++ch)
        {
            auto first = -1;

            for (int n = 0; n < output.getNumSamples() && first < 0; ++n)
                if (! juce::exactlyEqual (output.getSample (ch, n), 0.0f))
                    first = n;

            EXPECT_EQ (first, impulseAt + rate.latency) << "channel " << ch;
            EXPECT_EQ (output.getSample (ch, impulseAt + rate.latency), heights[ch]) << "channel " << ch;
            EXPECT_EQ (largestDeviationFromDelayedInput (input, output, rate.latency, 0, output.getNumSamples()), 0.0f);

            std::printf ("bypassed impulse at %.0f Hz, channel %d: in at %d, out at %d\n", rate.rate, ch, impulseAt, first);
        }

        instance.releaseResources();
    }
}

TEST_F (HostedFennrow, SwitchingBypassKeepsTheAudioContinuousAndInTime)
{
    auto& instance = plugin.getInstance();

    for (const auto& rate : rates)
    {
        SCOPED_TRACE (rate.rate);
        prepare (instance, rate);

        // At unity settings (the defaults: Threshold 0, Gain 0, Air 0) a slow,
        // quiet sine passes the chain unchanged but for the look-ahead delay.
        juce::AudioBuffer<float> input (2, 12 * blockSize);

        for (int ch = 0; ch < 2; ++ch)
            for (int n = 0; n < input.getNumSamples(); ++n)
                input.setSample (ch, n, 0.25f * static_cast<float> (std::sin (juce::MathConstants<double>::twoPi * 100.0 * n / rate.rate + ch)));

        // Processed, bypassed, processed, bypassed for a single block, processed.
        const auto output = play (instance, input, [] (int block) { return (block >= 3 && block < 6) || block == 8; });

        // A dropped or repeated sample would be off by the sine's step from one
        // sample to the next, about 0.0036 here; rounding is a million times smaller.
        auto largest = 0.0f;

        for (const auto switchAt : { 3, 6, 8, 9 })
        {
            const auto start = switchAt * blockSize - rate.latency;
            const auto deviation = largestDeviationFromDelayedInput (input, output, rate.latency, start, start + 2 * rate.latency);
            largest = juce::jmax (largest, deviation);
            EXPECT_LT (deviation, 1.0e-6f) << "around the switch before block " << switchAt;
        }

        const auto overall = largestDeviationFromDelayedInput (input, output, rate.latency, 0, output.getNumSamples());
        EXPECT_LT (overall, 1.0e-6f);

        std::printf ("bypass switches at %.0f Hz: largest deviation from the input %d samples late %g at the switches, %g overall\n",
                     rate.rate, rate.latency, static_cast<double> (largest), static_cast<double> (overall));

        instance.releaseResources();
    }
}

TEST_F (HostedFennrow, SwitchingBypassAllocatesNothingOnTheAudioThread)
{
    auto& instance = plugin.getInstance();
    prepare (instance, rates[1]);

    auto* bypass = instance.getBypassParameter();
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    // The host's own first block may set itself up; the plug-in is watched from the second on.
    buffer.clear();
    instance.processBlock (buffer, midi);

    auto allocations = 0;
    auto frees = 0;

    for (int block = 0; block < 40; ++block)
    {
        // The switch comes from the host's other threads; the block it takes
        // effect in runs on the audio thread, which is watched.
        bypass->setValueNotifyingHost ((block / 3) % 2 == 0 ? 1.0f : 0.0f);

        for (int ch = 0; ch < 2; ++ch)
            for (int n = 0; n < blockSize; ++n)
                buffer.setSample (ch, n, 0.9f * static_cast<float> (std::sin (0.05 * (block * blockSize + n))));

        AllocationWatch watch;
        instance.processBlock (buffer, midi);
        allocations += watch.allocations();
        frees += watch.frees();
    }

    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (frees, 0);

    instance.releaseResources();
}
