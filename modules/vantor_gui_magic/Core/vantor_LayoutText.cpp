/*
 * Layout text passes two gates here: a scan of the raw bytes, then, once parsed, a walk over the
 * element tree that counts again and also checks property paths. The read method runs both in that
 * order, removing text elements in between, and parse is the same path with the reason dropped. A
 * value tree is measured by its own recursive walk into an Extent, which can be held against the
 * same depth, element and children limits.
 */
#include "vantor_LayoutText.h"

#include "vantor_Identifiers.h"
#include "vantor_TextHelpers.h"
#include "vantor_XmlScan.h"
#include "vantor_XmlTreeText.h"

namespace vantor
{

namespace
{
    /** The layout bounds as the scan before the parser reads them. */
    constexpr XmlScan::Bounds scanBounds { LayoutText::maxDepth, LayoutText::maxElements, LayoutText::maxChildren,
                                           LayoutText::maxAttributeBytes, static_cast<size_t> (LayoutText::maxTextBytes),
                                           LayoutText::maxAttributes };

    /** Drops the text between elements at every level: a value tree has nothing to hold it. */
    void removeTextElements (juce::XmlElement& element)
    {
        element.deleteAllTextElements();

        // Recurses once per nesting level; read gets here only after the scan has bounded the
        // depth.
        for (auto* child : element.getChildIterator())
            removeTextElements (*child);
    }

    /** Measures a parsed tree and checks the property paths it names: empty when it keeps the
        bounds, else the first reason it does not.
    */
    juce::String findRefusal (const juce::XmlElement& element, int level, int& elements)
    {
        // A name as long as the text allows would make the reason as long: it shows the start.
        const auto name = [&element] { return element.getTagName().substring (0, 64); };

        if (level > LayoutText::maxDepth)
            return XmlScan::depthRefusal (name(), level, LayoutText::maxDepth);

        // The count runs across the whole tree, root included, and the walk stops at the first
        // element too many, so the refusal reports 8193 even for a larger tree.
        if (++elements > LayoutText::maxElements)
            return XmlScan::elementsRefusal (elements, LayoutText::maxElements);

        if (element.getNumChildElements() > LayoutText::maxChildren)
            return XmlScan::childrenRefusal (element.getNumChildElements(), name(), level, LayoutText::maxChildren);

        for (const auto* property : { &IDs::sliderValue, &IDs::visibility, &IDs::active })
        {
            // An absent attribute reads as an empty string, which has 0 parts and passes.
            const auto parts = LayoutText::countPropertyPathParts (element.getStringAttribute (*property));

            if (parts > LayoutText::maxPropertyPathParts)
                return "a property path of " + groupedNumber (static_cast<size_t> (parts)) + " parts in " + property->toString() + " of " + name()
                       + ", at most " + juce::String (LayoutText::maxPropertyPathParts);
        }

        for (const auto* child : element.getChildIterator())
            if (auto refusal = findRefusal (*child, level + 1, elements); refusal.isNotEmpty())
                return refusal;

        return {};
    }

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

XmlScan::Reading LayoutText::read (const char* utf8, size_t numBytes)
{
    auto reading = XmlScan::read (utf8, numBytes, scanBounds);

    if (reading.xml == nullptr)
        return reading;

    // Must come before findRefusal: JUCE counts text among the child elements, so a parent holding
    // text, one element and more text would count as three children instead of one.
    removeTextElements (*reading.xml);

    int elements = 0;

    if (auto refusal = findRefusal (*reading.xml, 1, elements); refusal.isNotEmpty())
        return { {}, refusal };

    return reading;
}

std::unique_ptr<juce::XmlElement> LayoutText::parse (const char* utf8, size_t numBytes)
{
    return read (utf8, numBytes).xml;
}

bool LayoutText::scanIsWithinLimits (const char* utf8, size_t numBytes)
{
    return XmlScan::isWithinBounds (utf8, numBytes, scanBounds);
}

juce::String LayoutText::write (const juce::ValueTree& tree)
{
    return XmlTreeText::write (tree);
}

LayoutText::Extent LayoutText::measure (const juce::ValueTree& tree)
{
    Extent extent;

    // An invalid tree keeps the all-zero extent; walking it would count one node of depth 1.
    if (tree.isValid())
        measureInto (tree, 1, extent);

    return extent;
}

int LayoutText::countPropertyPathParts (const juce::String& path)
{
    // No quote characters are given, so a quote does not shield a colon. Blank parts go too:
    // "a::b: " splits into "a", "", "b" and " ", which leaves 2.
    auto parts = juce::StringArray::fromTokens (path, ":", {});
    parts.removeEmptyStrings (true);
    return parts.size();
}

} // namespace vantor
