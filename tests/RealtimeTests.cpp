/*
 * Guards the audio path against heap use. It runs processBlock and processBlockBypassed under an
 * AllocationWatch across parameter changes, and separately checks that the watch counts both
 * operator new and C allocator calls. A seeded random soak with automation and random block sizes
 * then requires every output to stay finite and below 2 in magnitude.
 */
#include "AllocationWatch.h"
#include "TestHelpers.h"

using namespace testing_helpers;

TEST (Realtime, ProcessingAllocatesNothing)
{
    // Prepared for 512-sample blocks, which is the size of every block processed below.
    auto processor = makeProcessor (48000.0, 2, 512);
    auto input = makeSignal (2, 512, 48000.0, 0.9f);
    auto buffer = input;

    struct Step { float threshold, gain, air; bool bypassed; };
    // Steady settings, then Air moves big enough to rebuild the shelf, on the
    // processed path and while the host bypasses the plug-in.
    const Step steps[] = { { -24.0f, -3.0f, 0.0f, false }, { -24.0f, -3.0f, 0.0f, false }, { -12.0f, 0.0f, 75.0f, false },
                           { -12.0f, 0.0f, 75.0f, true },   { 0.0f, -36.0f, 10.0f, true },  { 0.0f, -36.0f, 10.0f, false } };

    juce::MidiBuffer midi;

    for (const auto& step : steps)
    {
        setParameter (*processor, thresholdID, step.threshold);
        setParameter (*processor, gainID, step.gain);
        setParameter (*processor, airID, step.air);
        // Restores the input before each step without reallocating, and outside the watch, so that
        // each step starts from the same signal.
        buffer.makeCopyOf (input, true);

        // The counts are copied out inside the scope. Building the SCOPED_TRACE string below
        // allocates, and that must happen after the watch has ended.
        auto allocations = 0, frees = 0;
        {
            AllocationWatch watch;

            // The parameters were set before the watch started, so any coefficient rebuild they
            // cause happens in the first watched block.
            for (int block = 0; block < 8; ++block)
            {
                if (step.bypassed)
                    processor->processBlockBypassed (buffer, midi);
                else
                    processor->processBlock (buffer, midi);
            }

            allocations = watch.allocations();
            frees = watch.frees();
        }

        SCOPED_TRACE (juce::String ("threshold ") + juce::String (step.threshold) + ", air " + juce::String (step.air)
                      + (step.bypassed ? ", bypassed" : ""));
        EXPECT_EQ (allocations, 0);
        EXPECT_EQ (frees, 0);
    }
}

TEST (Realtime, AllocationWatchSeesEveryKindOfHeapCall)
{
    // The guard above is only as good as what it can see: JUCE's HeapBlock and
    // much else use the C allocator directly, not operator new.
    static int* volatile escapes = nullptr; // keeps the compiler from removing the pair
    AllocationWatch watch;

    escapes = new int (1);
    delete escapes;

    juce::HeapBlock<float> heapBlock (64, true);
    heapBlock.realloc (128);
    heapBlock.free();

    // The three allocations are the new, the zeroed 64-float block and the realloc. The three
    // frees only add up if the realloc also counts as a free next to delete and free().
    EXPECT_EQ (watch.allocations(), 3);
    EXPECT_EQ (watch.frees(), 3);
}

TEST (Realtime, RandomAutomationKeepsTheOutputFiniteAndBounded)
{
    // A fixed seed makes each run repeat the same automation and block sizes, so a failing block
    // number can be reproduced.
    std::mt19937 random (11);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    // Block sizes include zero and never go above the 1024 samples the processor was prepared for.
    std::uniform_int_distribution<int> sizes (0, 1024);

    for (const auto rate : { 44100.0, 96000.0 })
    {
        auto processor = makeProcessor (rate, 2, 1024);
        auto signal = makeSignal (2, 1024, rate, 1.0f);

        for (int block = 0; block < 400; ++block)
        {
            for (auto* p : processor->getParameters())
                p->setValueNotifyingHost (unit (random));

            juce::AudioBuffer<float> buffer (2, sizes (random));
            for (int ch = 0; ch < 2; ++ch)
                buffer.copyFrom (ch, 0, signal, ch, 0, buffer.getNumSamples());
            // Input gain of up to 4 times drives the chain well past full scale, yet the output
            // peak must stay below 2.
            buffer.applyGain (4.0f * unit (random));

            process (*processor, buffer);
            ASSERT_TRUE (allFinite (buffer)) << "block " << block;
            for (int ch = 0; ch < 2; ++ch)
                ASSERT_LT (peak (buffer, ch, 0, buffer.getNumSamples()), 2.0f) << "block " << block;
        }
    }
}
