/*
 * Tests that saving and restoring the processor's state keeps two things in step: the values the
 * audio thread reads and the saved XML tree. A table of framed blocks drives one parameterised
 * test. Refused blocks must leave both the values and the saved bytes untouched. Accepted blocks
 * must give the expected values, a saved tree matching the expected one, and the same result when
 * replayed into a fresh processor. Separate tests cover a new processor's framing, round trips,
 * how long a root spelling lasts, missing and not-a-number values, duplicate bindings, and which
 * parameters notify listeners on a restore.
 */
#include "StateTestHelpers.h"

#include "Parameters/Parameters.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace fennrow::test;

namespace
{
// Every start value is away from its default of 0, so a refused block that reset anything would
// show in expectValues.
constexpr Values startValues { -6.0f, -3.0f, 50.0f };

const std::string declaration { "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" };

// Writes the three bound children in threshold, gain, air order with each value as literal text,
// so cases can pass units, letters or "nan" unchanged.
std::string children (const char* threshold, const char* gain, const char* air)
{
    return std::string ("<PARAM id=\"threshold\" value=\"") + threshold + "\"/>"
         + "<PARAM id=\"gain\" value=\"" + gain + "\"/>"
         + "<PARAM id=\"air\" value=\"" + air + "\"/>";
}

// The values -12, -6 and 25 are in range and already on the 0.01 step, so many accepted cases
// expect this same tree back.
const std::string validRoot = "<PARAMETERS>" + children ("-12", "-6", "25") + "</PARAMETERS>";
const std::string validDocument = declaration + validRoot;

// JUCE writes -36 as -36.0 and snapped values with all their float digits, so
// attribute texts that are plain numbers compare as numbers; everything else
// (letters, "nan", "-12.5 dB") must come back exactly as it went in.
bool isPlainNumber (const juce::String& text)
{
    // Checks only the character set, so text such as "1-2" also counts as plain and is compared
    // through getDoubleValue.
    return text.isNotEmpty() && text.containsOnly ("+-.0123456789eE");
}

bool sameText (const juce::String& expected, const juce::String& actual)
{
    // Tolerance 1e-4 lets "-6.0100002" written by JUCE match an expected "-6.01".
    if (isPlainNumber (expected) && isPlainNumber (actual))
        return std::abs (expected.getDoubleValue() - actual.getDoubleValue()) < 1.0e-4;

    return expected == actual;
}

bool sameTree (const juce::XmlElement& expected, const juce::XmlElement& actual)
{
    // getAllSubText compares all text beneath the element at once; attributes and children are
    // then compared by position, so their order counts.
    if (expected.getTagName() != actual.getTagName()
        || expected.getNumAttributes() != actual.getNumAttributes()
        || expected.getNumChildElements() != actual.getNumChildElements()
        || expected.getAllSubText() != actual.getAllSubText())
        return false;

    // Attribute names must match exactly, while values go through sameText.
    for (auto i = 0; i < expected.getNumAttributes(); ++i)
        if (expected.getAttributeName (i) != actual.getAttributeName (i)
            || ! sameText (expected.getAttributeValue (i), actual.getAttributeValue (i)))
            return false;

    for (auto i = 0; i < expected.getNumChildElements(); ++i)
        if (! sameTree (*expected.getChildElement (i), *actual.getChildElement (i)))
            return false;

    return true;
}

::testing::AssertionResult savedTreeIs (const std::string& expectedXml, const std::string& savedBlock)
{
    // The expected tree is plain XML with no framing, while the saved one goes through
    // parseSavedBlock, so bad framing also fails the check.
    const auto expected = juce::parseXML (juce::String::fromUTF8 (expectedXml.data(), static_cast<int> (expectedXml.size())));
    const auto actual = parseSavedBlock (savedBlock);

    if (expected == nullptr)
        return ::testing::AssertionFailure() << "expected tree does not parse: " << expectedXml;

    if (actual == nullptr)
        return ::testing::AssertionFailure() << "saved block is malformed";

    // Used only to print both trees on one line each in the failure message.
    const auto oneLine = juce::XmlElement::TextFormat().singleLine().withoutHeader();

    if (sameTree (*expected, *actual))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "saved tree " << actual->toString (oneLine)
                                         << "\n    expected " << expected->toString (oneLine);
}

void expectValues (TWFennrowAudioProcessor& processor, Values expected)
{
    const auto actual = readValues (processor);
    // Compares the atomic real values that readValues returns, within 1e-4.
    EXPECT_NEAR (actual.threshold, expected.threshold, 1.0e-4f);
    EXPECT_NEAR (actual.gain, expected.gain, 1.0e-4f);
    EXPECT_NEAR (actual.air, expected.air, 1.0e-4f);
}

//==============================================================================
struct RestoreCase
{
    const char* name;
    std::string bytes;
    // When false, the block must change nothing, and expected and expectedTree are left empty.
    bool accepted;
    Values expected;        // only when accepted
    std::string expectedTree; // only when accepted
};

std::string nested (int levels)
{
    std::string text;

    // nested (2) gives "<a><a></a></a>"; the cases use 63 and 64 levels, one each side of the
    // accepted depth.
    for (auto i = 0; i < levels; ++i)
        text += "<a>";

    for (auto i = 0; i < levels; ++i)
        text += "</a>";

    return text;
}

std::string replaced (std::string text, size_t position, char c)
{
    // Overwrites one byte in place; WrongMagic uses it to lower-case the first magic character.
    text[position] = c;
    return text;
}

std::string withZeroThen (const std::string& text, const std::string& tail)
{
    // The one-character string puts a zero byte inside the text rather than ending it, so the junk
    // after it stays in the block.
    return text + std::string (1, '\0') + tail;
}

std::vector<RestoreCase> restoreCases()
{
    // The exact text length, used to build length fields that are right, cut 20 bytes short, or
    // have their top bit set.
    const auto documentLength = static_cast<juce::uint32> (validDocument.size());

    // Together, the length cases show that a length field shorter than the document, zero or huge
    // is refused. A length past the end is read up to the end or the first zero byte, and bytes
    // past an exact length are ignored.
    return {
        // Blocks that must change nothing at all.
        { "Empty", {}, false, {}, {} },
        { "EightBytes", block (validDocument).substr (0, 8), false, {}, {} },
        { "WrongMagic", replaced (block (validDocument), 0, 'v'), false, {}, {} },
        { "LengthZero", blockWithLength (0, validDocument), false, {}, {} },
        { "LengthTopBitSet", blockWithLength (0x80000000u | documentLength, validDocument), false, {}, {} },
        { "LengthAllOnes", blockWithLength (0xffffffffu, validDocument), false, {}, {} },
        { "LengthCutsDocument", blockWithLength (documentLength - 20, validDocument), false, {}, {} },
        { "NotXml", block ("threshold=-12"), false, {}, {} },
        { "DeclarationOnly", block (declaration), false, {}, {} },
        { "MismatchedTags", documentBlock ("<PARAMETERS><PARAM id=\"gain\" value=\"-5\"></PARAMETERS>"), false, {}, {} },
        { "RootParams", documentBlock ("<PARAMS>" + children ("-12", "-6", "25") + "</PARAMS>"), false, {}, {} },
        // JUCE's parser would read past the end of text that is not UTF-8.
        { "MalformedUtf8AtEnd", block (validDocument + "\xE1"), false, {}, {} },
        // ... and would loop for ever on a processing instruction followed by text.
        { "ProcessingInstructionInElement", documentBlock ("<PARAMETERS><?x?>a" + children ("-12", "-6", "25") + "</PARAMETERS>"), false, {}, {} },
        // ... or past its end on a character reference that the end cuts off,
        // and it reads an entity it does not know as XML of its own.
        { "HexReferenceCutOffByTheEnd", block (validDocument + "&#x4"), false, {}, {} },
        // Deep nesting would overflow the stack of the restoring thread.
        { "NestedTooDeep", documentBlock ("<PARAMETERS>" + children ("-12", "-6", "25") + nested (64) + "</PARAMETERS>"), false, {}, {} },
        { "UnknownEntity", documentBlock ("<PARAMETERS>" + children ("-12", "-6", "25") + "&nbsp;</PARAMETERS>"), false, {}, {} },
        { "LeadByteSwallowsQuote", documentBlock ("<PARAMETERS>" + children ("-12", "-6\xE7", "25") + "</PARAMETERS>"), false, {}, {} },
        { "MalformedUtf8InValue", documentBlock ("<PARAMETERS>" + children ("-12", "-6\x80", "25") + "</PARAMETERS>"), false, {}, {} },

        // Framing that is still read.
        { "Plain", documentBlock (validRoot), true, { -12, -6, 25 }, validRoot },
        { "NoDeclaration", block (validRoot), true, { -12, -6, 25 }, validRoot },
        { "WhitespaceBeforeDeclaration", block (" \r\n\t" + validDocument), true, { -12, -6, 25 }, validRoot },
        { "LengthBeyondEnd", blockWithLength (100000, validDocument), true, { -12, -6, 25 }, validRoot },
        { "LengthBeyondEndStopsAtZeroByte", blockWithLength (100000, withZeroThen (validDocument, "<junk")), true, { -12, -6, 25 }, validRoot },
        { "BytesAfterDocumentIgnored", blockWithLength (documentLength, validDocument + "<junk>&&"), true, { -12, -6, 25 }, validRoot },

        // The root's name compares without regard to case and is kept as written.
        { "RootLowerCase",
          documentBlock ("<parameters>" + children ("-12", "-6", "25") + "</parameters>"),
          true, { -12, -6, 25 },
          "<parameters>" + children ("-12", "-6", "25") + "</parameters>" },
        { "RootCapitalised",
          documentBlock ("<Parameters>" + children ("-12", "-6", "25") + "</Parameters>"),
          true, { -12, -6, 25 },
          "<Parameters>" + children ("-12", "-6", "25") + "</Parameters>" },

        // What binds to a parameter, and what is merely carried along.
        { "UnknownChildrenKept",
          documentBlock (R"(<PARAMETERS version="7"><PARAM id="drive" value="9"><NOTE text="x"/></PARAM>)"
                         + children ("-1", "-2", "3") + "<EXTRA/></PARAMETERS>"),
          true, { -1, -2, 3 },
          R"(<PARAMETERS version="7"><PARAM id="drive" value="9"><NOTE text="x"/></PARAM>)"
              + children ("-1", "-2", "3") + "<EXTRA/></PARAMETERS>" },
        { "ReferencesKept",
          documentBlock ("<PARAMETERS>" + children ("-12", "-6", "25") + R"(<NOTE text="a &amp; b &LT;c&gt; &quot;d&quot; &apos;e&apos; &#65;&#x42;&#X43;"/></PARAMETERS>)"),
          true, { -12, -6, 25 },
          "<PARAMETERS>" + children ("-12", "-6", "25") + R"(<NOTE text="a &amp; b &lt;c&gt; &quot;d&quot; 'e' ABC"/></PARAMETERS>)" },
        { "NestedWithinLimit",
          documentBlock ("<PARAMETERS>" + children ("-12", "-6", "25") + nested (63) + "</PARAMETERS>"),
          true, { -12, -6, 25 },
          "<PARAMETERS>" + children ("-12", "-6", "25") + nested (63) + "</PARAMETERS>" },
        { "NonAsciiTextKept",
          documentBlock ("<PARAMETERS>" + children ("-12", "-6", "25") + "<PRESET name=\"Z\xC3\xBCrich \xE2\x86\x92 \xF0\x9F\x8E\xB5\"/></PARAMETERS>"),
          true, { -12, -6, 25 },
          "<PARAMETERS>" + children ("-12", "-6", "25") + "<PRESET name=\"Z\xC3\xBCrich \xE2\x86\x92 \xF0\x9F\x8E\xB5\"/></PARAMETERS>" },
        { "IdCaseCounts",
          documentBlock (R"(<PARAMETERS><PARAM id="Threshold" value="-20"/><PARAM id="gain" value="-6"/><PARAM id="air" value="25"/></PARAMETERS>)"),
          true, { 0, -6, 25 },
          R"(<PARAMETERS><PARAM id="Threshold" value="-20"/><PARAM id="gain" value="-6"/><PARAM id="air" value="25"/><PARAM id="threshold" value="0"/></PARAMETERS>)" },
        // JUCE appends a child for the missing parameter, and binding that child
        // sets the parameter to its default.
        { "MissingAir",
          documentBlock (R"(<PARAMETERS><PARAM id="threshold" value="-12"/><PARAM id="gain" value="-6"/></PARAMETERS>)"),
          true, { -12, -6, 0 },
          R"(<PARAMETERS><PARAM id="threshold" value="-12"/><PARAM id="gain" value="-6"/><PARAM id="air" value="0"/></PARAMETERS>)" },
        { "ChildWithoutValue",
          documentBlock (R"(<PARAMETERS><PARAM id="threshold" value="-12"/><PARAM id="gain"/><PARAM id="air" value="25"/></PARAMETERS>)"),
          true, { -12, 0, 25 },
          "<PARAMETERS>" + children ("-12", "0", "25") + "</PARAMETERS>" },
        { "DuplicateIdsLaterWins",
          documentBlock (R"(<PARAMETERS><PARAM id="gain" value="-10"/>)" + children ("-12", "-20", "25") + "</PARAMETERS>"),
          true, { -12, -20, 25 },
          R"(<PARAMETERS><PARAM id="gain" value="-10"/>)" + children ("-12", "-20", "25") + "</PARAMETERS>" },
        // JUCE's parser keeps an attribute written twice; the first is the one read.
        { "RepeatedAttributesFirstWins",
          documentBlock (R"(<PARAMETERS><PARAM id="threshold" value="-12"/><PARAM id="gain" value="-10" value="-20"/><PARAM id="drive" id="air" value="5"/></PARAMETERS>)"),
          true, { -12, -10, 0 },
          R"(<PARAMETERS><PARAM id="threshold" value="-12"/><PARAM id="gain" value="-10"/><PARAM id="drive" value="5"/><PARAM id="air" value="0"/></PARAMETERS>)" },
        { "OtherElementNameBinds",
          documentBlock (R"(<PARAMETERS><PARAM id="threshold" value="-12"/><PARAM id="gain" value="-6"/><KNOB id="air" value="25"/></PARAMETERS>)"),
          true, { -12, -6, 25 },
          R"(<PARAMETERS><PARAM id="threshold" value="-12"/><PARAM id="gain" value="-6"/><KNOB id="air" value="25"/></PARAMETERS>)" },

        // Values are limited to the range and snapped to the 0.01 step; the tree
        // then holds the value the parameter took.
        { "OutOfRange",
          documentBlock ("<PARAMETERS>" + children ("-50", "6", "150") + "</PARAMETERS>"),
          true, { -36, 0, 100 },
          "<PARAMETERS>" + children ("-36", "0", "100") + "</PARAMETERS>" },
        { "OverPrecise",
          documentBlock ("<PARAMETERS>" + children ("-12.3449", "-6.0051", "33.336") + "</PARAMETERS>"),
          true, { -12.34f, -6.01f, 33.34f },
          "<PARAMETERS>" + children ("-12.34", "-6.01", "33.34") + "</PARAMETERS>" },
        { "Infinities",
          documentBlock ("<PARAMETERS>" + children ("-inf", "inf", "INF") + "</PARAMETERS>"),
          true, { -36, 0, 100 },
          "<PARAMETERS>" + children ("-36", "0", "100") + "</PARAMETERS>" },
        // Text that reads as the value the parameter then holds is not rewritten.
        { "Letters",
          documentBlock ("<PARAMETERS>" + children ("-12.5 dB", "abc", "x5") + "</PARAMETERS>"),
          true, { -12.5f, 0, 0 },
          "<PARAMETERS>" + children ("-12.5 dB", "abc", "x5") + "</PARAMETERS>" },
        // Not-a-number restores the default; a child that binds to nothing keeps its text.
        { "NotANumber",
          documentBlock ("<PARAMETERS>" + children ("nan", "-NaN", " +nAn") + R"(<PARAM id="drive" value="nan"/></PARAMETERS>)"),
          true, { 0, 0, 0 },
          "<PARAMETERS>" + children ("0", "0", "0") + R"(<PARAM id="drive" value="nan"/></PARAMETERS>)" },
    };
}

// Makes gtest print a case by its name instead of dumping its bytes.
void PrintTo (const RestoreCase& c, std::ostream* os)
{
    *os << c.name;
}

class RestoreTest : public ::testing::TestWithParam<RestoreCase>
{
};

TEST_P (RestoreTest, GivesExpectedValuesAndTree)
{
    const auto& c = GetParam();

    TWFennrowAudioProcessor processor;
    // Setting the start values before saving means before holds their tree, so a refused restore
    // can be checked against the exact bytes.
    setValues (processor, startValues);
    const auto before = save (processor);

    restore (processor, c.bytes);

    // Refusal is checked two ways: the audio-side values and the saved bytes must both be as they
    // were before the restore.
    if (! c.accepted)
    {
        expectValues (processor, startValues);
        EXPECT_EQ (save (processor), before);
        return;
    }

    expectValues (processor, c.expected);
    const auto after = save (processor);
    EXPECT_TRUE (savedTreeIs (c.expectedTree, after));

    // Whatever was accepted comes back the same in a processor that never saw it.
    TWFennrowAudioProcessor other;
    // The fresh processor has default values, so any result that depended on earlier state would
    // show here as a value or byte difference.
    restore (other, after);
    expectValues (other, c.expected);
    EXPECT_EQ (save (other), after);
}

// Case names become the test names, so each must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P (Blocks, RestoreTest, ::testing::ValuesIn (restoreCases()),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

//==============================================================================
TEST (StateSave, NewProcessorWritesFramedOneLineDocument)
{
    TWFennrowAudioProcessor processor;
    const auto bytes = save (processor);

    // The length field must equal the size minus 9, since the magic, the length field itself and
    // the trailing zero are not counted.
    ASSERT_GE (bytes.size(), 9u);
    EXPECT_EQ (bytes.substr (0, 4), std::string ("\x56\x43\x32\x21"));
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes.data() + 4), bytes.size() - 9);
    EXPECT_EQ (bytes.back(), '\0');

