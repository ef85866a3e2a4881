/*
 * Runs the processor through its life outside a host: the answers it gives before preparation, the
 * latency and per-channel state that prepareToPlay sets up for a rate and channel layout, and when
 * hosts are told of latency changes. It also covers which bus layouts are accepted, and how
 * processing behaves after releaseResources or with no preparation at all.
 */
#include "TestHelpers.h"

using namespace testing_helpers;

// A processor that has only been constructed starts with two inputs and two outputs and no channel
// state. It has a single unnamed program, so asking for program 3 still leaves program 0 current.
TEST (Lifecycle, NewProcessorGivesFixedAnswers)
{
    TWFennrowAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Fennrow");
    EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), 0.33);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_TRUE (processor.getProgramName (0).isEmpty());
    processor.setCurrentProgram (3);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_TRUE (processor.getChannelStates().empty());
    EXPECT_FALSE (processor.supportsDoublePrecisionProcessing());
    EXPECT_EQ (processor.getBypassParameter(), nullptr);
    EXPECT_EQ (processor.getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
}

// Every case is the rate times half a millisecond, rounded; for example, 11025 Hz gives 5.5125,
// which becomes 6, and 44100 Hz gives 22.05, which becomes 22.
TEST (Lifecycle, LatencyEqualsTheDelayApplied)
{
    // 5000 Hz is an exact half: it goes to the even neighbour. Above 257000 Hz
    // the delay line grows so that the track stays aligned.
    const std::pair<double, int> cases[] = { { 44100.0, 22 }, { 48000.0, 24 }, { 96000.0, 48 }, { 192000.0, 96 },
                                             { 11025.0, 6 }, { 5000.0, 2 }, { 257000.0, 128 }, { 384000.0, 192 } };

    for (const auto& [rate, samples] : cases)
    {
        auto processor = makeProcessor (rate);
        EXPECT_EQ (processor->getLatencySamples(), samples) << rate;

        // Each channel's delay line must hold exactly the latency reported to the host, so the
        // delayed audio lines up with the host's compensation.
        for (const auto& state : processor->getChannelStates())
            EXPECT_EQ (state.delayLine.getDelay(), static_cast<float> (samples)) << rate;
    }
}

TEST (Lifecycle, ChannelStatesFollowTheLayout)
{
    TWFennrowAudioProcessor processor;
    // Re-lays out the buses and prepares again at 48000 Hz, then reports how many channel states
    // exist.
    const auto prepare = [&] (int channels)
    {
        setChannels (processor, channels);
        processor.prepareToPlay (48000.0, 256);
        return processor.getChannelStates().size();
    };

    EXPECT_EQ (prepare (2), 2u);

    // A loud block with a low threshold pulls channel 1's compressor envelope below unity. The
    // checks after re-preparing therefore prove that prepareToPlay resets the envelope rather than
    // just never moving it.
    auto loud = makeSignal (2, 256, 48000.0, 0.9f);
    setParameter (processor, thresholdID, -30.0f);
    process (processor, loud);
    EXPECT_LT (processor.getChannelStates()[1].compEnvelope, 1.0f);

    // Going to mono and back to stereo rebuilds the states. Both envelopes return to unity, and
    // the delay capacity is the same 128 samples either way.
    EXPECT_EQ (prepare (1), 1u);
    EXPECT_EQ (prepare (2), 2u);

    for (const auto& state : processor.getChannelStates())
    {
        EXPECT_EQ (state.compEnvelope, 1.0f);
        EXPECT_EQ (state.limiterEnvelope, 1.0f);
        EXPECT_EQ (state.delayLine.getMaximumDelayInSamples(), 128);
    }
}

TEST (Lifecycle, LatencyIsReportedOnlyWhenItChanges)
{
    // Counts only the change notifications that have the latencyChanged flag set and ignores all
    // other kinds.
    struct Counter : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override { latencyChanges += details.latencyChanged ? 1 : 0; }
        int latencyChanges = 0;
    } counter;

    TWFennrowAudioProcessor processor;
    processor.addListener (&counter);
    // The first prepare moves latency from 0 to 24 samples, which counts once. The identical
    // second call changes nothing, and 96000 Hz moves it to 48, which counts again.
    processor.prepareToPlay (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
    EXPECT_EQ (counter.latencyChanges, 1);
    processor.prepareToPlay (96000.0, 512);
    EXPECT_EQ (counter.latencyChanges, 2);
    processor.removeListener (&counter);
}

TEST (Lifecycle, AcceptsMonoAndStereoOnly)
{
    using Set = juce::AudioChannelSet;
    struct Case { Set in, out; bool accepted; };
    const Case cases[] = {
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::disabled(), Set::stereo(), false },
        { Set::stereo(), Set::disabled(), false },
        { Set::create5point1(), Set::create5point1(), false },
    };

    TWFennrowAudioProcessor processor;

    // Only matching mono or matching stereo on both buses is accepted; a disabled bus, a change in
    // channel count or surround is refused.
    for (const auto& c : cases)
        EXPECT_EQ (processor.checkBusesLayoutSupported (layoutOf (c.in, c.out)), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();
}

TEST (Lifecycle, ProcessingAfterReleaseStartsAfresh)
{
    // Both processors get identical settings, so any difference in output can only come from state
    // left over in the used one.
    auto used = makeProcessor (44100.0);
    auto fresh = makeProcessor (44100.0);

    for (auto* p : { used.get(), fresh.get() })
    {
        setParameter (*p, thresholdID, -20.0f);
        setParameter (*p, airID, 60.0f);
    }

    // The warm-up uses a different frequency and noise seed, so it leaves filter and envelope
    // state that would show up if releaseResources failed to clear it.
    auto warmUp = makeSignal (2, 2048, 44100.0, 0.8f, 440.0, 7);
    process (*used, warmUp);
    used->releaseResources();

    // The fresh processor rebuilds its shelf for the new Air value on its first
    // block; the used one already did. Give both the same start.
    juce::AudioBuffer<float> empty (2, 0);
    process (*fresh, empty);

    // The outputs must match sample for sample, and ASSERT stops at the first mismatch instead of
    // flooding the log.
    auto a = makeSignal (2, 1024, 44100.0, 0.8f);
    auto b = a;
    process (*used, a);
    process (*fresh, b);

    for (int ch = 0; ch < 2; ++ch)
        for (int n = 0; n < a.getNumSamples(); ++n)
            ASSERT_EQ (a.getSample (ch, n), b.getSample (ch, n)) << ch << ", " << n;
}

TEST (Lifecycle, ReleaseBeforePrepareAndUnpreparedBlocksAreHarmless)
{
    TWFennrowAudioProcessor processor;
    // Releasing a processor that was never prepared must not fail.
    processor.releaseResources();

    auto buffer = makeSignal (2, 64, 44100.0, 0.5f);
    const auto original = buffer;
    process (processor, buffer);

    // No channel state yet: the block passes through untouched.
    for (int ch = 0; ch < 2; ++ch)
        for (int n = 0; n < 64; ++n)
            ASSERT_EQ (buffer.getSample (ch, n), original.getSample (ch, n));
}
