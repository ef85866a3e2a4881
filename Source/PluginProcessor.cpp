#include "PluginProcessor.h"

#include "PluginEditor.h"

#include "Parameters/Parameters.h"
#include "StateBlockChecks.h"

#include <cmath>

namespace
{
// The look-ahead delay line holds at least this much; higher rates grow it so
// that the delay applied always matches the latency reported.
constexpr int minimumMaximumDelay = 128;

constexpr float silenceOffset = 1.0e-10f;
constexpr float limiterCeilingDb = -0.1f;

// Levels safely below these linear bounds are certain to land below the
// threshold or ceiling in dB, so the logarithm can be skipped for them without
// changing a single output bit. The margin (about 0.0009 dB) dwarfs the error
// of the float logarithm and power.
constexpr float certainlyBelowMargin = 0.9999f;
const float limiterCeilingGain = std::pow (10.0f, limiterCeilingDb * 0.05f) * certainlyBelowMargin;

int lookAheadSamples (double rate)
{
    return juce::roundToInt (rate * 0.0005);
}

// Instant attack, exponential release towards the target.
void followEnvelope (float& envelope, float target, float release)
{
    if (envelope > target)
        envelope = target;
    else
        envelope = target + (envelope - target) * release;
}

// The fixed design frequencies must stay below half the sample rate, or the
// filters are unstable; this only ever bites below 22050 Hz.
float designFrequency (float frequency, float rate)
{
    return juce::jmin (frequency, rate * 0.45f);
}
} // namespace

//==============================================================================
ChannelState::ChannelState()
{
    delayLine.setMaximumDelayInSamples (minimumMaximumDelay);
}

void ChannelState::resetFilters()
{
    airFilter.reset();
    detectorHighPass.reset();
    detectorPeak2k.reset();
    detectorPeak7k.reset();
}

//==============================================================================
TWFennrowAudioProcessor::TWFennrowAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, juce::Identifier ("PARAMETERS"), createParameterLayout()),
      thresholdValue (*apvts.getRawParameterValue (thresholdID)),
      gainValue (*apvts.getRawParameterValue (gainID)),
      airValue (*apvts.getRawParameterValue (airID))
{
}

TWFennrowAudioProcessor::~TWFennrowAudioProcessor() = default;

const juce::String TWFennrowAudioProcessor::getName() const { return "Fennrow"; }

double TWFennrowAudioProcessor::getTailLengthSeconds() const { return 0.33; }
bool TWFennrowAudioProcessor::acceptsMidi() const { return false; }
bool TWFennrowAudioProcessor::producesMidi() const { return false; }
bool TWFennrowAudioProcessor::isMidiEffect() const { return false; }

int TWFennrowAudioProcessor::getNumPrograms() { return 1; }
int TWFennrowAudioProcessor::getCurrentProgram() { return 0; }
void TWFennrowAudioProcessor::setCurrentProgram (int) {}
const juce::String TWFennrowAudioProcessor::getProgramName (int) { return {}; }
void TWFennrowAudioProcessor::changeProgramName (int, const juce::String&) {}

bool TWFennrowAudioProcessor::hasEditor() const { return true; }

juce::AudioProcessorEditor* TWFennrowAudioProcessor::createEditor()
{
    return new TWFennrowAudioProcessorEditor (*this, apvts);
}

//==============================================================================
void TWFennrowAudioProcessor::prepareToPlay (double rate, int maximumExpectedSamplesPerBlock)
{
    sampleRate = static_cast<float> (rate);

    channelStates.resize (static_cast<size_t> (getTotalNumInputChannels()));

    const auto delay = lookAheadSamples (rate);
    const juce::dsp::ProcessSpec spec { rate, static_cast<juce::uint32> (juce::jmax (1, maximumExpectedSamplesPerBlock)), 1 };

    for (auto& state : channelStates)
    {
        state.compEnvelope = 1.0f;
        state.limiterEnvelope = 1.0f;

        if (delay > state.delayLine.getMaximumDelayInSamples())
            state.delayLine.setMaximumDelayInSamples (delay);

        state.delayLine.prepare (spec);
        state.delayLine.setDelay (static_cast<float> (delay));
        state.delayLine.reset();

        state.resetFilters();
    }

    airCoefficients = nullptr;
    updateAirFilter();
    updateDetectorFilters();

    // The filters were reset while they still held their first-order defaults;
    // resetting again sizes their state for the second-order designs now,
    // rather than on the audio thread's first sample.
    for (auto& state : channelStates)
    {
        state.resetFilters();
    }

    setLatencySamples (lookAheadSamples (static_cast<double> (sampleRate)));
}