    // The text runs from offset 8 and stops before the trailing zero byte.
    const auto text = bytes.substr (8, bytes.size() - 9);
    EXPECT_EQ (text.find ('\n'), std::string::npos);
    EXPECT_EQ (text.find ('\0'), std::string::npos);
    // rfind with position 0 checks that the text starts with the declaration.
    EXPECT_EQ (text.rfind (declaration, 0), 0u) << text;

    // A new processor lists its children in air, gain, threshold order, each at its default of 0.
    EXPECT_TRUE (savedTreeIs ("<PARAMETERS>"
                              R"(<PARAM id="air" value="0"/><PARAM id="gain" value="0"/><PARAM id="threshold" value="0"/>)"
                              "</PARAMETERS>",
                              bytes));
}

TEST (StateSave, RoundTripsIntoAnotherProcessor)
{
    // Sets cover all defaults, both range ends, a mixed set, and values one 0.01 step inside each
    // end, such as -35.99 and 0.01.
    const std::array<Values, 4> valueSets { { { 0, 0, 0 }, { -36, -36, 100 }, { -12.5f, -6.02f, 33.33f }, { -0.01f, -35.99f, 0.01f } } };

    for (const auto& values : valueSets)
    {
        TWFennrowAudioProcessor source;
        setValues (source, values);
        const auto bytes = save (source);
        // Two saves with no change between them must match byte for byte.
        EXPECT_EQ (save (source), bytes) << "a second save without a change differs";

        TWFennrowAudioProcessor destination;
        restore (destination, bytes);

        const auto expected = readValues (source);
        const auto actual = readValues (destination);
        // Exact equality, not closeness: the bytes must carry each snapped float through
        // unchanged.
        EXPECT_TRUE (juce::exactlyEqual (actual.threshold, expected.threshold)) << actual.threshold;
        EXPECT_TRUE (juce::exactlyEqual (actual.gain, expected.gain)) << actual.gain;
        EXPECT_TRUE (juce::exactlyEqual (actual.air, expected.air)) << actual.air;
        EXPECT_EQ (save (destination), bytes);
    }
}

