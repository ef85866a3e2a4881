// Per-sample cost of the processor's processBlock against two references: the
// bare filters and delay line the chain is built from (the floor), and JUCE's
// own compressor and limiter on the same signal (the peer). Every benchmark
// copies the same prepared input into its buffer once per block, so the ratios
// compare like with like; the copy alone is measured too.

#include "PluginProcessor.h"
#include "Parameters/Parameters.h"

#include <benchmark/benchmark.h>

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// Enough distinct blocks that the envelopes never settle into a loop the
// branch predictor could learn, yet small enough to stay in cache.
constexpr int numInputBlocks = 64;
constexpr int inputLength = blockSize * numInputBlocks;

constexpr auto timePerSample = "time/sample";

struct Scenario
{
    const char* name;
    float threshold;
    float gain;
    float air;
    float sineAmplitude;
    float noiseAmplitude;
};

// Loud enough that the compressor takes the logarithm and the power on nearly
// every sample (the make-up gain then lands just under the limiter's ceiling,
// so the limiter rarely acts), and quiet enough that neither does anything.
const Scenario compressing { "compressing", -24.0f, -3.0f, 50.0f, 0.7f, 0.25f };
const Scenario idle { "idle", 0.0f, 0.0f, 0.0f, 0.008f, 0.002f };

//==============================================================================
/** Sine plus noise per channel, made once and copied in a block at a time. */
class PreparedInput
{
public:
    PreparedInput (const Scenario& scenario, int numChannels)
        : channels (static_cast<size_t> (numChannels), std::vector<float> (static_cast<size_t> (inputLength)))
    {
        std::mt19937 random (1234u);
        std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

        for (size_t ch = 0; ch < channels.size(); ++ch)
        {
            const auto phaseOffset = 0.3 * static_cast<double> (ch);

            for (size_t n = 0; n < channels[ch].size(); ++n)
            {
                const auto phase = juce::MathConstants<double>::twoPi * 997.0 * static_cast<double> (n) / sampleRate + phaseOffset;
                channels[ch][n] = scenario.sineAmplitude * static_cast<float> (std::sin (phase))
                                  + scenario.noiseAmplitude * noise (random);
            }
        }
    }

    /** Copies the next block of input into the buffer, cycling through the input. */
    void copyNextBlock (juce::AudioBuffer<float>& buffer)
    {
        const auto offset = static_cast<size_t> (nextBlock * blockSize);

        for (auto ch = 0; ch < buffer.getNumChannels(); ++ch)
            buffer.copyFrom (ch, 0, channels[static_cast<size_t> (ch)].data() + offset, blockSize);

        nextBlock = (nextBlock + 1) % numInputBlocks;
    }

private:
    std::vector<std::vector<float>> channels;
    int nextBlock = 0;
};

void setCounters (benchmark::State& state, int numChannels)
{
    const auto samplesPerIteration = static_cast<double> (blockSize * numChannels);

    // Seconds per sample of one channel; the table shows it as, say, "25.3ns".
    state.counters[timePerSample] = benchmark::Counter (samplesPerIteration,
                                                        benchmark::Counter::kIsIterationInvariantRate
                                                            | benchmark::Counter::kInvert);
    state.SetItemsProcessed (state.iterations() * static_cast<int64_t> (blockSize * numChannels));
}

//==============================================================================
void runCopyOnly (benchmark::State& state, const Scenario& scenario, int numChannels)
{
    PreparedInput input (scenario, numChannels);
    juce::AudioBuffer<float> buffer (numChannels, blockSize);

    for (auto _ : state)
    {
        input.copyNextBlock (buffer);
        benchmark::DoNotOptimize (buffer.getWritePointer (0));
        benchmark::ClobberMemory();
    }

    setCounters (state, numChannels);
}