void TWFennrowAudioProcessor::releaseResources()
{
    for (auto& state : channelStates)
    {
        state.delayLine.reset();
        state.resetFilters();
        state.compEnvelope = 1.0f;
        state.limiterEnvelope = 1.0f;
    }
}

bool TWFennrowAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();

    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == out;
}

//==============================================================================
void TWFennrowAudioProcessor::updateAirFilter()
{
    const auto air = airValue.load();
    const auto fraction = air / 100.0f;
    const auto shelfGain = juce::Decibels::decibelsToGain (fraction + fraction);

    const auto design = juce::dsp::IIR::ArrayCoefficients<float>::makeHighShelf (static_cast<double> (sampleRate),
                                                                                 designFrequency (8000.0f, sampleRate),
                                                                                 0.707f,
                                                                                 shelfGain);

    // prepareToPlay makes the object; later rebuilds on the audio thread only
    // rewrite its six numbers, which its storage already holds room for.
    if (airCoefficients == nullptr)
    {
        airCoefficients = new juce::dsp::IIR::Coefficients<float> (design);

        for (auto& state : channelStates)
            state.airFilter.coefficients = airCoefficients;
    }
    else
    {
        *airCoefficients = design;
    }
}

void TWFennrowAudioProcessor::updateDetectorFilters()
{
    using Coefficients = juce::dsp::IIR::Coefficients<float>;

    const auto rate = static_cast<double> (sampleRate);
    auto highPass = Coefficients::makeHighPass (rate, designFrequency (80.0f, sampleRate));
    auto peak2k = Coefficients::makePeakFilter (rate, designFrequency (2000.0f, sampleRate), 1.5f, juce::Decibels::decibelsToGain (6.0f));
    auto peak7k = Coefficients::makePeakFilter (rate, designFrequency (7000.0f, sampleRate), 3.0f, juce::Decibels::decibelsToGain (-4.0f));

    for (auto& state : channelStates)
    {
        state.detectorHighPass.coefficients = highPass;
        state.detectorPeak2k.coefficients = peak2k;
        state.detectorPeak7k.coefficients = peak7k;
    }
}

//==============================================================================
float TWFennrowAudioProcessor::processDetector (float sample, ChannelState& state)
{
    const auto highPassed = state.detectorHighPass.processSample (sample);
    const auto lifted = state.detectorPeak2k.processSample (highPassed);
    return state.detectorPeak7k.processSample (lifted);
}

float TWFennrowAudioProcessor::computeGainReduction (float levelDb, float thresholdDb)
{
    if (levelDb <= thresholdDb)
        return 1.0f;

    const auto excess = levelDb - thresholdDb;

    if (excess > 3.0f)
        return juce::Decibels::decibelsToGain (-excess);

    const auto t = excess / 3.0f;
    const auto reduction = (1.0f - 1.0f / ((t * 19.0f) * t + 1.0f)) * excess;
    return juce::Decibels::decibelsToGain (-reduction);
}

float TWFennrowAudioProcessor::computeLimiterGain (float shelvedSample)
{
    const auto magnitude = std::abs (shelvedSample) + silenceOffset;

    if (magnitude < limiterCeilingGain)
        return 1.0f;

    const auto levelDb = juce::Decibels::gainToDecibels (magnitude);

    if (levelDb > limiterCeilingDb)
        return juce::Decibels::decibelsToGain (-(levelDb + 0.1f));

    return 1.0f;
}

float TWFennrowAudioProcessor::releaseCoefficient (float rate, float timeConstantSeconds)
{
    return std::exp (-1.0f / (rate * timeConstantSeconds));
}

void TWFennrowAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    runChain<false> (buffer);
}

void TWFennrowAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    runChain<true> (buffer);
}