TEST (StateRestore, RootSpellingLastsUntilTheNextRestore)
{
    TWFennrowAudioProcessor processor;

    // Restoring keeps the root as written, so the next save uses the lower-case name.
    restore (processor, documentBlock ("<parameters>" + children ("-1", "-1", "1") + "</parameters>"));
    EXPECT_EQ (parseSavedBlock (save (processor))->getTagName(), "parameters");

    // Later blocks compare against the lower-case name, still without regard to case.
    restore (processor, documentBlock ("<PARAMETERS>" + children ("-2", "-2", "2") + "</PARAMETERS>"));
    expectValues (processor, { -2, -2, 2 });
    EXPECT_EQ (parseSavedBlock (save (processor))->getTagName(), "PARAMETERS");

    // A PARAMS root is refused, so both the values and the spelling from the previous restore
    // stay.
    restore (processor, documentBlock ("<PARAMS>" + children ("-3", "-3", "3") + "</PARAMS>"));
    expectValues (processor, { -2, -2, 2 });
    EXPECT_EQ (parseSavedBlock (save (processor))->getTagName(), "PARAMETERS");
}

// When the missing parameter already holds its written default, JUCE's appended
// child never gets a "value"; that block still restores the default later.
TEST (StateRestore, MissingChildAtDefaultIsSavedWithoutValue)
{
    TWFennrowAudioProcessor processor;
    // Air starts at its default of 0, the situation described above, so JUCE's appended air child
    // gets no value attribute.
    setValues (processor, { -6, -3, 0 });
    save (processor);

    restore (processor, documentBlock (R"(<PARAMETERS><PARAM id="threshold" value="-12"/><PARAM id="gain" value="-6"/></PARAMETERS>)"));
    expectValues (processor, { -12, -6, 0 });

    const auto bytes = save (processor);
    EXPECT_TRUE (savedTreeIs (R"(<PARAMETERS><PARAM id="threshold" value="-12"/><PARAM id="gain" value="-6"/><PARAM id="air"/></PARAMETERS>)", bytes));

    TWFennrowAudioProcessor other;
    // Air starts at 30 here, so reading 0 after the restore shows that the valueless child still
    // sets the default.
    setValues (other, { 0, 0, 30 });
    restore (other, bytes);
    expectValues (other, { -12, -6, 0 });
}

