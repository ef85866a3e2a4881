#include "StateBlockChecks.h"

#include <cmath>

namespace
{
// UTF-8 up to the first zero byte, each lead byte followed within the text by
// as many continuation bytes (10xxxxxx) as it announces. JUCE's own check
// lets a lead byte swallow any bytes at all, a closing '>' or the end included.
bool isWellFormedUtf8 (const char* text, int size)
{
    for (auto i = 0; i < size;)
    {
        const auto lead = static_cast<juce::uint8> (text[i]);

        if (lead == 0)
            return true;

        const auto continuationBytes = lead < 0x80 ? 0 : lead < 0xc2 ? -1 : lead < 0xe0 ? 1 : lead < 0xf0 ? 2 : lead < 0xf5 ? 3 : -1;

        if (continuationBytes < 0 || i + continuationBytes >= size)
            return false;

        for (auto k = 1; k <= continuationBytes; ++k)
            if ((static_cast<juce::uint8> (text[i + k]) & 0xc0) != 0x80)
                return false;

        i += continuationBytes + 1;
    }

    return true;
}

// Whether the '&' at text[at] starts one of XML's predefined entities or a
// character reference ("&#65;", "&#x41;"), ended by its ';' within the text.
bool startsKnownReference (const char* text, int size, int at)
{
    const auto followedBy = [&] (const char* name)
    {
        for (auto k = 0; name[k] != 0; ++k)
        {
            const auto i = at + 1 + k;

            if (i >= size || (text[i] >= 'A' && text[i] <= 'Z' ? text[i] - 'A' + 'a' : text[i]) != name[k])
                return false;
        }

        return true;
    };

    // Matched without regard to case, as the parser does.
    for (auto* name : { "amp;", "quot;", "apos;", "lt;", "gt;" })
        if (followedBy (name))
            return true;

    auto i = at + 1;

    if (i >= size || text[i] != '#')
        return false;

    const auto hexadecimal = ++i < size && (text[i] == 'x' || text[i] == 'X');

    if (hexadecimal)
        ++i;

    const auto firstDigit = i;

    while (i < size && (hexadecimal ? juce::CharacterFunctions::getHexDigitValue (static_cast<juce::juce_wchar> (text[i])) >= 0
                                    : juce::CharacterFunctions::isDigit (text[i])))
        ++i;

    return i > firstDigit && i < size && text[i] == ';';
}

// How deep the elements of an XML text nest: opening tags not closed by "/>",
// less closing tags; comments, CDATA sections and declarations count nothing.
int nestingDepth (const char* text, int size)
{
    const auto startsWith = [&] (int at, const char* prefix)
    {
        for (auto k = 0; prefix[k] != 0; ++k)
            if (at + k >= size || text[at + k] != prefix[k])
                return false;

        return true;
    };

    const auto skipPast = [&] (int from, const char* end)
    {
        auto endLength = 0;

        while (end[endLength] != 0)
            ++endLength;

        for (auto i = from; i < size; ++i)
            if (startsWith (i, end))
                return i + endLength;

        return size;
    };

    auto depth = 0;
    auto deepest = 0;

    for (auto i = 0; i < size;)
    {
        if (text[i] != '<')
        {
            ++i;
        }
        else if (startsWith (i, "<!--"))
        {
            i = skipPast (i + 4, "-->");
        }
        else if (startsWith (i, "<![CDATA["))
        {
            i = skipPast (i + 9, "]]>");
        }
        else if (startsWith (i, "<!") || startsWith (i, "<?"))
        {
            i = skipPast (i + 2, ">");
        }
        else if (startsWith (i, "</"))
        {
            --depth;
            i = skipPast (i + 2, ">");
        }
        else
        {
            // An opening tag: its attribute values may hold '>' or "/>".
            auto quote = '\0';
            auto end = i + 1;

            for (; end < size; ++end)
            {
                if (quote != 0)
                    quote = text[end] == quote ? '\0' : quote;
                else if (text[end] == '"' || text[end] == '\'')
                    quote = text[end];
                else if (text[end] == '>')
                    break;
            }

            if (end >= size || text[end - 1] != '/')
                deepest = juce::jmax (deepest, ++depth);

            i = end + 1;
        }
    }

    return deepest;
}

// JUCE's XML parser keeps an attribute written twice, and the tree then reads
// the first while a save writes the last: a parameter could come back from its
// own saved state with another value. Only the first is kept.
void removeRepeatedProperties (juce::ValueTree& tree)
{
    juce::NamedValueSet firstOfEach;

    for (auto i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto name = tree.getPropertyName (i);

        if (! firstOfEach.contains (name))
            firstOfEach.set (name, tree[name]);
    }

    if (firstOfEach.size() == tree.getNumProperties())
        return;

    tree.removeAllProperties (nullptr);

    for (const auto& property : firstOfEach)
        tree.setProperty (property.name, property.value, nullptr);
}
} // namespace

// JUCE's XML parser misbehaves on some text that its writer never produces, so
// a block holding such text is refused before the parser sees it:
// - bytes that are not UTF-8: a lead byte that swallows the end of the text
//   sends the parser reading past it;
// - a processing instruction after the XML declaration: followed by text
//   inside an element, it sends the parser round an endless loop;
// - an '&' that starts no predefined entity or character reference: the
//   parser reads "&...;" it does not know as XML of its own, and a character
//   reference cut off by the end of that (or of the whole text) makes it step
//   over the end;
// - elements nested deeper than any state needs: the parser and the value
//   tree go one call deeper for each level, and about two thousand levels (a
//   block of some 14 kB) overflow a thread stack of 512 kB.
bool holdsTextTheParserMishandles (const void* data, int sizeInBytes)
{
    if (sizeInBytes <= 8)
        return false;

    const auto length = static_cast<int> (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));

    if (length <= 0)
        return false;

    const auto* text = static_cast<const char*> (data) + 8;
    auto size = juce::jmin (sizeInBytes - 8, length);

    if (! isWellFormedUtf8 (text, size))
        return true;

    // The parser's text ends at the first zero byte.
    for (auto i = 0; i < size; ++i)
    {
        if (text[i] == 0)
        {
            size = i;
            break;
        }
    }

    auto declaration = 0;

    while (declaration < size && juce::CharacterFunctions::isWhitespace (text[declaration]))
        ++declaration;

    for (auto i = 0; i < size; ++i)
    {
        if (text[i] == '<' && i + 1 < size && text[i + 1] == '?' && i != declaration)
            return true;

        if (text[i] == '&' && ! startsKnownReference (text, size, i))
            return true;
    }

    constexpr auto maximumDepth = 64;
    return nestingDepth (text, size) > maximumDepth;
}

// Makes a tree read from a state block safe to hand to the parameters.
void cleanUpRestoredState (juce::ValueTree& state, const juce::AudioProcessorValueTreeState& parameters)
{
    const juce::Identifier idKey { "id" };
    const juce::Identifier valueKey { "value" };

    for (auto child : state)
    {
        removeRepeatedProperties (child);

        // JUCE reads "nan" (in any case, with or without a sign) as a number,
        // and the parameters' snapping and clamping let it through. Without its
        // "value" such a child restores the parameter's default instead.
        if (parameters.getParameter (child[idKey].toString()) != nullptr
            && std::isnan (static_cast<double> (child[valueKey])))
            child.removeProperty (valueKey, nullptr);
    }
}
