#include "TestHelpers.h"

using namespace testing_helpers;

namespace
{
void processBypassed (juce::AudioProcessor& processor, juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;
    processor.processBlockBypassed (buffer, midi);
}

void setWorkingSettings (TWFennrowAudioProcessor& processor)
{
    // Settings under which processing changes the signal a lot, so a bypass
    // that processed anything would show.
    setParameter (processor, thresholdID, -24.0f);
    setParameter (processor, gainID, -6.0f);
    setParameter (processor, airID, 80.0f);
}
} // namespace

TEST (Bypass, DelaysTheInputByExactlyTheLatency)
{
    for (const auto rate : { 5000.0, 44100.0, 48000.0, 96000.0, 384000.0 })
    {
        SCOPED_TRACE (rate);

        auto processor = makeProcessor (rate, 2, 512);
        setWorkingSettings (*processor);
        const auto latency = processor->getLatencySamples();

        auto input = makeSignal (2, 1024, rate, 1.5f);
        input.setSample (1, 300, std::numeric_limits<float>::quiet_NaN());
        auto buffer = input;

        for (int start = 0; start < 1024; start += 512)
        {
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, start, 512);
            processBypassed (*processor, block);
        }

        for (int ch = 0; ch < 2; ++ch)
            for (int n = 0; n < 1024; ++n)
            {
                // Not-a-number counts as silence, as on the processed path.
                const auto in = n < latency ? 0.0f : input.getSample (ch, n - latency);
                ASSERT_EQ (buffer.getSample (ch, n), std::isfinite (in) ? in : 0.0f) << "channel " << ch << ", sample " << n;
            }
    }
}

TEST (Bypass, ProcessingResumesAsIfItHadNeverStopped)
{
    // One processor is bypassed for a while, in blocks of uneven sizes, with
    // Air moved while bypassed; the other processes throughout.
    constexpr double rate = 48000.0;
    auto switched = makeProcessor (rate, 2, 512);
    auto reference = makeProcessor (rate, 2, 512);
    setWorkingSettings (*switched);
    setWorkingSettings (*reference);
    const auto latency = switched->getLatencySamples();

    const int blockSizes[] { 512, 100, 7, 512, 300, 512, 33, 512, 512 };
    constexpr int bypassedFrom = 1, bypassedUntil = 5, total = 3000;
    constexpr int pausedAt = 512, resumedAt = 512 + 100 + 7 + 512 + 300;

    const auto input = makeSignal (2, total, rate, 1.2f);
    auto a = input, b = input;

    for (int block = 0, start = 0; block < static_cast<int> (std::size (blockSizes)); start += blockSizes[block++])
    {
        if (block == 3)
        {
            setParameter (*switched, airID, 20.0f);
            setParameter (*reference, airID, 20.0f);
        }

        juce::AudioBuffer<float> blockA (a.getArrayOfWritePointers(), 2, start, blockSizes[block]);
        juce::AudioBuffer<float> blockB (b.getArrayOfWritePointers(), 2, start, blockSizes[block]);

        if (block >= bypassedFrom && block < bypassedUntil)
            processBypassed (*switched, blockA);
        else
            process (*switched, blockA);

        process (*reference, blockB);
    }

    // Each switch shows one latency later, when the audio that went in at the
    // switch comes out: the bypassed stretch is the input, delayed; from one
    // latency after resuming, every bit is as if processing had never stopped.
    for (int ch = 0; ch < 2; ++ch)
    {
        for (int n = pausedAt + latency; n < resumedAt; ++n)
            ASSERT_EQ (a.getSample (ch, n), input.getSample (ch, n - latency)) << "channel " << ch << ", sample " << n;

        for (int n = resumedAt + latency; n < total; ++n)
            ASSERT_EQ (a.getSample (ch, n), b.getSample (ch, n)) << "channel " << ch << ", sample " << n;
    }

    // The processed stretches really differ from the delayed input.
    auto difference = 0.0f;
    for (int n = resumedAt + latency; n < total; ++n)
        difference = juce::jmax (difference, std::abs (b.getSample (0, n) - input.getSample (0, n - latency)));
    EXPECT_GT (difference, 0.1f);
}