TEST (StateRestore, NotANumberNeverReachesAParameter)
{
    // Both with the parameter already at its default and away from it.
    for (const auto startAir : { 0.0f, 40.0f })
    {
        TWFennrowAudioProcessor processor;
        setValues (processor, { -6, -3, startAir });
        save (processor);

        restore (processor, documentBlock ("<PARAMETERS>" + children ("NAN", "nan", "-nan") + "</PARAMETERS>"));

        // Checks every parameter's normalised value, not only the three real values read below.
        for (auto* parameter : processor.getParameters())
            EXPECT_FALSE (std::isnan (parameter->getValue())) << parameter->getName (20);

        expectValues (processor, { 0, 0, 0 });

        // Replaying into a processor that starts elsewhere shows that the saved tree holds numbers
        // that restore the defaults.
        TWFennrowAudioProcessor other;
        setValues (other, { -1, -1, 1 });
        restore (other, save (processor));
        expectValues (other, { 0, 0, 0 });
    }
}

TEST (StateRestore, LaterDuplicateStaysBound)
{
    TWFennrowAudioProcessor processor;
    // Two gain children: the later one, -20, binds, and the first is only carried along.
    restore (processor, documentBlock (R"(<PARAMETERS><PARAM id="gain" value="-10"/>)" + children ("-12", "-20", "25") + "</PARAMETERS>"));

    setValues (processor, { -12, -30, 25 });

    // The change of gain to -30 lands in the later child, while the first still reads -10.
    EXPECT_TRUE (savedTreeIs (R"(<PARAMETERS><PARAM id="gain" value="-10"/>)" + children ("-12", "-30", "25") + "</PARAMETERS>",
                              save (processor)));
}

