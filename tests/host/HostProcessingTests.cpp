/*
 * Drives the hosted instance with audio. It checks which bus layouts the instance accepts, whether
 * the latency it reports equals the delay it applies, and whether its output matches, bit for bit,
 * the processor class built directly into the test. TestSignal makes the same samples for the same
 * sequence of calls, since its position and its seeded Random carry over from one fill to the
 * next. setRealValue sends one normalised number to both the hosted parameter and the direct
 * processor's parameter, so both sides run with identical settings. The bit-identical test is
 * parameterised on channel count and runs once for mono and once for stereo.
 */
#include "HostedPlugin.h"
#include "PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Layout = juce::AudioProcessor::BusesLayout;

// Builds a layout with exactly one main input bus and one main output bus.
Layout makeLayout (const juce::AudioChannelSet& in, const juce::AudioChannelSet& out)
{
    Layout layout;
    layout.inputBuses.add (in);
    layout.outputBuses.add (out);
    return layout;
}

// A readable label for the layout case, shown in SCOPED_TRACE output.
juce::String describe (const Layout& layout)
{
    return layout.getMainInputChannelSet().getDescription() + " -> " + layout.getMainOutputChannelSet().getDescription();
}

/** A loud, different sine on each channel with noise on top: peaks well over
    full scale, so compressor, shelf and limiter all have work to do. */
class TestSignal
{
public:
    explicit TestSignal (double sampleRate) : rate (sampleRate) {}

    // Fills sample by sample, covering every channel before position advances, so the next call
    // continues the same sines for any buffer size. Channel ch runs at 220·(ch+1)+37 Hz: 257 Hz on
    // channel 0 and 477 Hz on channel 1. The noise draws alternate between channels from the one
    // Random, so the sequence depends on the channel count.
    void fill (juce::AudioBuffer<float>& buffer, float sineLevel, float noiseLevel)
    {
        for (int n = 0; n < buffer.getNumSamples(); ++n)
        {
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            {
                const auto frequency = 220.0 * (ch + 1) + 37.0;
                const auto phase = juce::MathConstants<double>::twoPi * frequency * static_cast<double> (position) / rate;
                const auto noise = random.nextFloat() * 2.0f - 1.0f;
                buffer.setSample (ch, n, sineLevel * static_cast<float> (std::sin (phase)) + noiseLevel * noise);
            }

            ++position;
        }
    }

private:
    double rate;
    // A running sample index kept across calls; it is 64 bits wide so a long run cannot wrap it.
    juce::int64 position = 0;
    // The fixed seed gives every TestSignal the same noise sequence on every run.
    juce::Random random { 0x5eed };
};

// Converts the real value once, with the direct processor's range, and sends that same number to
// both sides, so any rounding in the conversion is shared. A missing id fails the ASSERT, which
// returns only from this helper, so the calling test carries on.
void setRealValue (juce::AudioProcessorParameter& hosted, TWFennrowAudioProcessor& direct, const juce::String& id, float value)
{
    auto* reference = direct.apvts.getParameter (id);
    ASSERT_NE (reference, nullptr);

    // Both sides get the very same normalised number, as host automation sends it.
    const auto normalised = reference->convertTo0to1 (value);
    hosted.setValueNotifyingHost (normalised);
    reference->setValueNotifyingHost (normalised);
}
} // namespace