// Bypassed, the whole chain still runs on the input, so its envelopes and
// filters are exactly where they would have been; only the look-ahead line
// carries the dry input instead of the processed signal, and that is what
// comes out. Either way the line is read one latency behind what goes in, so a
// switch drops or repeats no sample: after it, one latency's worth of what the
// line held comes out first (processed audio without the limiter and trim on
// entering bypass, dry input with them on leaving). From then on a bypassed
// block is its input one latency late, and a processed one is exactly what it
// would have been had the plug-in never been bypassed.
template <bool bypassed>
void TWFennrowAudioProcessor::runChain (juce::AudioBuffer<float>& buffer)
{
    juce::ScopedNoDenormals noDenormals;

    const auto numIn = getTotalNumInputChannels();
    const auto numOut = juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels());
    const auto numSamples = buffer.getNumSamples();

    for (auto ch = numIn; ch < numOut; ++ch)
        buffer.clear (ch, 0, numSamples);

    const auto threshold = thresholdValue.load();
    const auto gain = gainValue.load();
    const auto air = airValue.load();

    const auto airTest = (air / 100.0f) * std::pow (10.0f, 0.1f);
    const auto compRelease = releaseCoefficient (sampleRate, 0.33f);
    const auto limiterRelease = releaseCoefficient (sampleRate, 0.001f);

    if (std::abs (airTest - lastAirValue) > 0.01f)
    {
        updateAirFilter();
        lastAirValue = airTest;
    }

    const auto makeUp = juce::Decibels::decibelsToGain (-threshold);
    const auto trim = juce::Decibels::decibelsToGain (gain);
    const auto applyMakeUp = ! juce::exactlyEqual (makeUp, 1.0f);
    const auto applyTrim = ! juce::exactlyEqual (trim, 1.0f);
    const auto thresholdGain = std::pow (10.0f, threshold * 0.05f) * certainlyBelowMargin;

    // Channels beyond the prepared states (a block before prepareToPlay, say)
    // pass through untouched rather than reading past the end.
    const auto numChannels = juce::jmin (numIn, buffer.getNumChannels(), static_cast<int> (channelStates.size()));

    for (auto ch = 0; ch < numChannels; ++ch)
    {
        auto& state = channelStates[static_cast<size_t> (ch)];
        auto* data = buffer.getWritePointer (ch);

        // Envelopes live in locals for the block: through the channel's
        // pointer the compiler would otherwise reload and store them per sample.
        auto compEnvelope = state.compEnvelope;
        auto limiterEnvelope = state.limiterEnvelope;

        for (auto n = 0; n < numSamples; ++n)
        {
            auto x = data[n];

            // One non-finite sample from upstream would otherwise stay in the
            // filters and the delay line for good and silence the channel.
            if (! std::isfinite (x))
                x = 0.0f;

            const auto detected = processDetector (x, state);
            const auto detectedMagnitude = std::abs (detected) + silenceOffset;

            auto compGain = 1.0f;

            if (! (detectedMagnitude < thresholdGain))
                compGain = computeGainReduction (juce::Decibels::gainToDecibels (detectedMagnitude), threshold);

            followEnvelope (compEnvelope, compGain, compRelease);

            auto y = x * compEnvelope;

            if (applyMakeUp)
                y *= makeUp;

            const auto shelved = state.airFilter.processSample (y);

            state.delayLine.pushSample (0, bypassed ? x : shelved);
            const auto delayed = state.delayLine.popSample (0);

            const auto limiterGain = computeLimiterGain (shelved);

            followEnvelope (limiterEnvelope, limiterGain, limiterRelease);

            if constexpr (bypassed)
            {
                data[n] = delayed;
            }
            else
            {
                auto out = delayed * limiterEnvelope;

                if (applyTrim)
                    out *= trim;

                data[n] = out;
            }
        }

        state.compEnvelope = compEnvelope;
        state.limiterEnvelope = limiterEnvelope;
    }
}

//==============================================================================
void TWFennrowAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = apvts.copyState();

    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void TWFennrowAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (holdsTextTheParserMishandles (data, sizeInBytes))
        return;

    auto xml = getXmlFromBinary (data, sizeInBytes);

    if (xml == nullptr || ! xml->hasTagName (apvts.state.getType()))
        return;

    auto newState = juce::ValueTree::fromXml (*xml);
    cleanUpRestoredState (newState, apvts);
    apvts.replaceState (newState);
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TWFennrowAudioProcessor();
}