//==============================================================================
class ChangeCounter : public juce::AudioProcessorParameter::Listener
{
public:
    explicit ChangeCounter (TWFennrowAudioProcessor& p) : processor (p)
    {
        // Listens to every parameter, so any value change during a restore is counted by index.
        for (auto* parameter : processor.getParameters())
            parameter->addListener (this);
    }

    ~ChangeCounter() override
    {
        // Unregisters from each parameter before the counter is destroyed.
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (this);
    }

    // The index picks the slot in counts; the new value is ignored because only the number of
    // changes matters.
    void parameterValueChanged (int index, float) override { ++counts[static_cast<size_t> (index)]; }
    void parameterGestureChanged (int, bool) override {}

    std::array<int, 3> counts {};

private:
    TWFennrowAudioProcessor& processor;
};

TEST (StateRestore, NotifiesOnlyParametersWhoseValueChanges)
{
    TWFennrowAudioProcessor processor;
    setValues (processor, startValues);
    const auto unchanged = save (processor);

    // Created after setValues, so setting the start values is not counted.
    ChangeCounter counter { processor };

    // Restoring the bytes just saved changes no value, so no parameter is notified.
    restore (processor, unchanged);
    EXPECT_EQ (counter.counts, (std::array<int, 3> { 0, 0, 0 }));

    // Index order is threshold, gain, air.
    restore (processor, documentBlock ("<PARAMETERS>" + children ("-6", "-9", "50") + "</PARAMETERS>"));
    EXPECT_EQ (counter.counts, (std::array<int, 3> { 0, 1, 0 }));

    // Text that is not the exact same number but reads approximately equal is no change either.
    restore (processor, documentBlock ("<PARAMETERS>" + children ("-6.0", "-9.000000", "5e1") + "</PARAMETERS>"));
    EXPECT_EQ (counter.counts, (std::array<int, 3> { 0, 1, 0 }));
}
} // namespace