//==============================================================================
TEST_F (HostedFennrow, AcceptsOnlyMatchingMonoOrStereo)
{
    using Set = juce::AudioChannelSet;

    struct Case
    {
        Layout layout;
        bool accepted;
    };

    // Only mono to mono and stereo to stereo are accepted. Mismatched counts and 5.1 in either
    // position are refused.
    const Case cases[] {
        { makeLayout (Set::mono(), Set::mono()), true },
        { makeLayout (Set::mono(), Set::stereo()), false },
        { makeLayout (Set::stereo(), Set::mono()), false },
        { makeLayout (Set::create5point1(), Set::create5point1()), false },
        { makeLayout (Set::stereo(), Set::stereo()), true },
        { makeLayout (Set::stereo(), Set::create5point1()), false },
    };

    auto& instance = plugin.getInstance();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (describe (c.layout));

        // The layout is taken before the attempt for the comparison below.
        // checkBusesLayoutSupported only asks, setBusesLayout applies, and both must give the same
        // answer.
        const auto before = instance.getBusesLayout();
        EXPECT_EQ (instance.checkBusesLayoutSupported (c.layout), c.accepted);
        EXPECT_EQ (instance.setBusesLayout (c.layout), c.accepted);

        // A refused layout leaves the last accepted one in place.
        EXPECT_TRUE (instance.getBusesLayout() == (c.accepted ? c.layout : before));
    }
}

// The expected latency is 22, 24 and 48 samples at 44.1, 48 and 96 kHz, about 0.5 ms each time,
// while the tail stays at 0.33 s at every rate.
TEST_F (HostedFennrow, ReportsTheLatencyItActuallyApplies)
{
    struct Case
    {
        double rate;
        int latency;
    };

    auto& instance = plugin.getInstance();

    for (const auto c : { Case { 44100.0, 22 }, Case { 48000.0, 24 }, Case { 96000.0, 48 } })
    {
        SCOPED_TRACE (c.rate);

        constexpr int blockSize = 256;
        instance.prepareToPlay (c.rate, blockSize);

        // A wrapper may announce its latency after activation, through
        // restartComponent on the message thread, so give that a chance.
        dispatchMessagesUntil ([&] { return instance.getLatencySamples() == c.latency; });
        EXPECT_EQ (instance.getLatencySamples(), c.latency);
        EXPECT_NEAR (instance.getTailLengthSeconds(), 0.33, 1.0e-4);

        // At default settings a quiet signal is left alone apart from the
        // look-ahead delay, so the output shows the delay a host compensates.
        TestSignal signal (c.rate);
        juce::AudioBuffer<float> input (2, 2 * blockSize);
        // Peaks stay at or under 0.1: a sine of 0.05 plus noise of up to 0.05.
        signal.fill (input, 0.05f, 0.05f);

        juce::AudioBuffer<float> output (2, 2 * blockSize);
        juce::MidiBuffer midi;

        // There are exactly two full blocks of blockSize, so the loop never meets a short last
        // block.
        for (int start = 0; start < output.getNumSamples(); start += blockSize)
        {
            juce::AudioBuffer<float> block (2, blockSize);

            for (int ch = 0; ch < 2; ++ch)
                block.copyFrom (ch, 0, input, ch, start, blockSize);

            instance.processBlock (block, midi);

            for (int ch = 0; ch < 2; ++ch)
                output.copyFrom (ch, start, block, ch, 0, blockSize);
        }

        auto largestError = 0.0f;

        for (int ch = 0; ch < 2; ++ch)
            for (int n = 0; n < output.getNumSamples(); ++n)
            {
                // The first latency samples must be silent, and after that each output sample must
                // equal the input from latency samples earlier. At 48 kHz, output sample 30 must
                // equal input sample 6.
                const auto expected = n < c.latency ? 0.0f : input.getSample (ch, n - c.latency);
                largestError = juce::jmax (largestError, std::abs (output.getSample (ch, n) - expected));
            }

        // The 1e-5 bound allows float rounding but not a shift of even one sample.
        EXPECT_LT (largestError, 1.0e-5f);

        // Each prepareToPlay is paired with a release before the next rate is prepared.
        instance.releaseResources();
    }
}

//==============================================================================
class HostedAudio : public HostedFennrow,
                    public testing::WithParamInterface<int>
{
};

