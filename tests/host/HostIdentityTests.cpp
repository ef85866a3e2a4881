/*
 * Checks, through the hosted instance, how the plug-in presents itself to a host: its scanned
 * description, its buses and MIDI flags, its three parameters plus the wrapper's bypass, and how
 * values become text and text becomes values. The expectedParameters table drives most tests.
 * rangeOf rebuilds a row's range so a real value can be turned into the normalised number the host
 * deals in, and expectedFor picks the row for an id. gtest builds a new HostedFennrow fixture for
 * each test, so parameter changes made in one test do not reach the next.
 */
#include "HostedPlugin.h"

#include <gtest/gtest.h>

namespace
{
// One row per plug-in parameter: its JUCE id, the name the host should show, and the real-unit
// range from start to end.
struct ExpectedParameter
{
    const char* id;
    const char* name;
    float start;
    float end;
};

// Row order matters: the parameter-list test compares row i with hosted parameter i.
const ExpectedParameter expectedParameters[] {
    { "threshold", "Threshold", -36.0f, 0.0f },
    { "gain", "Gain", -36.0f, 0.0f },
    { "air", "Air", 0.0f, 100.0f },
};

// The range has a 0.01 step and a skew of 1, so convertTo0to1 is linear. For Threshold, -12.5 maps
// to (-12.5 + 36) / 36 ≈ 0.653, and for Air, 60 maps to 0.6.
juce::NormalisableRange<float> rangeOf (const ExpectedParameter& expected)
{
    return { expected.start, expected.end, 0.01f, 1.0f };
}

// Linear search by id. An id that is not in the table falls back to the first row, so such a case
// is checked against the threshold range.
const ExpectedParameter& expectedFor (const juce::String& id)
{
    for (const auto& expected : expectedParameters)
        if (id == expected.id)
            return expected;

    return expectedParameters[0];
}
} // namespace

// The first half reads the description the scan produced before any instance existed. The second
// half asks the running instance, and the two must agree, down to the uniqueId.
TEST_F (HostedFennrow, ScanDescribesOneStereoEffectFromTarnwell)
{
    const auto& description = plugin.getDescription();

    EXPECT_EQ (description.pluginFormatName, "VST3");
    EXPECT_EQ (description.name, "Fennrow");
    EXPECT_EQ (description.manufacturerName, "Tarnwell");
    EXPECT_EQ (description.version, "1.3.5");
    EXPECT_EQ (description.category, "Fx");
    EXPECT_FALSE (description.isInstrument);

    // The instance tells the same story once it is running.
    juce::PluginDescription fromInstance;
    plugin.getInstance().fillInPluginDescription (fromInstance);
    EXPECT_EQ (fromInstance.name, "Fennrow");
    EXPECT_EQ (fromInstance.manufacturerName, "Tarnwell");
    EXPECT_EQ (fromInstance.version, "1.3.5");
    EXPECT_EQ (fromInstance.category, "Fx");
    EXPECT_FALSE (fromInstance.isInstrument);
    EXPECT_EQ (fromInstance.uniqueId, description.uniqueId);
}

// The instance reports no MIDI in or out and no MIDI-effect role. It has one bus each way, two
// channels each, before any layout change.
TEST_F (HostedFennrow, InstanceHasNoMidiAndStartsStereo)
{
    auto& instance = plugin.getInstance();

    EXPECT_EQ (instance.getName(), "Fennrow");
    EXPECT_FALSE (instance.acceptsMidi());
    EXPECT_FALSE (instance.producesMidi());
    EXPECT_FALSE (instance.isMidiEffect());
    EXPECT_TRUE (instance.hasEditor());

    EXPECT_EQ (instance.getBusCount (true), 1);
    EXPECT_EQ (instance.getBusCount (false), 1);
    EXPECT_EQ (instance.getMainBusNumInputChannels(), 2);
    EXPECT_EQ (instance.getMainBusNumOutputChannels(), 2);
}

