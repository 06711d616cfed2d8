#include "vantor_XmlScan.h"

#include "vantor_TextHelpers.h"

#include <cstring>
#include <vector>

namespace vantor
{

namespace
{
    /** Walks raw XML bytes the way JUCE's XML parser reads markup, counting what the bounds limit.
        Where the parser would skip something the scan skips it too (comments and processing
        instructions, also between attributes, quoted values, character data); where the parser would
        fail or never return (a processing instruction inside an element), the scan refuses, and
        says why and where. It may count more than the parser finds, never less.
    */
    class LimitScan
    {
    public:
        LimitScan (const char* text, size_t size, const XmlScan::Bounds& boundsToKeep)
            : start (text), position (text), end (text + size), bounds (boundsToKeep)
        {
            childrenAtLevel.reserve (static_cast<size_t> (juce::jmax (0, bounds.depth)) + 1);
            childrenAtLevel.push_back (0);
        }

        /** Empty when the text keeps the bounds, else the first reason it does not. */
        juce::String run()
        {
            while (position < end)
            {
                if (*position != '<')
                {
                    ++position;
                    continue;
                }

                if (! (startsWith ("<!--") ? skipPast ("<!--", "-->", "a comment")
                     : startsWith ("<?") ? skipInstruction()
                     : startsWith ("<![CDATA[") ? skipPast ("<![CDATA[", "]]>", "a CDATA section")
                     : startsWith ("<!") ? refuse ("a document type declaration")
                     : startsWith ("</") ? closeElement()
                     : openElement()))
                    return refusal;
            }

            return {};
        }

    private:
        /** Keeps the reason; false, so that a failing step can return it. */
        bool refuse (const juce::String& reason)
        {
            refusal = reason;
            return false;
        }

        juce::String atByte() const     { return " at byte " + groupedNumber (static_cast<size_t> (position - start)); }

        /** The element's name as the reasons show it: its own when that is readable, else a stand-in. */
        static juce::String nameOf (const std::pair<const char*, size_t>& name)
        {
            if (name.second == 0 || name.second > 64 || ! isReadableUtf8 (name.first, name.second))
                return "an element";

            return juce::String::fromUTF8 (name.first, static_cast<int> (name.second));
        }

        bool startsWith (const char* marker) const noexcept
        {
            const auto length = std::strlen (marker);
            return static_cast<size_t> (end - position) >= length && std::memcmp (position, marker, length) == 0;
        }

        /** Moves past the first closing marker after the opening one, as the parser looks for it. */
        bool skipPast (const char* opening, const char* marker, const char* what)
        {
            const auto length = std::strlen (marker);

            for (auto* p = position + std::strlen (opening); static_cast<size_t> (end - p) >= length; ++p)
            {
                if (std::memcmp (p, marker, length) == 0)
                {
                    position = p + length;
                    return true;
                }
            }

            return refuse (juce::String (what) + " never closed" + atByte());
        }

        /** Moves past a processing instruction outside the root element. Inside an element JUCE's
            parser never returns from one that character data follows: it skips the instruction
            while looking for the next markup, goes back to read the character data from before
            it, stops at its '<' and starts again.
        */
        bool skipInstruction()
        {
            if (childrenAtLevel.size() > 1)
                return refuse ("a processing instruction inside an element" + atByte());

            return skipPast ("<?", "?>", "a processing instruction");
        }

        bool closeElement()
        {
            if (childrenAtLevel.size() <= 1)
                return refuse ("a close tag with no element open" + atByte());

            childrenAtLevel.pop_back();
            names.pop_back();
            return skipPast ("</", ">", "a close tag");
        }

        bool openElement()
        {
            const auto* nameStart = position + 1;
            auto* nameEnd = nameStart;

            while (nameEnd < end && ! juce::CharacterFunctions::isWhitespace (*nameEnd) && *nameEnd != '/' && *nameEnd != '>')
                ++nameEnd;

            const std::pair<const char*, size_t> name { nameStart, static_cast<size_t> (nameEnd - nameStart) };
            const auto depth = static_cast<int> (childrenAtLevel.size());

            if (++elements > bounds.elements)
                return refuse (XmlScan::elementsRefusal (elements, bounds.elements));

            if (++childrenAtLevel.back() > bounds.children)
                return refuse (XmlScan::childrenRefusal (childrenAtLevel.back(), names.empty() ? "the document" : nameOf (names.back()),
                                                         depth - 1, bounds.children));

            if (depth > bounds.depth)
                return refuse (XmlScan::depthRefusal (nameOf (name), depth, bounds.depth));

            childrenAtLevel.push_back (0);
            names.push_back (name);
            int attributes = 0;

            for (++position; position < end; ++position)
            {
                const auto c = *position;

                if (c == '"' || c == '\'')
                {
                    // Each value is one attribute: a tag holds at least as many values as the parser finds.
                    if (++attributes > bounds.attributes)
                        return refuse (groupedNumber (static_cast<size_t> (attributes)) + " attributes in " + nameOf (name)
                                       + ", at most " + groupedNumber (static_cast<size_t> (bounds.attributes)));

                    if (! skipQuoted (c, name))
                        return false;

                    --position;
                }
                else if (c == '<')
                {
                    if (! (startsWith ("<!--") ? skipPast ("<!--", "-->", "a comment")
                         : startsWith ("<?") ? skipPast ("<?", "?>", "a processing instruction")
                         : refuse ("a '<' inside the tag of " + nameOf (name) + atByte())))
                        return false;

                    --position;
                }
                else if (c == '>')
                {
                    if (position[-1] == '/')
                    {
                        childrenAtLevel.pop_back();
                        names.pop_back();
                    }

                    ++position;
                    return true;
                }
            }

            return refuse ("the tag of " + nameOf (name) + " never closed" + atByte());
        }

