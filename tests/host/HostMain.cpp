#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

// The tests run on the main thread, which JUCE then treats as its message
// thread: VST3 instances are created and driven from there, as in a host.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);

    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return RUN_ALL_TESTS();
}