void setParameter (TWFennrowAudioProcessor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void runChain (benchmark::State& state, const Scenario& scenario, int numChannels)
{
    PreparedInput input (scenario, numChannels);
    juce::AudioBuffer<float> buffer (numChannels, blockSize);
    juce::MidiBuffer midi;

    TWFennrowAudioProcessor processor;
    const auto layout = numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();

    juce::AudioProcessor::BusesLayout buses;
    buses.inputBuses.add (layout);
    buses.outputBuses.add (layout);

    if (! processor.setBusesLayout (buses))
    {
        state.SkipWithError ("bus layout refused");
        return;
    }

    setParameter (processor, thresholdID, scenario.threshold);
    setParameter (processor, gainID, scenario.gain);
    setParameter (processor, airID, scenario.air);

    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    for (auto _ : state)
    {
        input.copyNextBlock (buffer);
        processor.processBlock (buffer, midi);
        benchmark::ClobberMemory();
    }

    processor.releaseResources();
    setCounters (state, numChannels);
}

//==============================================================================
/** The building blocks the chain cannot do without, and nothing else: the
    detector's three biquads, the air shelf and the look-ahead delay line. */
struct FloorChannel
{
    juce::dsp::IIR::Filter<float> highPass, peak2k, peak7k, shelf;
    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> delayLine { 128 };
};

void runFloor (benchmark::State& state, const Scenario& scenario, int numChannels)
{
    PreparedInput input (scenario, numChannels);
    juce::AudioBuffer<float> buffer (numChannels, blockSize);

    using Coefficients = juce::dsp::IIR::Coefficients<float>;
    const auto rate = static_cast<float> (sampleRate);
    const auto fraction = scenario.air / 100.0f;

    Coefficients::Ptr highPass = Coefficients::makeHighPass (sampleRate, 80.0f);
    Coefficients::Ptr peak2k = Coefficients::makePeakFilter (sampleRate, 2000.0f, 1.5f, juce::Decibels::decibelsToGain (6.0f));
    Coefficients::Ptr peak7k = Coefficients::makePeakFilter (sampleRate, 7000.0f, 3.0f, juce::Decibels::decibelsToGain (-4.0f));
    Coefficients::Ptr shelf = new Coefficients (juce::dsp::IIR::ArrayCoefficients<float>::makeHighShelf (
        sampleRate, juce::jmin (8000.0f, rate * 0.45f), 0.707f, juce::Decibels::decibelsToGain (fraction + fraction)));

    const juce::dsp::ProcessSpec spec { sampleRate, static_cast<juce::uint32> (blockSize), 1 };
    const auto delay = static_cast<float> (juce::roundToInt (sampleRate * 0.0005));

    std::vector<FloorChannel> channels (static_cast<size_t> (numChannels));

    for (auto& channel : channels)
    {
        channel.highPass.coefficients = highPass;
        channel.peak2k.coefficients = peak2k;
        channel.peak7k.coefficients = peak7k;
        channel.shelf.coefficients = shelf;

        for (auto* filter : { &channel.highPass, &channel.peak2k, &channel.peak7k, &channel.shelf })
            filter->reset();

        channel.delayLine.prepare (spec);
        channel.delayLine.setDelay (delay);
    }

    for (auto _ : state)
    {
        juce::ScopedNoDenormals noDenormals;
        input.copyNextBlock (buffer);

        for (auto ch = 0; ch < numChannels; ++ch)
        {
            auto& channel = channels[static_cast<size_t> (ch)];
            auto* data = buffer.getWritePointer (ch);
            auto detectorSum = 0.0f;

            for (auto n = 0; n < blockSize; ++n)
            {
                const auto x = data[n];
                detectorSum += channel.peak7k.processSample (channel.peak2k.processSample (channel.highPass.processSample (x)));

                channel.delayLine.pushSample (0, channel.shelf.processSample (x));
                data[n] = channel.delayLine.popSample (0);
            }

            benchmark::DoNotOptimize (detectorSum);
        }

        benchmark::ClobberMemory();
    }

    setCounters (state, numChannels);
}

//==============================================================================
void runPeer (benchmark::State& state, const Scenario& scenario, int numChannels)
{
    PreparedInput input (scenario, numChannels);
    juce::AudioBuffer<float> buffer (numChannels, blockSize);

    const juce::dsp::ProcessSpec spec { sampleRate, static_cast<juce::uint32> (blockSize), static_cast<juce::uint32> (numChannels) };

    juce::dsp::Compressor<float> compressor;
    compressor.setThreshold (scenario.threshold);
    compressor.setRatio (20.0f);
    compressor.setAttack (0.5f);
    compressor.setRelease (330.0f);
    compressor.prepare (spec);

    juce::dsp::Limiter<float> limiter;
    limiter.setThreshold (-0.1f);
    limiter.setRelease (1.0f);
    limiter.prepare (spec);

    for (auto _ : state)
    {
        juce::ScopedNoDenormals noDenormals;
        input.copyNextBlock (buffer);

        juce::dsp::AudioBlock<float> block (buffer);
        juce::dsp::ProcessContextReplacing<float> context (block);
        compressor.process (context);
        limiter.process (context);

        benchmark::ClobberMemory();
    }

    setCounters (state, numChannels);
}

//==============================================================================
/** Prints the usual table and keeps each benchmark's nanoseconds per sample for the summary. */
class CollectingReporter : public benchmark::ConsoleReporter
{
public:
    // Colour only on a terminal, so that a saved log stays readable.
    CollectingReporter()
        : benchmark::ConsoleReporter (isatty (fileno (stdout)) != 0 ? OO_ColorTabular : OO_Tabular)
    {
    }

    void ReportRuns (const std::vector<Run>& runs) override
    {
        benchmark::ConsoleReporter::ReportRuns (runs);

        for (const auto& run : runs)
        {
            if (run.error_occurred)
                continue;

            const auto counter = run.counters.find (timePerSample);

            if (counter == run.counters.end())
                continue;

            // With repetitions, the fastest stands for the benchmark; without,
            // the single run does.
            const auto name = run.run_name.function_name;

            if (run.run_type == Run::RT_Aggregate)
            {
                if (run.aggregate_name == "min")
                    fastest[name] = counter->second.value * 1.0e9;
            }
            else
            {
                auto& entry = singles[name];
                entry.first += counter->second.value * 1.0e9;
                entry.second += 1;
            }
        }
    }

    /** The fastest repetition if there were repetitions, else the mean of the runs. */
    bool find (const std::string& name, double& nsPerSample) const
    {
        if (const auto best = fastest.find (name); best != fastest.end())
        {
            nsPerSample = best->second;
            return true;
        }

        if (const auto single = singles.find (name); single != singles.end() && single->second.second > 0)
        {
            nsPerSample = single->second.first / single->second.second;
            return true;
        }

        return false;
    }

private:
    std::map<std::string, double> fastest;
    std::map<std::string, std::pair<double, int>> singles;
};

std::string benchmarkName (const char* kind, const Scenario& scenario, int numChannels)
{
    return std::string (kind) + "/" + scenario.name + "/" + (numChannels == 1 ? "mono" : "stereo");
}

// Other work on the machine only ever adds time, so with repetitions the
// fastest one is the closest to the code's own cost.
double fastestRepetition (const std::vector<double>& values)
{
    return values.empty() ? 0.0 : *std::min_element (values.begin(), values.end());
}

void registerBenchmarks()
{
    using Runner = void (*) (benchmark::State&, const Scenario&, int);
    const std::pair<const char*, Runner> kinds[] { { "copy", runCopyOnly },
                                                   { "floor", runFloor },
                                                   { "peer", runPeer },
                                                   { "chain", runChain } };

    for (const auto* scenario : { &compressing, &idle })
        for (auto numChannels : { 1, 2 })
            for (const auto& [kind, runner] : kinds)
                benchmark::RegisterBenchmark (benchmarkName (kind, *scenario, numChannels).c_str(),
                                              [run = runner, scenario, numChannels] (benchmark::State& state)
                                              { run (state, *scenario, numChannels); })
                    ->ComputeStatistics ("min", fastestRepetition);
}

void printSummary (const CollectingReporter& reporter)
{
    std::printf ("\nSummary (ns per sample of one channel, the fastest of any repetitions; the block copy is in every figure)\n");

    for (const auto* scenario : { &compressing, &idle })
    {
        for (auto numChannels : { 1, 2 })
        {
            double chain = 0.0, floor = 0.0, peer = 0.0, copy = 0.0;

            if (! reporter.find (benchmarkName ("chain", *scenario, numChannels), chain))
                continue;

            const auto label = std::string (scenario->name) + (numChannels == 1 ? " mono" : " stereo");
            std::printf ("%s: %.2f ns/sample", label.c_str(), chain);

            const auto haveFloor = reporter.find (benchmarkName ("floor", *scenario, numChannels), floor);
            const auto havePeer = reporter.find (benchmarkName ("peer", *scenario, numChannels), peer);
            const auto haveCopy = reporter.find (benchmarkName ("copy", *scenario, numChannels), copy);

            if (haveFloor)
                std::printf (", %.2f x floor", chain / floor);

            if (havePeer)
                std::printf (", %.2f x peer", chain / peer);

            std::printf ("\n");

            if (haveCopy && haveFloor && havePeer)
                std::printf ("    without the %.2f ns copy: %.2f x floor, %.2f x peer (floor %.2f, peer %.2f ns/sample)\n",
                             copy,
                             (chain - copy) / (floor - copy),
                             (chain - copy) / (peer - copy),
                             floor,
                             peer);
        }
    }
}
} // namespace

int main (int argc, char** argv)
{
    // The parameter tree expects a message manager to exist.
    juce::ScopedJuceInitialiser_GUI juce;

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    registerBenchmarks();

    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();

    printSummary (reporter);
    return 0;
}