        /** Moves past the closing quote; false when there is none or the value is too long. */
        bool skipQuoted (char quote, const std::pair<const char*, size_t>& element)
        {
            const auto* valueStart = position + 1;
            const auto* closing = static_cast<const char*> (std::memchr (valueStart, quote, static_cast<size_t> (end - valueStart)));

            if (closing == nullptr)
                return refuse ("a quoted value in " + nameOf (element) + " never closed" + atByte());

            if (closing - valueStart > bounds.attributeBytes)
                return refuse ("a value of " + groupedNumber (static_cast<size_t> (closing - valueStart)) + " bytes in "
                               + nameOf (element) + ", at most " + groupedNumber (static_cast<size_t> (bounds.attributeBytes)));

            position = closing + 1;
            return true;
        }

        const char* const start;
        const char* position;
        const char* const end;
        const XmlScan::Bounds bounds;
        int elements = 0;
        std::vector<int> childrenAtLevel;
        std::vector<std::pair<const char*, size_t>> names;
        juce::String refusal;
    };
}

juce::String XmlScan::depthRefusal (const juce::String& element, int depth, int bound)
{
    return element + " at depth " + juce::String (depth) + ", at most " + juce::String (bound);
}

juce::String XmlScan::elementsRefusal (int count, int bound)
{
    return "element " + groupedNumber (static_cast<size_t> (count)) + " of at most " + groupedNumber (static_cast<size_t> (bound));
}

juce::String XmlScan::childrenRefusal (int count, const juce::String& parent, int parentDepth, int bound)
{
    return groupedNumber (static_cast<size_t> (count)) + " children under " + parent
           + (parentDepth > 0 ? " at depth " + juce::String (parentDepth) : juce::String())
           + ", at most " + groupedNumber (static_cast<size_t> (bound));
}

juce::String XmlScan::findRefusal (const char* utf8, size_t numBytes, const Bounds& bounds)
{
    if (utf8 == nullptr)
        return numBytes == 0 ? juce::String() : juce::String ("no text");

    if (numBytes > bounds.textBytes)
        return "a text of " + groupedNumber (numBytes) + " bytes, at most " + groupedNumber (bounds.textBytes);

    return LimitScan (utf8, numBytes, bounds).run();
}

bool XmlScan::isWithinBounds (const char* utf8, size_t numBytes, const Bounds& bounds)
{
    return findRefusal (utf8, numBytes, bounds).isEmpty();
}

size_t XmlScan::lengthWithoutTrailingZeros (const char* utf8, size_t numBytes) noexcept
{
    if (utf8 == nullptr)
        return 0;

    while (numBytes > 0 && utf8[numBytes - 1] == 0)
        --numBytes;

    return numBytes;
}

XmlScan::Reading XmlScan::read (const char* utf8, size_t numBytes, const Bounds& bounds)
{
    const auto size = lengthWithoutTrailingZeros (utf8, numBytes);

    if (size == 0)
        return { {}, "an empty text" };

    if (! isReadableUtf8 (utf8, size))
        return { {}, "text that is not readable UTF-8" };

    if (auto refusal = findRefusal (utf8, size, bounds); refusal.isNotEmpty())
        return { {}, refusal };

    juce::XmlDocument document (juce::String::fromUTF8 (utf8, static_cast<int> (size)));
    auto xml = document.getDocumentElement();

    // JUCE's parser names no error for a text of blanks alone (or a byte order mark and blanks).
    if (xml == nullptr)
        return { {}, "XML that does not parse: " + (document.getLastParseError().isNotEmpty() ? document.getLastParseError()
                                                                                               : juce::String ("no element in it")) };

    return { std::move (xml), {} };
}

std::unique_ptr<juce::XmlElement> XmlScan::parse (const char* utf8, size_t numBytes, const Bounds& bounds)
{
    return read (utf8, numBytes, bounds).xml;
}

} // namespace vantor