// Both sides get the same layout, the same normalised parameter values and the same prepare call
// before any audio flows, so they start from the same state.
TEST_P (HostedAudio, OutputIsBitIdenticalToTheProcessorItShips)
{
    const auto numChannels = GetParam();
    const auto channels = numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    const auto layout = makeLayout (channels, channels);

    auto& hosted = plugin.getInstance();
    // This processor, built into the test, produces the reference output that the hosted instance
    // must match exactly.
    TWFennrowAudioProcessor direct;

    ASSERT_TRUE (hosted.setBusesLayout (layout));
    ASSERT_TRUE (direct.setBusesLayout (layout));

    auto* threshold = plugin.findParameter ("threshold");
    auto* gain = plugin.findParameter ("gain");
    auto* air = plugin.findParameter ("air");
    ASSERT_TRUE (threshold != nullptr && gain != nullptr && air != nullptr);

    setRealValue (*threshold, direct, "threshold", -24.0f);
    setRealValue (*gain, direct, "gain", -3.0f);
    setRealValue (*air, direct, "air", 60.0f);

    constexpr double rate = 48000.0;
    constexpr int maxBlock = 512;
    hosted.prepareToPlay (rate, maxBlock);
    direct.prepareToPlay (rate, maxBlock);

    TestSignal signal (rate);
    juce::MidiBuffer midi;
    // The irregular sizes, including 1 and 7, never exceed the prepared maximum of 512. They check
    // that the output does not depend on how the host splits the stream.
    const int blockSizes[] { 512, 1, 37, 256, 480, 7, 512, 300, 64, 511 };

    auto outputEnergy = 0.0;
    auto samplesCompared = 0;

    for (int blockIndex = 0; blockIndex < static_cast<int> (std::size (blockSizes)); ++blockIndex)
    {
        SCOPED_TRACE ("block " + juce::String (blockIndex));

        // Automation halfway through: the new values take effect from the
        // next block on both sides.
        if (blockIndex == 5)
        {
            setRealValue (*threshold, direct, "threshold", -12.0f);
            setRealValue (*gain, direct, "gain", -1.5f);
            setRealValue (*air, direct, "air", 20.0f);
        }

        const auto numSamples = blockSizes[blockIndex];
        juce::AudioBuffer<float> hostedBlock (numChannels, numSamples);
        signal.fill (hostedBlock, 0.9f, 0.35f);
        // The copy is taken before processing, because processBlock works in place, so both sides
        // receive the same input samples.
        juce::AudioBuffer<float> directBlock (hostedBlock);

        hosted.processBlock (hostedBlock, midi);
        direct.processBlock (directBlock, midi);

        for (int ch = 0; ch < numChannels; ++ch)
        {
            for (int n = 0; n < numSamples; ++n)
            {
                const auto fromHost = hostedBlock.getSample (ch, n);
                const auto fromProcessor = directBlock.getSample (ch, n);

                // exactlyEqual demands bit-identical floats. FAIL() ends the test at the first
                // mismatch and reports its channel and sample.
                if (! juce::exactlyEqual (fromHost, fromProcessor))
                {
                    FAIL() << "channel " << ch << ", sample " << n << ": hosted " << fromHost
                           << ", processor " << fromProcessor;
                }

                // Energy is summed in double over every channel and block; at the end the mean
                // square must exceed 0.01, which is an RMS above 0.1.
                outputEnergy += static_cast<double> (fromHost) * static_cast<double> (fromHost);
                ++samplesCompared;
            }
        }
    }

    // Silence on both sides would agree too; make sure real audio came through.
    EXPECT_GT (outputEnergy / samplesCompared, 0.01);
}

// Runs the test once per channel count and names the cases Mono and Stereo instead of by their
// parameter values.
INSTANTIATE_TEST_SUITE_P (Channels,
                          HostedAudio,
                          testing::Values (1, 2),
                          [] (const testing::TestParamInfo<int>& channels) { return channels.param == 1 ? std::string ("Mono") : std::string ("Stereo"); });
