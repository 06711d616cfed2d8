/*
 * Turns layout bytes into XML only when they keep to fixed bounds, and measures value trees
 * against the same bounds. parse() checks the byte count and the encoding, then scans the raw
 * bytes, and only then builds a tree, so excessive nesting or element counts are refused before
 * the parser allocates for them. The parsed tree is then stripped of text and measured again,
 * together with the property paths it names. A refusal at any stage gives a null result.
 */
#include "vantor_LayoutText.h"

#include "vantor_Identifiers.h"
#include "vantor_MagicGUIState.h"

#include <cstring>
#include <vector>

namespace vantor
{

namespace
{
    /** Walks raw layout bytes the way JUCE's XML parser reads markup, counting what the bounds limit.
        Where the parser would skip something the scan skips it too (comments and processing
        instructions, also between attributes, quoted values, character data); where the parser would
        fail, the scan refuses. It may count more than the parser finds, never less.
    */
    class LimitScan
    {
    public:
        LimitScan (const char* text, size_t size) noexcept
            : position (text), end (text + size)
        {
            // openElement() adds an entry only while at most maxDepth are present, so maxDepth + 1
            // entries are the most there can be and no later push_back reallocates.
            childrenAtLevel.reserve (LayoutText::maxDepth + 1);
            // The bottom entry stands for the document itself and counts the top-level elements.
            childrenAtLevel.push_back (0);
        }

        bool run() noexcept
        {
            // Each turn steps over one byte of character data or one whole piece of markup.
            // Elements still open at the end do not fail the scan: it checks bounds, not that the
            // tags match.
            while (position < end)
            {
                if (*position != '<')
                {
                    ++position;
                    continue;
                }

                // The order of the tests matters. Comments and CDATA also begin with "<!", so they
                // must be tried before the plain "<!", which refuses other declarations such as a
                // DOCTYPE. Whatever is left after "</" counts as a start tag.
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
            // The length is compared first, so memcmp never reads past the end of the bytes.
            return static_cast<size_t> (end - position) >= length && std::memcmp (position, marker, length) == 0;
        }

        /** Moves past the first closing marker after the opening one, as the parser looks for it. */
        bool skipPast (const char* opening, const char* marker) noexcept
        {
            const auto length = std::strlen (marker);

            // The search starts behind the whole opening marker, so the dashes of "<!-->" do not
            // serve as its closing too. The caller must have matched the opening marker already:
            // otherwise p could lie beyond end and the cast difference would turn into a huge
            // size.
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
            // A closing tag with no open element is refused. Popping the document's own entry
            // would leave openElement() calling back() on an empty vector.
            if (childrenAtLevel.size() <= 1)
                return false;

            childrenAtLevel.pop_back();
            return skipPast ("</", ">");
        }

        bool openElement() noexcept
        {
            // The new element is counted in its parent's entry, which is still the last one
            // because its own is pushed further down.
            if (++elements > LayoutText::maxElements || ++childrenAtLevel.back() > LayoutText::maxChildren)
                return false;

            // Before the push, the number of entries equals the new element's level: 1 for the
            // root, 2 for its child. That is the numbering elementIsWithinLimits() uses.
            if (static_cast<int> (childrenAtLevel.size()) > LayoutText::maxDepth)
                return false;

            childrenAtLevel.push_back (0);

            for (++position; position < end; ++position)
            {
                const auto c = *position;

                if (c == '"' || c == '\'')
                {
                    if (! skipQuoted (c))
                        return false;

                    // skipQuoted() stops one past the closing quote; stepping back lets the loop's
                    // increment land on that byte instead of jumping over it. A '>' inside a
                    // quoted value therefore never ends the tag.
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
                    // The '<' comes before this byte, so looking one back stays inside the text.
                    // For "<a/>" the entry just pushed goes again, since no closing tag will
                    // follow.
                    if (position[-1] == '/')
                        childrenAtLevel.pop_back();

                    ++position;
                    return true;
                }
            }

            // The bytes ran out before the tag's '>'.
            return false;
        }

        /** Moves past the closing quote; false when there is none or the value is too long. */
        bool skipQuoted (char quote) noexcept
        {
            const auto* valueStart = position + 1;
            const auto* closing = static_cast<const char*> (std::memchr (valueStart, quote, static_cast<size_t> (end - valueStart)));

            // The bound applies to the raw bytes between the quotes, before entities are expanded:
            // "&amp;" counts as five.
            if (closing == nullptr || closing - valueStart > LayoutText::maxAttributeBytes)
                return false;

            position = closing + 1;
            return true;
        }

        const char* position;
        const char* const end;
        int elements = 0;
        // One child count for each open element, above the document's entry at the bottom.
        std::vector<int> childrenAtLevel;
    };

