// The saved state as a host sees it: the built Fennrow.vst3, loaded through
// JUCE's own VST3 hosting, hands its component state to the host and takes one
// back through JUCE's VST3 wrapper.

#include "StateTestHelpers.h"

#include "Parameters/Parameters.h"

#include <gtest/gtest.h>

using namespace fennrow::test;

namespace
{
// The bundle path is fixed at build time, and exactly one description must be found there. Finding
// none or several sets error and returns null. Otherwise the instance is created at 44100 Hz with
// 512-sample blocks, and any creation failure is also reported through error.
std::unique_ptr<juce::AudioPluginInstance> loadPlugin (juce::String& error)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, juce::String::fromUTF8 (FENNROW_VST3_BUNDLE));

    if (found.size() != 1)
    {
        error = "found " + juce::String (found.size()) + " plug-ins in " FENNROW_VST3_BUNDLE;
        return {};
    }

    return format.createInstanceFromDescription (*found.getFirst(), 44100.0, 512, error);
}

/** The bytes the plug-in's component gives the host, out of the hosting
    layer's own wrapping (an XML holding them in base 64). */
std::string componentState (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock hostState;
    plugin.getStateInformation (hostState);

    // A null parse or a missing IComponent child yields an empty string, which leadingBlock in
    // turn treats as no block.
    const auto wrapping = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), static_cast<int> (hostState.getSize()));

    if (wrapping == nullptr || wrapping->getChildByName ("IComponent") == nullptr)
        return {};

    juce::MemoryBlock component;
    component.fromBase64Encoding (wrapping->getChildByName ("IComponent")->getAllSubText());
    // Built from pointer and size so that zero bytes inside the state are kept and do not end the
    // string.
    return { static_cast<const char*> (component.getData()), component.getSize() };
}

void setComponentState (juce::AudioPluginInstance& plugin, const std::string& bytes)
{
    // Does the reverse of componentState: the bytes become base-64 text in an IComponent child of
    // a VST3PluginState element, and copyXmlToBinary packs that element the way the hosting layer
    // unpacks its own.
    juce::XmlElement wrapping ("VST3PluginState");
    const juce::MemoryBlock component (bytes.data(), bytes.size());
    wrapping.createNewChildElement ("IComponent")->addTextElement (component.toBase64Encoding());

    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary (wrapping, hostState);
    plugin.setStateInformation (hostState.getData(), static_cast<int> (hostState.getSize()));
}

/** The hosted parameters' values in real units, by index: threshold, gain, air. */
Values hostedValues (juce::AudioPluginInstance& plugin)
{
    const auto& parameters = plugin.getParameters();
    // Normalised values map back linearly: threshold and gain span -36 to 0, and air spans 0 to
    // 100. For example, a normalised 0.5 reads as -18 or as 50. Index 3, the wrapper's bypass, is
    // not read.
    return { -36.0f + 36.0f * parameters[0]->getValue(),
             -36.0f + 36.0f * parameters[1]->getValue(),
             100.0f * parameters[2]->getValue() };
}

void expectHostedValues (juce::AudioPluginInstance& plugin, Values expected)
{
    const auto actual = hostedValues (plugin);
    // The looser tolerance allows for the trip through a normalised float and back.
    EXPECT_NEAR (actual.threshold, expected.threshold, 1.0e-3f);
    EXPECT_NEAR (actual.gain, expected.gain, 1.0e-3f);
    EXPECT_NEAR (actual.air, expected.air, 1.0e-3f);
}

/** Our block at the start of a component state, without what follows it. */
std::string leadingBlock (const std::string& component)
{
    // Frame overhead is 9 bytes: four magic bytes, a little-endian 32-bit length at offset 4, and
    // a zero byte after the text. A length field of 100 makes a 109-byte block. A length that runs
    // past the end gives an empty string.
    if (component.size() < 9 || component.compare (0, 4, "VC2!") != 0)
        return {};

    const auto size = static_cast<size_t> (juce::ByteOrder::littleEndianInt (component.data() + 4)) + 9;
    return size <= component.size() ? component.substr (0, size) : std::string();
}

