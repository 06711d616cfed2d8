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
        fail, the scan refuses. It may count more than the parser finds, never less.
    */
    class LimitScan
    {
    public:
        LimitScan (const char* text, size_t size, const XmlScan::Bounds& boundsToKeep)
            : position (text), end (text + size), bounds (boundsToKeep)
        {
            childrenAtLevel.reserve (static_cast<size_t> (juce::jmax (0, bounds.depth)) + 1);
            childrenAtLevel.push_back (0);
        }

        bool run()
        {
            while (position < end)
            {
                if (*position != '<')
                {
                    ++position;
                    continue;
                }

                if (! (startsWith ("<!--") ? skipPast ("<!--", "-->")
                     : startsWith ("<?") ? skipPast ("<?", "?>")
                     : startsWith ("<![CDATA[") ? skipPast ("<![CDATA[", "]]>")
                     : startsWith ("<!") ? false
                     : startsWith ("</") ? closeElement()
                     : openElement()))
                    return false;
            }

            return true;
        }

    private:
        bool startsWith (const char* marker) const noexcept
        {
            const auto length = std::strlen (marker);
            return static_cast<size_t> (end - position) >= length && std::memcmp (position, marker, length) == 0;
        }

        /** Moves past the first closing marker after the opening one, as the parser looks for it. */
        bool skipPast (const char* opening, const char* marker) noexcept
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

            return false;
        }

        bool closeElement() noexcept
        {
            if (childrenAtLevel.size() <= 1)
                return false;

            childrenAtLevel.pop_back();
            return skipPast ("</", ">");
        }

        bool openElement()
        {
            if (++elements > bounds.elements || ++childrenAtLevel.back() > bounds.children)
                return false;

            if (static_cast<int> (childrenAtLevel.size()) > bounds.depth)
                return false;

            childrenAtLevel.push_back (0);

            for (++position; position < end; ++position)
            {
                const auto c = *position;

                if (c == '"' || c == '\'')
                {
                    if (! skipQuoted (c))
                        return false;

                    --position;
                }
                else if (c == '<')
                {
                    if (! (startsWith ("<!--") ? skipPast ("<!--", "-->") : startsWith ("<?") ? skipPast ("<?", "?>") : false))
                        return false;

                    --position;
                }
                else if (c == '>')
                {
                    if (position[-1] == '/')
                        childrenAtLevel.pop_back();

                    ++position;
                    return true;
                }
            }

            return false;
        }

        /** Moves past the closing quote; false when there is none or the value is too long. */
        bool skipQuoted (char quote) noexcept
        {
            const auto* valueStart = position + 1;
            const auto* closing = static_cast<const char*> (std::memchr (valueStart, quote, static_cast<size_t> (end - valueStart)));

            if (closing == nullptr || closing - valueStart > bounds.attributeBytes)
                return false;

            position = closing + 1;
            return true;
        }

        const char* position;
        const char* const end;
        const XmlScan::Bounds bounds;
        int elements = 0;
        std::vector<int> childrenAtLevel;
    };
}

bool XmlScan::isWithinBounds (const char* utf8, size_t numBytes, const Bounds& bounds)
{
    if (utf8 == nullptr || numBytes > bounds.textBytes)
        return utf8 == nullptr && numBytes == 0;

    return LimitScan (utf8, numBytes, bounds).run();
}

size_t XmlScan::lengthWithoutTrailingZeros (const char* utf8, size_t numBytes) noexcept
{
    if (utf8 == nullptr)
        return 0;

    while (numBytes > 0 && utf8[numBytes - 1] == 0)
        --numBytes;

    return numBytes;
}

std::unique_ptr<juce::XmlElement> XmlScan::parse (const char* utf8, size_t numBytes, const Bounds& bounds)
{
    const auto size = lengthWithoutTrailingZeros (utf8, numBytes);

    if (size == 0 || ! isReadableUtf8 (utf8, size) || ! isWithinBounds (utf8, size, bounds))
        return {};

    return juce::parseXML (juce::String::fromUTF8 (utf8, static_cast<int> (size)));
}

} // namespace vantor
