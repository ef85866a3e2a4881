#include "StateTestHelpers.h"

#include "Parameters/Parameters.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

using namespace fennrow::test;

namespace
{
constexpr int blockSize = 256;
constexpr double sampleRate = 44100.0;

// Quiet enough that neither the compressor (threshold 0 dB) nor the limiter
// touches it, so a block's peak shows which output gain it ran with.
constexpr float inputAmplitude = 0.01f;

std::string stateBlock (const char* gain, const char* air)
{
    return documentBlock (std::string ("<PARAMETERS><PARAM id=\"threshold\" value=\"0\"/>")
                          + "<PARAM id=\"gain\" value=\"" + gain + "\"/>"
                          + "<PARAM id=\"air\" value=\"" + air + "\"/></PARAMETERS>");
}

double boundValue (const juce::XmlElement& root, const juce::String& id)
{
    double value = 0.0;

    for (auto* child : root.getChildIterator())
        if (child->getStringAttribute ("id") == id)
            value = child->getDoubleAttribute ("value");

    return value;
}

/** Runs blocks back to back on a thread of its own, as a host's audio thread does. */
class AudioThread
{
public:
    explicit AudioThread (TWFennrowAudioProcessor& p) : processor (p)
    {
        processor.prepareToPlay (sampleRate, blockSize);
        thread = std::thread ([this] { run(); });
    }

    ~AudioThread()
    {
        running = false;
        thread.join();
        processor.releaseResources();
    }

    int blocksDone() const { return completed.load(); }

    /** The peak of a finished block, or -1 once its slot has been reused. */
    float peakOf (int blockIndex) const
    {
        const auto peak = peaks[static_cast<size_t> (blockIndex) % peaks.size()].load();
        return completed.load() - blockIndex < static_cast<int> (peaks.size()) ? peak : -1.0f;
    }

    bool sawNonFiniteOutput() const { return nonFinite.load(); }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        auto phase = 0.0;
        const auto increment = juce::MathConstants<double>::twoPi * 1000.0 / sampleRate;

        while (running)
        {
            for (auto n = 0; n < blockSize; ++n)
            {
                const auto sample = inputAmplitude * static_cast<float> (std::sin (phase));
                buffer.setSample (0, n, sample);
                buffer.setSample (1, n, sample);
                phase = std::fmod (phase + increment, juce::MathConstants<double>::twoPi);
            }

            processor.processBlock (buffer, midi);

            auto peak = 0.0f;

            for (auto ch = 0; ch < buffer.getNumChannels(); ++ch)
                for (auto n = 0; n < blockSize; ++n)
                {
                    const auto sample = buffer.getSample (ch, n);

                    if (! std::isfinite (sample))
                        nonFinite = true;

                    peak = juce::jmax (peak, std::abs (sample));
                }

            const auto index = completed.load();
            peaks[static_cast<size_t> (index) % peaks.size()] = peak;
            completed = index + 1;
        }
    }

    TWFennrowAudioProcessor& processor;
    std::atomic<bool> running { true };
    std::atomic<bool> nonFinite { false };
    std::atomic<int> completed { 0 };
    std::array<std::atomic<float>, 4096> peaks {};
    std::thread thread;
};

TEST (StateConcurrency, RestoreWhileProcessingTakesEffectFromTheNextBlock)
{
    TWFennrowAudioProcessor processor;

    const auto loud = stateBlock ("0", "0");
    const auto quiet = stateBlock ("-36", "100");
    constexpr int restores = 1000;

    int wrongBlocks = 0, checkedBlocks = 0;
    std::vector<std::string> saved;
    std::atomic<bool> restoring { true };

    {
        AudioThread audio { processor };

        // A host may ask for the state on yet another thread meanwhile. Each
        // save first writes the current values into the tree, as the parameter
        // tree's timer does on the message thread.
        std::thread saver ([&] {
            while (restoring && saved.size() < 5000)
                saved.push_back (save (processor));
        });

        std::thread restorer ([&] {
            for (auto i = 0; i < restores; ++i)
            {
                const auto toQuiet = (i % 2) == 0;
                restore (processor, toQuiet ? quiet : loud);

                // The block running now may have started before the restore;
                // the one after it starts after, so it must use the new values.
                const auto firstAfter = audio.blocksDone() + 1;

                while (audio.blocksDone() <= firstAfter)
                    std::this_thread::yield();

                const auto peak = audio.peakOf (firstAfter);

                if (peak < 0.0f)
                    continue;

                ++checkedBlocks;

                if (toQuiet ? peak > inputAmplitude * 0.1f : peak < inputAmplitude * 0.5f)
                    ++wrongBlocks;
            }

            restoring = false;
        });

        restorer.join();
        saver.join();

        EXPECT_FALSE (audio.sawNonFiniteOutput());
    }

    EXPECT_GT (checkedBlocks, restores / 2);
    EXPECT_EQ (wrongBlocks, 0) << "of " << checkedBlocks;

    // Each save holds one restored state whole, never a mix of two.
    for (const auto& bytes : saved)
    {
        const auto root = parseSavedBlock (bytes);
        ASSERT_NE (root, nullptr);

        const auto gain = boundValue (*root, gainID);
        const auto air = boundValue (*root, airID);
        const auto isLoud = std::abs (gain) < 1.0e-6 && std::abs (air) < 1.0e-6;
        const auto isQuiet = std::abs (gain + 36.0) < 1.0e-6 && std::abs (air - 100.0) < 1.0e-6;
        EXPECT_TRUE (isLoud || isQuiet) << "gain " << gain << ", air " << air;
    }
}
} // namespace
