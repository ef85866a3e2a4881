/*
 * Tests the processor's DSP chain through its static helpers (gain computer, release coefficient,
 * limiter gain) and through whole blocks: bit-for-bit agreement with ReferenceChain, the Air
 * shelf's design and when it is rebuilt, zero-length blocks, output channels without input,
 * latency and the limiter's release, expected levels, low sample rates and non-finite input.
 * Processors come from the testing_helpers functions makeProcessor, setParameter and process, and
 * most checks compare exact sample values, so a change of arithmetic order inside the processor
 * fails them even when the sound is unchanged.
 */
#include "ReferenceChain.h"
#include "TestHelpers.h"

using namespace testing_helpers;

namespace
{
// The -1000 dB floor replaces JUCE's default of -100, so a gain of zero reads as -1000 dB and
// cannot pass for a reduction inside the table's range.
float toDb (float gain) { return juce::Decibels::gainToDecibels (gain, -1000.0f); }

// Returns a reference to the object itself, not a copy, so tests can compare addresses as well as
// values.
const juce::dsp::IIR::Coefficients<float>& airCoefficients (const TWFennrowAudioProcessor& p, size_t channel = 0)
{
    return *p.getChannelStates()[channel].airFilter.coefficients;
}

// The expected design: a high shelf at 8 kHz, Q 0.707, with the given linear gain. Tests compare
// its coefficient array exactly, so the processor must design its shelf from these very arguments.
juce::Array<float> shelfDesign (double rate, float gainFactor)
{
    return juce::dsp::IIR::Coefficients<float>::makeHighShelf (rate, 8000.0f, 0.707f, gainFactor)->coefficients;
}
} // namespace

// The table shows no reduction at or below the threshold, a reduction smaller than the excess up
// to 3 dB over, and a reduction equal to the excess from 3.001 dB on. It is run at three
// thresholds because the curve must depend only on the excess.
TEST (Chain, GainComputerFollowsTheKneeAndThenTheThreshold)
{
    // excess over the threshold in dB, reduction in dB
    const std::pair<float, float> cases[] = { { -5.0f, 0.0f }, { 0.0f, 0.0f }, { 0.5f, 0.1727f }, { 1.0f, 0.6786f },
                                              { 2.0f, 1.7882f }, { 3.0f, 2.85f }, { 3.001f, 3.001f }, { 20.0f, 20.0f } };

    for (const auto threshold : { 0.0f, -12.0f, -36.0f })
        for (const auto& [excess, reduction] : cases)
            EXPECT_NEAR (toDb (TWFennrowAudioProcessor::computeGainReduction (threshold + excess, threshold)), -reduction, 2.0e-4f)
                << "threshold " << threshold << ", excess " << excess;

    EXPECT_EQ (TWFennrowAudioProcessor::computeGainReduction (-20.0f, -20.0f), 1.0f);
    // An excess of 100 dB gives a gain of exactly zero, both as 100 over 0 and as 64 - (-36) =
    // 100; 99.9 dB over still gives a positive gain.
    EXPECT_EQ (TWFennrowAudioProcessor::computeGainReduction (100.0f, 0.0f), 0.0f);
    EXPECT_EQ (TWFennrowAudioProcessor::computeGainReduction (64.0f, -36.0f), 0.0f);
    EXPECT_GT (TWFennrowAudioProcessor::computeGainReduction (99.9f, 0.0f), 0.0f);
}

// The expected values equal exp(-1 / (seconds × rate)): for 0.33 s at 44100 Hz, exp(-1 / 14553) ≈
// 0.99993128.
TEST (Chain, ReleaseCoefficients)
{
    EXPECT_NEAR (TWFennrowAudioProcessor::releaseCoefficient (44100.0f, 0.33f), 0.99993128f, 1.0e-7f);
    EXPECT_NEAR (TWFennrowAudioProcessor::releaseCoefficient (44100.0f, 0.001f), 0.97757941f, 1.0e-7f);
    EXPECT_NEAR (TWFennrowAudioProcessor::releaseCoefficient (48000.0f, 0.33f), 0.99993688f, 1.0e-7f);
    EXPECT_NEAR (TWFennrowAudioProcessor::releaseCoefficient (48000.0f, 0.001f), 0.97938216f, 1.0e-7f);
}

