#include "TestHelpers.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Every allocation in this test program passes through here, so a test can
// count what happens on its own thread while it watches.
namespace
{
thread_local bool watching = false;
thread_local int allocations = 0;

void* allocate (std::size_t size)
{
    if (watching)
        ++allocations;

    if (auto* p = std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

struct AllocationWatch
{
    AllocationWatch() { allocations = 0; watching = true; }
    ~AllocationWatch() { watching = false; }
    int count() const { return allocations; }
};
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

using namespace testing_helpers;

TEST (Realtime, ProcessingAllocatesNothing)
{
    auto processor = makeProcessor (48000.0, 2, 512);
    auto input = makeSignal (2, 512, 48000.0, 0.9f);
    auto buffer = input;

    struct Step { float threshold, gain, air; };
    // Steady settings, then an Air move big enough to rebuild the shelf.
    const Step steps[] = { { -24.0f, -3.0f, 0.0f }, { -24.0f, -3.0f, 0.0f }, { -12.0f, 0.0f, 75.0f }, { 0.0f, -36.0f, 10.0f } };

    for (const auto& step : steps)
    {
        setParameter (*processor, thresholdID, step.threshold);
        setParameter (*processor, gainID, step.gain);
        setParameter (*processor, airID, step.air);
        buffer.makeCopyOf (input, true);

        AllocationWatch watch;
        for (int block = 0; block < 8; ++block)
            process (*processor, buffer);
        EXPECT_EQ (watch.count(), 0) << "threshold " << step.threshold << ", air " << step.air;
    }
}

TEST (Realtime, RandomAutomationKeepsTheOutputFiniteAndBounded)
{
    std::mt19937 random (11);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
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
            buffer.applyGain (4.0f * unit (random));

            process (*processor, buffer);
            ASSERT_TRUE (allFinite (buffer)) << "block " << block;
            for (int ch = 0; ch < 2; ++ch)
                ASSERT_LT (peak (buffer, ch, 0, buffer.getNumSamples()), 2.0f) << "block " << block;
        }
    }
}