    /** Drops the text between elements at every level: a value tree has nothing to hold it. */
    void removeTextElements (juce::XmlElement& element)
    {
        element.deleteAllTextElements();

        for (auto* child : element.getChildIterator())
            removeTextElements (*child);
    }

    /** Measures a parsed tree and checks the property paths it names. */
    bool elementIsWithinLimits (const juce::XmlElement& element, int level, int& elements)
    {
        // The level is tested before going deeper, so the recursion ends one level past maxDepth
        // at the latest. The elements counter is shared by the whole walk, not kept per branch.
        if (level > LayoutText::maxDepth || ++elements > LayoutText::maxElements
            || element.getNumChildElements() > LayoutText::maxChildren)
            return false;

        // A missing attribute reads as an empty string, which has 0 parts and passes.
        for (const auto* name : { &IDs::sliderValue, &IDs::visibility, &IDs::active })
            if (LayoutText::countPropertyPathParts (element.getStringAttribute (*name)) > LayoutText::maxPropertyPathParts)
                return false;

        for (const auto* child : element.getChildIterator())
            if (! elementIsWithinLimits (*child, level + 1, elements))
                return false;

        return true;
    }

    // A root with two leaf children, started at level 1, gives depth 2, widestNode 2 and nodes 3.
    void measureInto (const juce::ValueTree& tree, int level, LayoutText::Extent& extent)
    {
        extent.depth = juce::jmax (extent.depth, level);
        extent.widestNode = juce::jmax (extent.widestNode, tree.getNumChildren());
        ++extent.nodes;

        for (const auto& child : tree)
            measureInto (child, level + 1, extent);
    }
}

bool LayoutText::Extent::isWithinLimits() const noexcept
{
    return depth <= maxDepth && nodes <= maxElements && widestNode <= maxChildren;
}

std::unique_ptr<juce::XmlElement> LayoutText::parse (const char* utf8, size_t numBytes)
{
    if (numBytes > static_cast<size_t> (maxTextBytes)
        || ! MagicGUIState::isReadableUtf8 (utf8, numBytes)
        || ! scanIsWithinLimits (utf8, numBytes))
        return {};

    auto xml = juce::parseXML (juce::String::fromUTF8 (utf8, static_cast<int> (numBytes)));

    if (xml == nullptr)
        return {};

    // This has to come before the measuring, because JUCE keeps text as child elements and
    // getNumChildElements() would count it.
    removeTextElements (*xml);

    int elements = 0;

    if (! elementIsWithinLimits (*xml, 1, elements))
        return {};

    return xml;
}

bool LayoutText::scanIsWithinLimits (const char* utf8, size_t numBytes) noexcept
{
    // A null pointer passes only as an empty text of 0 bytes; a null pointer with a size, or too
    // many bytes, is refused.
    if (utf8 == nullptr || numBytes > static_cast<size_t> (maxTextBytes))
        return utf8 == nullptr && numBytes == 0;

    return LimitScan (utf8, numBytes).run();
}

LayoutText::Extent LayoutText::measure (const juce::ValueTree& tree)
{
    Extent extent;

    // An invalid tree leaves the extent as constructed, while a valid node without children counts
    // as one node.
    if (tree.isValid())
        measureInto (tree, 1, extent);

    return extent;
}

int LayoutText::countPropertyPathParts (const juce::String& path)
{
    // Empty and blank parts do not count: "a:b::c" splits into four tokens and gives 3. No quote
    // characters are passed, so a colon within quotes splits as well.
    auto parts = juce::StringArray::fromTokens (path, ":", {});
    parts.removeEmptyStrings (true);
    return parts.size();
}

} // namespace vantor
