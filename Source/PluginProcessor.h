#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <vector>

/** What one channel's chain carries from sample to sample and block to block. */
struct ChannelState
{
    ChannelState();

    /** Clears the four filters' histories; their designs stay. */
    void resetFilters();

    float compEnvelope = 1.0f;
    float limiterEnvelope = 1.0f;
    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> delayLine;
    juce::dsp::IIR::Filter<float> airFilter;
    juce::dsp::IIR::Filter<float> detectorHighPass;
    juce::dsp::IIR::Filter<float> detectorPeak2k;
    juce::dsp::IIR::Filter<float> detectorPeak7k;
};

class TWFennrowAudioProcessor : public juce::AudioProcessor
{
public:
    TWFennrowAudioProcessor();
    ~TWFennrowAudioProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;

    /** The host's bypass: the input comes out one reported latency late, so a
        host's latency compensation keeps the track in time, while the chain
        keeps running on it so that processing resumes without a seam. */
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlockBypassed;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    /** The compressor's static curve: linear gain for a level and threshold in dB
        (3 dB soft knee, then down to the threshold itself). */
    static float computeGainReduction (float levelDb, float thresholdDb);

    /** The limiter's target gain for one shelf output sample: whatever brings
        it down to the -0.1 dB ceiling, or 1 at and below it. */
    static float computeLimiterGain (float shelvedSample);

    /** Per-sample factor of an exponential release with the given time constant. */
    static float releaseCoefficient (float rate, float timeConstantSeconds);

    /** The detector's tilt: 80 Hz high-pass, +6 dB at 2 kHz, -4 dB at 7 kHz. */
    static float processDetector (float sample, ChannelState& state);

    juce::AudioProcessorValueTreeState apvts;

    // Read by tests; written only by prepareToPlay.
    const std::vector<ChannelState>& getChannelStates() const noexcept { return channelStates; }
    float getCurrentSampleRate() const noexcept { return sampleRate; }

private:
    template <bool bypassed>
    void runChain (juce::AudioBuffer<float>& buffer);

    void updateAirFilter();
    void updateDetectorFilters();

    float sampleRate = 44100.0f;
    std::vector<ChannelState> channelStates;
    float lastAirValue = 0.0f;

    // The parameters' atomic values, looked up once so that the audio thread
    // never searches the tree by name.
    std::atomic<float>& thresholdValue;
    std::atomic<float>& gainValue;
    std::atomic<float>& airValue;

    // The one air-shelf design that every channel's filter points at. Rebuilding
    // it rewrites its coefficients in place, so the audio thread never allocates.
    juce::dsp::IIR::Coefficients<float>::Ptr airCoefficients;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TWFennrowAudioProcessor)
};
