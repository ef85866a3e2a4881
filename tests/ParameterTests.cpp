/*
 * Checks the three float parameters: their order, IDs, ranges, 0.01 step and defaults. It then
 * tests the free functions that turn values into text and text into values, and the full path from
 * typed text through getValueForText to a stored value that is snapped and clamped.
 */
#include "TestHelpers.h"

#include <cmath>

using namespace testing_helpers;

TEST (Parameters, LayoutHoldsThreeParametersInOrder)
{
    TWFennrowAudioProcessor processor;
    const auto& parameters = processor.getParameters();
    // ASSERT stops the test here, because the loop below indexes three entries.
    ASSERT_EQ (parameters.size(), 3);

    struct Expected { const char* id; const char* name; float start, end, normalisedDefault; };
    // A normalised default of 1 on a range from -36 to 0, or of 0 on a range from 0 to 100, both
    // mean a plain value of 0. That is why get() and the text are checked against 0 for all three.
    const Expected expected[] = { { "threshold", "Threshold", -36.0f, 0.0f, 1.0f },
                                  { "gain", "Gain", -36.0f, 0.0f, 1.0f },
                                  { "air", "Air", 0.0f, 100.0f, 0.0f } };

    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (expected[i].id);
        auto* p = dynamic_cast<juce::AudioParameterFloat*> (parameters[i]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getParameterID(), expected[i].id);
        EXPECT_EQ (p->getName (64), expected[i].name);
        EXPECT_EQ (p->getVersionHint(), 1);
        EXPECT_EQ (p->range.start, expected[i].start);
        EXPECT_EQ (p->range.end, expected[i].end);
        EXPECT_EQ (p->range.interval, 0.01f);
        EXPECT_EQ (p->range.skew, 1.0f);
        EXPECT_EQ (static_cast<juce::AudioProcessorParameter*> (p)->getDefaultValue(), expected[i].normalisedDefault);
        EXPECT_EQ (p->get(), 0.0f);
        EXPECT_EQ (p->getCurrentValueAsText(), "0");
        EXPECT_TRUE (p->getLabel().isEmpty());
        EXPECT_EQ (p->getCategory(), juce::AudioProcessorParameter::genericParameter);
        EXPECT_TRUE (p->isAutomatable());
        EXPECT_FALSE (p->isMetaParameter());
        EXPECT_EQ (processor.apvts.getParameter (expected[i].id), p);
    }
}

TEST (Parameters, FormatsValuesAsText)
{
    // Any magnitude below 0.01 prints as a bare "0"; the nextafter case shows the cut is exactly
    // at 0.01. Anything larger gets two decimals. The float -0.015 is slightly smaller in
    // magnitude than -0.015, so it rounds to "-0.01".
    const std::pair<float, const char*> cases[] = {
        { 0.0f, "0" }, { -0.0f, "0" }, { 0.005f, "0" }, { -0.004f, "0" }, { 0.0099f, "0" },
        { std::nextafter (0.01f, 0.0f), "0" }, { 0.01f, "0.01" }, { -0.01f, "-0.01" }, { -0.015f, "-0.01" },
        { 0.1f, "0.10" }, { -1.0f, "-1.00" }, { -6.02f, "-6.02" }, { -12.5f, "-12.50" },
        { -18.333f, "-18.33" }, { -36.0f, "-36.00" }, { 33.33f, "33.33" }, { 100.0f, "100.00" },
    };

    for (const auto& [value, text] : cases)
        for (const auto length : { 0, 2, 128 })
            EXPECT_EQ (formatParameterValue (value, length), text) << value << " with length " << length;
}

TEST (Parameters, NoGridValueReadsAsSignedZeroWithDecimals)
{
    TWFennrowAudioProcessor processor;

    for (auto* p : processor.getParameters())
    {
        auto& ranged = *dynamic_cast<juce::AudioParameterFloat*> (p);
        // The number of grid steps over the range: 3600 for threshold and gain, and 10000 for air.
        const auto steps = juce::roundToInt ((ranged.range.end - ranged.range.start) / 0.01f);

        for (int i = 0; i <= steps; ++i)
        {
            const auto text = p->getText (ranged.convertTo0to1 (ranged.range.start + 0.01f * static_cast<float> (i)), 0);
            ASSERT_NE (text, "0.00");
            ASSERT_NE (text, "-0.00");
            // The longest grid texts are "-36.00" and "100.00", which are six characters.
            ASSERT_LE (text.length(), 6);
        }
    }
}

TEST (Parameters, ParsesText)
{
    const auto inf = std::numeric_limits<float>::infinity();
    // Parsing skips leading spaces and ignores text after the number, so a comma ends the number
    // ("1,5" gives 1). Exponents are accepted. Values outside the range and infinities are
    // returned as they are, because clamping happens later in the parameter.
    const std::pair<const char*, float> cases[] = {
        { "0", 0.0f }, { "0.00", 0.0f }, { "0.0", 0.0f }, { "-12.50", -12.5f }, { "-12.5 dB", -12.5f },
        { "   -3", -3.0f }, { "1,5", 1.0f }, { "2e1", 20.0f }, { "42.004", 42.004f }, { "-50", -50.0f },
        { "150", 150.0f }, { "inf", inf }, { "-inf", -inf }, { "abc", 0.0f }, { "dB", 0.0f }, { "", 0.0f },
        // Not-a-number never reaches a parameter: it reads like text without a number.
        { "nan", 0.0f }, { "-NaN", 0.0f }, { "+nAn", 0.0f },
    };

    for (const auto& [text, value] : cases)
        EXPECT_EQ (parseParameterText (text), value) << '"' << text << '"';
}

TEST (Parameters, TypedTextSetsSnappedAndClampedValue)
{
    TWFennrowAudioProcessor processor;

    struct Case { const char* id; const char* text; float value; };
    // These cases go through the parameter itself, so values are clamped to the range and snapped
    // to 0.01. For example, "42.004" gives 42, "150" on air gives 100, "-inf" on threshold gives
    // -36, and "1,5" on threshold parses to 1 and is clamped to 0.
    const Case cases[] = {
        { "threshold", "-50", -36.0f }, { "threshold", "-12.5 dB", -12.5f }, { "threshold", "1,5", 0.0f },
        { "threshold", "-inf", -36.0f }, { "threshold", "nan", 0.0f }, { "gain", "-6.02", -6.02f },
        { "gain", "inf", 0.0f }, { "air", "150", 100.0f }, { "air", "42.004", 42.0f }, { "air", "2e1", 20.0f },
        { "air", "inf", 100.0f }, { "air", "abc", 0.0f }, { "air", "NAN", 0.0f },
    };

    for (const auto& c : cases)
    {
        auto& p = parameter (processor, c.id);
        const auto normalised = static_cast<juce::AudioProcessorParameter&> (p).getValueForText (c.text);
        // The normalised value must never be NaN, because a NaN passed to setValueNotifyingHost
        // would reach the host and the audio thread.
        ASSERT_FALSE (std::isnan (normalised)) << c.id << " " << c.text;
        p.setValueNotifyingHost (normalised);
        EXPECT_NEAR (p.get(), c.value, 1.0e-4f) << c.id << " " << c.text;
        // The stored value must read back as the same text the formatter gives for the expected
        // value.
        EXPECT_EQ (p.getCurrentValueAsText(), formatParameterValue (c.value, 0)) << c.id << " " << c.text;
    }
}