class HostedState : public ::testing::Test
{
protected:
    void SetUp() override
    {
        juce::String error;
        plugin = loadPlugin (error);
        ASSERT_NE (plugin, nullptr) << error;
        // Three declared parameters plus the bypass that the VST3 wrapper adds; a failed ASSERT
        // here stops the test before its body runs.
        ASSERT_EQ (plugin->getParameters().size(), 4) << "threshold, gain, air and the wrapper's bypass";
    }

    void TearDown() override
    {
        plugin.reset();
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
};

const std::string someValues = documentBlock (R"(<PARAMETERS><PARAM id="threshold" value="-12.5"/><PARAM id="gain" value="-6.02"/><PARAM id="air" value="33.33"/></PARAMETERS>)");

TEST_F (HostedState, ComponentStateIsTheBlockFollowedByJucesPrivateData)
{
    setComponentState (*plugin, someValues);
    expectHostedValues (*plugin, { -12.5f, -6.02f, 33.33f });

    const auto component = componentState (*plugin);
    const auto block = leadingBlock (component);
    ASSERT_FALSE (block.empty());

    // The module writes the very block that the processor compiled in here writes.
    TWFennrowAudioProcessor local;
    restore (local, someValues);
    EXPECT_EQ (block, save (local));

    const auto tail = component.substr (block.size());
    // The tail must hold more than the eight leading zero bytes plus the fifteen-character marker
    // at its end, so the two checks below look at bytes that do not overlap.
    ASSERT_GT (tail.size(), 8u + 15u);
    EXPECT_EQ (tail.substr (0, 8), std::string (8, '\0'));
    EXPECT_EQ (tail.substr (tail.size() - 15), "JUCEPrivateData");
}

TEST_F (HostedState, RoundTripsIntoAnotherInstance)
{
    setComponentState (*plugin, someValues);
    const auto saved = componentState (*plugin);

    juce::String error;
    auto other = loadPlugin (error);
    ASSERT_NE (other, nullptr) << error;

    // Its own component state, JUCE's tail included, as a host hands it back.
    setComponentState (*other, saved);
    expectHostedValues (*other, { -12.5f, -6.02f, 33.33f });
    // A second save must give back exactly the bytes that were loaded, JUCE's tail included.
    EXPECT_EQ (componentState (*other), saved);
}

TEST_F (HostedState, BlocksArriveThroughTheWrapperAsTheProcessorReadsThem)
{
    struct Case
    {
        const char* name;
        std::string block;
        Values expected;
    };

    // All cases run in order on one instance. The refused blocks expect 0, 0, 100 because they
    // leave what the second case set: nan gives threshold its default 0, gain 6 clamps to 0, and
    // air 150 clamps to 100.
    const Case cases[] {
        { "lower-case root", documentBlock (R"(<parameters><PARAM id="threshold" value="-1"/><PARAM id="gain" value="-2"/><PARAM id="air" value="3"/></parameters>)"), { -1, -2, 3 } },
        { "not-a-number and out of range", documentBlock (R"(<PARAMETERS><PARAM id="threshold" value="nan"/><PARAM id="gain" value="6"/><PARAM id="air" value="150"/></PARAMETERS>)"), { 0, 0, 100 } },
        { "refused: root PARAMS", documentBlock (R"(<PARAMS><PARAM id="threshold" value="-30"/></PARAMS>)"), { 0, 0, 100 } },
        { "refused: processing instruction in an element", documentBlock (R"(<PARAMETERS><?x?>a<PARAM id="gain" value="-30"/></PARAMETERS>)"), { 0, 0, 100 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        setComponentState (*plugin, c.block);
        expectHostedValues (*plugin, c.expected);

        // Also covers the wrapper's bypass parameter, which no block names.
        for (auto* parameter : plugin->getParameters())
            EXPECT_FALSE (std::isnan (parameter->getValue()));
    }
}
} // namespace