// The plug-in's three parameters come first, in table order, and the wrapper's bypass follows,
// making four in all.
TEST_F (HostedFennrow, HostSeesTheThreeParametersInOrderThenTheWrappersBypass)
{
    const auto& parameters = plugin.getInstance().getParameters();
    ASSERT_EQ (parameters.size(), 4);

    for (int i = 0; i < 3; ++i)
    {
        const auto& expected = expectedParameters[i];
        SCOPED_TRACE (expected.id);

        // Only HostedAudioProcessorParameter exposes the host-side id, so the cast must succeed
        // before the id can be checked.
        auto* parameter = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameters[i]);
        ASSERT_NE (parameter, nullptr);

        EXPECT_EQ (parameter->getParameterID(), HostedPlugin::hostedIdFor (expected.id));
        EXPECT_EQ (parameter->getName (128), expected.name);
        EXPECT_EQ (parameter->getLabel(), "");
        EXPECT_TRUE (parameter->isAutomatable());

        // Each row's default is 0 in real units. Threshold and Gain sit at the top of -36..0,
        // giving 1.0; Air sits at the bottom of 0..100, giving 0.0.
        const auto defaultValue = rangeOf (expected).convertTo0to1 (0.0f);
        EXPECT_FLOAT_EQ (parameter->getDefaultValue(), defaultValue);
        EXPECT_FLOAT_EQ (parameter->getValue(), defaultValue);
        // Zero shows as a bare "0", while the next test shows that other values carry two
        // decimals.
        EXPECT_EQ (parameter->getText (parameter->getValue(), 128), "0");
    }

    // The fourth entry must be the very object the instance returns as its bypass. It has two
    // steps and starts off, at 0.
    auto* bypass = parameters[3];
    EXPECT_EQ (bypass, plugin.getInstance().getBypassParameter());
    EXPECT_EQ (bypass->getName (128), "Bypass");
    EXPECT_EQ (bypass->getNumSteps(), 2);
    EXPECT_FLOAT_EQ (bypass->getValue(), 0.0f);

    if (auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*> (bypass))
        EXPECT_EQ (withId->getParameterID(), juce::String (0x62797073u)); // 'byps'
    else
        ADD_FAILURE() << "bypass parameter has no id";
}

// Each case turns a real value into a normalised one with the table's range, then checks the text
// the plug-in produces for it. Values show with two decimals except zero, and -18.333 rounds to
// "-18.33".
TEST_F (HostedFennrow, ValueTextsReachTheHostUnchanged)
{
    struct Case
    {
        const char* id;
        float value;
        const char* text;
    };

    const Case cases[] {
        { "threshold", -12.5f, "-12.50" },
        { "threshold", 0.0f, "0" },
        { "threshold", -36.0f, "-36.00" },
        { "threshold", -6.02f, "-6.02" },
        { "gain", -0.01f, "-0.01" },
        { "gain", -18.333f, "-18.33" },
        { "air", 0.01f, "0.01" },
        { "air", 33.33f, "33.33" },
        { "air", 100.0f, "100.00" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.value));

        auto* parameter = plugin.findParameter (c.id);
        ASSERT_NE (parameter, nullptr);

        const auto normalised = rangeOf (expectedFor (c.id)).convertTo0to1 (c.value);
        EXPECT_EQ (parameter->getText (normalised, 128), c.text);
    }
}

// The host's getValueForText turns the text into a number, which is then sent back as a value, so
// the plug-in's own parameter snaps and clamps it; heldValue reads the result out of the saved
// state.
TEST_F (HostedFennrow, TypedTextsSnapAndClampIntoRange)
{
    struct Case
    {
        const char* id;
        const char* text;
        float expected;
    };

    // "-50" clamps to -36 and "150" to 100. "1,5" reads as 1 because parsing stops at the comma,
    // "42.004" snaps to 42, "abc" gives 0 on both ranges, and "inf" and "-inf" clamp to the range
    // ends.
    const Case cases[] {
        { "threshold", "-50", -36.0f },
        { "air", "150", 100.0f },
        { "threshold", "-12.50", -12.5f },
        { "gain", "-12.5 dB", -12.5f },
        { "gain", "  -3", -3.0f },
        { "air", "1,5", 1.0f },
        { "air", "2e1", 20.0f },
        { "air", "42.004", 42.0f },
        { "threshold", "abc", 0.0f },
        { "air", "abc", 0.0f },
        { "air", "inf", 100.0f },
        { "threshold", "-inf", -36.0f },
        { "gain", "0", 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " \"" + c.text + "\"");

        auto* parameter = plugin.findParameter (c.id);
        ASSERT_NE (parameter, nullptr);

        const auto normalised = parameter->getValueForText (c.text);
        ASSERT_GE (normalised, 0.0f);
        ASSERT_LE (normalised, 1.0f);

        // What the plug-in makes of it, snapped and clamped by its own parameter.
        parameter->setValueNotifyingHost (normalised);
        // The 1e-4 tolerance allows for the float round trip through normalised values and the
        // state's stored number.
        EXPECT_NEAR (plugin.heldValue (c.id), c.expected, 1.0e-4f);
    }
}

// NaN fails both comparisons, so any NaN that got through to the normalised value would fail both
// bounds checks.
TEST_F (HostedFennrow, NotANumberNeverBecomesAParameterValue)
{
    for (const auto& expected : expectedParameters)
    {
        auto* parameter = plugin.findParameter (expected.id);
        ASSERT_NE (parameter, nullptr);

        for (const auto* text : { "nan", "-nan", "NaN dB" })
        {
            SCOPED_TRACE (juce::String (expected.id) + " \"" + text + "\"");

            const auto normalised = parameter->getValueForText (text);
            EXPECT_GE (normalised, 0.0f);
            EXPECT_LE (normalised, 1.0f);
        }
    }
}
