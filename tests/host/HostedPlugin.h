#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

/** The built Fennrow.vst3, scanned and instantiated through JUCE's VST3 hosting
    on the message thread, as a host does. */
class HostedPlugin
{
public:
    HostedPlugin();
    ~HostedPlugin();

    /** True when the scan found exactly one audio module and an instance was made. */
    bool isLoaded() const noexcept { return instance != nullptr; }

    /** What went wrong while loading, for the failure message. */
    const juce::String& getError() const noexcept { return error; }

    const juce::PluginDescription& getDescription() const noexcept { return description; }
    juce::AudioPluginInstance& getInstance() const noexcept { return *instance; }

    /** The parameter whose hosted id matches the one the wrapper derives from ours. */
    juce::AudioProcessorParameter* findParameter (const juce::String& juceParameterId) const;

    /** The value, in real units, that the plug-in's own parameter holds, read
        from the state it saves; NaN when the state does not hold it. */
    float heldValue (const juce::String& juceParameterId) const;

    static juce::File getBundle();

    /** The numeric id the VST3 wrapper gives a JUCE parameter id, as the host reports it. */
    static juce::String hostedIdFor (const juce::String& juceParameterId);

private:
    juce::AudioPluginFormatManager formats;
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::String error;
};

/** Runs the message loop until the condition holds or the time is up; the
    hosted plug-in delivers some of its news (latency changes) asynchronously. */
bool dispatchMessagesUntil (const std::function<bool()>& condition, int timeoutMs = 3000);

/** A fresh hosted instance for every test. */
class HostedFennrow : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (plugin.isLoaded()) << plugin.getError();
    }

    HostedPlugin plugin;
};