TEST (Chain, LimiterGainMatchesThePlainFormulaAroundTheCeiling)
{
    // A sample at 0 dB is 0.1 dB over the -0.1 dB ceiling, so the gain is -0.1 dB ≈ 0.98855, which
    // brings the sample onto the ceiling; the sign of the sample makes no difference.
    EXPECT_NEAR (TWFennrowAudioProcessor::computeLimiterGain (1.0f), 0.98855310f, 1.0e-7f);
    EXPECT_NEAR (TWFennrowAudioProcessor::computeLimiterGain (-1.0f), 0.98855310f, 1.0e-7f);
    EXPECT_EQ (TWFennrowAudioProcessor::computeLimiterGain (0.5f), 1.0f);
    EXPECT_EQ (TWFennrowAudioProcessor::computeLimiterGain (0.0f), 1.0f);

    // Every float in a band around the ceiling, where the shortcut hands over
    // to the logarithm, gives exactly what the plain formula gives.
    const auto plain = [] (float x)
    {
        // The tiny offset keeps the logarithm away from zero for silent samples.
        const auto level = juce::Decibels::gainToDecibels (std::abs (x) + 1.0e-10f);
        return level > -0.1f ? juce::Decibels::decibelsToGain (-(level + 0.1f)) : 1.0f;
    };

    // The band brackets the ceiling, about 0.98855, and nextafter visits each float in it, roughly
    // 16,800 values. ASSERT_EQ stops at the first value that differs.
    for (auto x = 0.9880f; x < 0.9890f; x = std::nextafter (x, 1.0f))
        ASSERT_EQ (TWFennrowAudioProcessor::computeLimiterGain (x), plain (x)) << x;
}

