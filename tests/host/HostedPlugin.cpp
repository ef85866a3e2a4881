/*
 * Loads the built VST3 bundle through JUCE's format manager and keeps one instance. When a step
 * fails it records the reason in error, so the fixture's SetUp can report it. findParameter and
 * hostedIdFor map JUCE parameter ids to the ids the wrapper shows the host. heldValue reads a
 * parameter's real value back out of the instance's saved state. dispatchMessagesUntil pumps the
 * message loop so that notices the plug-in sends asynchronously can arrive.
 */
#include "HostedPlugin.h"

#include <limits>

HostedPlugin::HostedPlugin()
{
    formats.addDefaultFormats();

    juce::AudioPluginFormat* vst3 = nullptr;

    // Keeps the last registered format whose name is VST3.
    for (auto* format : formats.getFormats())
        if (format->getName() == "VST3")
            vst3 = format;

    if (vst3 == nullptr)
    {
        error = "no VST3 format in this host build";
        return;
    }

    juce::OwnedArray<juce::PluginDescription> found;
    vst3->findAllTypesForFile (found, getBundle().getFullPathName());

    // Any count other than one is refused, including zero.
    if (found.size() != 1)
    {
        error = "expected one plug-in in " + getBundle().getFullPathName() + ", found " + juce::String (found.size());
        return;
    }

    description = *found.getFirst();
    // If no instance is made, error receives the reason, and isLoaded then reports false.
    instance = formats.createPluginInstance (description, 44100.0, 512, error);
}

HostedPlugin::~HostedPlugin()
{
    // Resources are released before the instance is destroyed.
    if (instance != nullptr)
        instance->releaseResources();

    instance.reset();
}

// Linear search over the instance's parameters, which assumes a loaded instance because instance
// is dereferenced without a check. Returns null when no hosted id matches.
juce::AudioProcessorParameter* HostedPlugin::findParameter (const juce::String& juceParameterId) const
{
    const auto hostedId = hostedIdFor (juceParameterId);

    for (auto* parameter : instance->getParameters())
        if (auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter))
            if (withId->getParameterID() == hostedId)
                return parameter;

    return nullptr;
}

float HostedPlugin::heldValue (const juce::String& juceParameterId) const
{
    constexpr auto missing = std::numeric_limits<float>::quiet_NaN();

    // The hosting layer wraps the component's state in an XML of its own, in base 64.
    juce::MemoryBlock hostState;
    instance->getStateInformation (hostState);

    // There are two layers. The host state is XML whose IComponent child holds the plug-in's own
    // state in base 64, and that decodes to a second XML with PARAM children. A failure at either
    // layer returns NaN.
    const auto wrapping = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), static_cast<int> (hostState.getSize()));
    const auto* componentXml = wrapping != nullptr ? wrapping->getChildByName ("IComponent") : nullptr;

    if (componentXml == nullptr)
        return missing;

    juce::MemoryBlock component;
    component.fromBase64Encoding (componentXml->getAllSubText());

    const auto tree = juce::AudioProcessor::getXmlFromBinary (component.getData(), static_cast<int> (component.getSize()));

    if (tree == nullptr)
        return missing;

    // The match is on the JUCE id, not the hosted one, because the inner state is the plug-in's
    // own.
    for (const auto* parameter : tree->getChildWithTagNameIterator ("PARAM"))
        if (parameter->getStringAttribute ("id") == juceParameterId && parameter->hasAttribute ("value"))
            return static_cast<float> (parameter->getDoubleAttribute ("value"));

    return missing;
}

juce::File HostedPlugin::getBundle()
{
    return juce::File (juce::String::fromUTF8 (FENNROW_VST3_BUNDLE));
}

juce::String HostedPlugin::hostedIdFor (const juce::String& juceParameterId)
{
    // The id the wrapper's default settings (Studio One compatible ids) produce.
    return juce::String (juce::VST3ClientExtensions::convertJuceParameterId (juceParameterId, true));
}

bool dispatchMessagesUntil (const std::function<bool()>& condition, int timeoutMs)
{
    // The deadline is set in milliseconds. A condition that already holds returns true at once,
    // without pumping any messages.
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;

        // Runs the loop in slices of about 5 ms and checks the condition between slices.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    return true;
}