// The processor and ReferenceChain are fed the same signal block by block, and each output sample
// must be exactly equal.
TEST (Chain, OutputIsBitIdenticalToThePlainChain)
{
    struct Case { double rate; float threshold, gain, air, amplitude; };
    const Case cases[] = {
        { 44100.0, -24.0f, -3.0f, 50.0f, 0.9f },  { 48000.0, 0.0f, 0.0f, 0.0f, 0.01f },
        { 48000.0, -36.0f, 0.0f, 100.0f, 0.5f },  { 96000.0, -12.0f, -36.0f, 33.3f, 1.5f },
        { 22050.0, -6.0f, -1.0f, 80.0f, 0.3f },   { 48000.0, -0.01f, -0.01f, 0.8f, 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        SCOPED_TRACE (c.threshold);
        auto processor = makeProcessor (c.rate, 2, 700);
        setParameter (*processor, thresholdID, c.threshold);
        setParameter (*processor, gainID, c.gain);

        ReferenceChain reference (c.rate, 2);
        reference.prepare (0.0f);

        // Varying block sizes; Air moves part-way through, a burst of silence in between.
        const int blockSizes[] = { 512, 1, 700, 0, 333, 64, 700, 17 };
        // The seed runs from 3 to 10, one value per block. Seed 5 is the silent 700-sample block,
        // and seed 6 sets Air just before the zero-length block, so the new Air value first meets
        // an empty block.
        unsigned seed = 3;

        for (const auto size : blockSizes)
        {
            if (seed == 6)
                setParameter (*processor, airID, c.air);

            auto input = makeSignal (2, size, c.rate, seed == 5 ? 0.0f : c.amplitude, 997.0 + 100.0 * seed, seed);
            auto expected = input;
            process (*processor, input);
            // The reference gets the values read back from the processor's parameters rather than
            // the case's numbers, so any snapping to a parameter's range happens on both sides.
            reference.processBlock (expected, parameter (*processor, thresholdID).get(),
                                    parameter (*processor, gainID).get(), parameter (*processor, airID).get());

            for (int ch = 0; ch < 2; ++ch)
                for (int n = 0; n < size; ++n)
                    ASSERT_EQ (input.getSample (ch, n), expected.getSample (ch, n)) << "block " << seed << ", " << ch << ", " << n;
            ++seed;
        }
    }
}

TEST (Chain, AirShelfGain)
{
    // Gain rises by 0.02 dB per point of Air: 50 points give 1 dB (1.122) and 100 points give 2 dB
    // (1.2589).
    const std::pair<float, float> cases[] = { { 0.0f, 1.0f }, { 50.0f, 1.1220185f }, { 100.0f, 1.2589254f } };

    for (const auto& [air, gainFactor] : cases)
    {
        auto processor = makeProcessor (48000.0);
        setParameter (*processor, airID, air);
        // Preparing after the value is set designs the shelf from that value.
        processor->prepareToPlay (48000.0, 512);

        const auto& installed = airCoefficients (*processor);
        EXPECT_EQ (installed.coefficients, shelfDesign (48000.0, gainFactor)) << air;
        // The shelf reaches its full gain near 20 kHz and stays at unity at 100 Hz.
        EXPECT_NEAR (installed.getMagnitudeForFrequency (20000.0, 48000.0), gainFactor, 0.01) << air;
        EXPECT_NEAR (installed.getMagnitudeForFrequency (100.0, 48000.0), 1.0, 0.001) << air;

        // Every channel points at the one design.
        EXPECT_EQ (&airCoefficients (*processor, 0), &airCoefficients (*processor, 1));
    }
}

TEST (Chain, AirShelfIsRebuiltOnlyPastTheStep)
{
    auto processor = makeProcessor (44100.0);
    const auto atZero = airCoefficients (*processor).coefficients;
    juce::AudioBuffer<float> block (2, 32);

    // The rebuild is checked while a block is processed, not when the parameter is set, so each
    // step processes a cleared 32-sample block.
    const auto processAt = [&] (float air)
    {
        setParameter (*processor, airID, air);
        block.clear();
        process (*processor, block);
        return airCoefficients (*processor).coefficients;
    };

    // Moves of 0.5 and 0.7 points from the last rebuild, made at 0, keep the design built at 0.
    EXPECT_EQ (processAt (0.5f), atZero);
    EXPECT_EQ (processAt (0.7f), atZero);
    // 0.8 points passes the step measured from the last rebuild, not the last block.
    EXPECT_EQ (processAt (0.8f), shelfDesign (44100.0, juce::Decibels::decibelsToGain (0.016f)));
    // 1.3 is only 0.5 points past the rebuild at 0.8, so the 0.016 dB design stays. 1.7 is 0.9
    // points past it, so the shelf is rebuilt at 1.7 × 0.02 = 0.034 dB.
    EXPECT_EQ (processAt (1.3f), shelfDesign (44100.0, juce::Decibels::decibelsToGain (0.016f)));
    EXPECT_EQ (processAt (1.7f), shelfDesign (44100.0, juce::Decibels::decibelsToGain (0.034f)));

    // A zero-length block still makes the test.
    setParameter (*processor, airID, 60.0f);
    juce::AudioBuffer<float> empty (2, 0);
    process (*processor, empty);
    // 60 points × 0.02 = 1.2 dB, installed even though the block held no samples.
    EXPECT_EQ (airCoefficients (*processor).coefficients, shelfDesign (44100.0, juce::Decibels::decibelsToGain (1.2f)));
}

TEST (Chain, ZeroLengthBlockChangesNoState)
{
    auto a = makeProcessor (48000.0);
    auto b = makeProcessor (48000.0);

    // Both processors get the same threshold and warm-up, so their states match before only a
    // processes the empty block.
    for (auto* p : { a.get(), b.get() })
    {
        setParameter (*p, thresholdID, -20.0f);
        auto warmUp = makeSignal (2, 300, 48000.0, 0.9f);
        process (*p, warmUp);
    }

    juce::AudioBuffer<float> empty (2, 0);
    process (*a, empty);
    EXPECT_EQ (a->getChannelStates()[0].compEnvelope, b->getChannelStates()[0].compEnvelope);

    auto outA = makeSignal (2, 256, 48000.0, 0.9f, 300.0);
    auto outB = outA;
    process (*a, outA);
    process (*b, outB);

    for (int n = 0; n < 256; ++n)
        ASSERT_EQ (outA.getSample (1, n), outB.getSample (1, n));
}

TEST (Chain, OutputChannelsWithoutInputAreCleared)
{
    // A layout the plug-in never offers, forced here to reach the clearing.
    struct AnyLayout : TWFennrowAudioProcessor
    {
        // Accepting any layout lets setBusesLayout succeed with inputs the real processor rejects.
        bool isBusesLayoutSupported (const BusesLayout&) const override { return true; }
    };

    // With a mono input, one channel is processed and output channel 1 must be silent. With the
    // input disabled, no channel is processed and both outputs must be silent.
    const std::pair<juce::AudioChannelSet, int> inputs[] = { { juce::AudioChannelSet::mono(), 1 },
                                                             { juce::AudioChannelSet::disabled(), 0 } };

    for (const auto& [input, processed] : inputs)
    {
        AnyLayout processor;
        ASSERT_TRUE (processor.setBusesLayout (layoutOf (input, juce::AudioChannelSet::stereo())));
        processor.prepareToPlay (48000.0, 128);

        auto buffer = makeSignal (2, 128, 48000.0, 0.5f);
        process (processor, buffer);

        // The processor keeps one channel state per input channel it actually processes.
        EXPECT_EQ (processor.getChannelStates().size(), static_cast<size_t> (processed));
        EXPECT_EQ (peak (buffer, 1, 0, 128), 0.0f);
        if (processed == 0)
            EXPECT_EQ (peak (buffer, 0, 0, 128), 0.0f);
    }
}

TEST (Chain, ImpulseLeavesExactlyTheLatencyLate)
{
    for (const auto rate : { 44100.0, 48000.0, 96000.0, 384000.0 })
    {
        auto processor = makeProcessor (rate, 1, 512);
        const auto latency = processor->getLatencySamples();

        juce::AudioBuffer<float> buffer (1, 512);
        buffer.clear();
        buffer.setSample (0, 0, 0.1f);
        process (*processor, buffer);

        // -1 means no non-zero sample was found; the loop stops at the first one it finds.
        auto first = -1;
        for (int n = 0; n < 512 && first < 0; ++n)
            if (! juce::exactlyEqual (buffer.getSample (0, n), 0.0f))
                first = n;

        // The search covers only the 512-sample block, so the latency must stay below 512 at every
        // rate tested, 384 kHz included.
        EXPECT_EQ (first, latency) << rate;
        EXPECT_NEAR (buffer.getSample (0, latency), 0.1f, 1.0e-6f) << rate;
    }
}

TEST (Chain, LonePeakLeavesAfterTheLimiterHasReleasedForTheLookAhead)
{
    const std::pair<double, float> cases[] = { { 44100.0, 0.6072f }, { 48000.0, 0.6065f } };

    for (const auto& [rate, remaining] : cases)
    {
        // One-sample blocks let the limiter's envelope be read after each sample.
        auto processor = makeProcessor (rate, 1, 1);
        const auto latency = processor->getLatencySamples();
        juce::AudioBuffer<float> sample (1, 1);

        // A lone sample after silence; the compressor's instant attack brings
        // it to about full scale, just over the ceiling.
        sample.setSample (0, 0, 1.5f);
        process (*processor, sample);
        const auto gl = processor->getChannelStates()[0].limiterEnvelope;
        ASSERT_LT (gl, 0.995f);

        for (int n = 1; n <= latency; ++n)
        {
            sample.clear();
            process (*processor, sample);
        }

        const auto envelope = processor->getChannelStates()[0].limiterEnvelope;
        // After latency samples of silence, the fraction remaining of the gain reduction (1 - gl)
        // is still applied. If gl were 0.99 at 48 kHz, the envelope would be 1 - 0.6065 × 0.01 =
        // 0.993935.
        EXPECT_NEAR (envelope, 1.0f - remaining * (1.0f - gl), 1.0e-5f) << rate;

        // The peak left at its own level times that gain: above the ceiling,
        // since the gain that caught it has been released.
        const auto peakLevel = juce::Decibels::decibelsToGain (-0.1f) / gl;
        EXPECT_NEAR (std::abs (sample.getSample (0, 0)), peakLevel * envelope, 1.0e-4f) << rate;
        EXPECT_GT (std::abs (sample.getSample (0, 0)), juce::Decibels::decibelsToGain (-0.1f));
    }
}

TEST (Chain, ProcessorsKeepTheirOwnShelf)
{
    auto a = makeProcessor (48000.0);
    auto b = makeProcessor (48000.0);
    setParameter (*a, airID, 20.0f);
    setParameter (*b, airID, 90.0f);

    // The two processors are processed in turn and checked after each of the four blocks, so a
    // rebuild in one must leave the other's shelf untouched: 20 points give 0.4 dB and 90 points
    // give 1.8 dB.
    for (int block = 0; block < 4; ++block)
    {
        for (auto* p : { a.get(), b.get() })
        {
            auto buffer = makeSignal (2, 128, 48000.0, 0.3f);
            process (*p, buffer);
        }

        EXPECT_EQ (airCoefficients (*a).coefficients, shelfDesign (48000.0, juce::Decibels::decibelsToGain (0.4f)));
        EXPECT_EQ (airCoefficients (*b).coefficients, shelfDesign (48000.0, juce::Decibels::decibelsToGain (1.8f)));
    }
}

TEST (Chain, QuietSinePassesWithMakeUpTrimAndShelf)
{
    constexpr double rate = 48000.0;
    constexpr double frequency = 11990.0;
    auto processor = makeProcessor (rate, 1, 4800);
    setParameter (*processor, thresholdID, -12.0f);
    setParameter (*processor, gainID, -6.0f);
    setParameter (*processor, airID, 100.0f);
    // Preparing again designs the shelf at 100 points from the first sample.
    processor->prepareToPlay (rate, 4800);

    juce::AudioBuffer<float> buffer (1, 4800);
    for (int n = 0; n < 4800; ++n)
        buffer.setSample (0, n, 0.001f * static_cast<float> (std::sin (juce::MathConstants<double>::twoPi * frequency * n / rate)));

    process (*processor, buffer);

    const auto shelf = static_cast<float> (airCoefficients (*processor).getMagnitudeForFrequency (frequency, rate));
    // The sine is 60 dB down. The expected level is the input, times the 12 dB make-up that
    // matches the threshold, times the -6 dB trim, times the shelf's gain at 11990 Hz; the check
    // above 1.2 shows the shelf really acts at that frequency.
    const auto expected = 0.001f * juce::Decibels::decibelsToGain (12.0f) * juce::Decibels::decibelsToGain (-6.0f) * shelf;
    EXPECT_GT (shelf, 1.2f);
    // Only the second half is measured, after the filters have settled.
    EXPECT_NEAR (peak (buffer, 0, 2400, 4800), expected, expected * 1.0e-3f);
}

TEST (Chain, LoudToneIsBroughtToTheThresholdAndMadeUp)
{
    constexpr double rate = 48000.0;
    constexpr double frequency = 1000.0;
    constexpr int length = 24000;
    auto processor = makeProcessor (rate, 1, length);
    setParameter (*processor, thresholdID, -20.0f);

    juce::AudioBuffer<float> buffer (1, length);
    for (int n = 0; n < length; ++n)
        buffer.setSample (0, n, 0.5f * static_cast<float> (std::sin (juce::MathConstants<double>::twoPi * frequency * n / rate)));

    process (*processor, buffer);

    // The detector hears the tone through its tilt; its peaks are held at the
    // threshold, and the make-up lifts them by the threshold again.
    const auto& s = processor->getChannelStates()[0];
    const auto tilt = s.detectorHighPass.coefficients->getMagnitudeForFrequency (frequency, rate)
                    * s.detectorPeak2k.coefficients->getMagnitudeForFrequency (frequency, rate)
                    * s.detectorPeak7k.coefficients->getMagnitudeForFrequency (frequency, rate);
    // The detector's tilt is brought to the threshold of 0.1 (-20 dB), and the make-up multiplies
    // by 10, so the output peak comes out as 1 / tilt.
    const auto expected = static_cast<float> (1.0 / tilt);
    EXPECT_NEAR (peak (buffer, 0, length / 2, length), expected, expected * 0.01f);
}

TEST (Chain, LowRatesStayBounded)
{
    // At these rates the 8 kHz shelf frequency used in shelfDesign lies at or above half the
    // sample rate (4000, 5512.5 and 8000 Hz). With maximum Air and the lowest threshold,
    // fixed-seed noise over 100 blocks must stay below 2.
    for (const auto rate : { 8000.0, 11025.0, 16000.0 })
    {
        auto processor = makeProcessor (rate, 2, 1024);
        setParameter (*processor, airID, 100.0f);
        setParameter (*processor, thresholdID, -36.0f);

        std::mt19937 random (5);
        std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
        auto loudest = 0.0f;

        for (int block = 0; block < 100; ++block)
        {
            juce::AudioBuffer<float> buffer (2, 1024);
            for (int ch = 0; ch < 2; ++ch)
                for (int n = 0; n < 1024; ++n)
                    buffer.setSample (ch, n, noise (random));

            process (*processor, buffer);
            loudest = juce::jmax (loudest, peak (buffer, 0, 0, 1024), peak (buffer, 1, 0, 1024));
        }

        EXPECT_LT (loudest, 2.0f) << rate;
    }
}

TEST (Chain, NonFiniteInputDoesNotPoisonTheChannel)
{
    auto poisoned = makeProcessor (48000.0, 1, 256);
    auto clean = makeProcessor (48000.0, 1, 256);

    // The same two processors are reused for all three bad values, so anything a bad sample left
    // in a channel's state would show in a later pass.
    for (const auto bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity() })
    {
        auto a = makeSignal (1, 256, 48000.0, 0.5f);
        auto b = a;
        a.setSample (0, 100, bad);
        b.setSample (0, 100, 0.0f);
        process (*poisoned, a);
        process (*clean, b);

        // The bad sample counts as silence; nothing else differs.
        for (int n = 0; n < 256; ++n)
            ASSERT_EQ (a.getSample (0, n), b.getSample (0, n)) << n;
    }
}
