#include "vantor_LayoutText.h"

#include "vantor_Identifiers.h"
#include "vantor_XmlScan.h"

namespace vantor
{

namespace
{
    /** The layout bounds as the scan before the parser reads them. */
    constexpr XmlScan::Bounds scanBounds { LayoutText::maxDepth, LayoutText::maxElements, LayoutText::maxChildren,
                                           LayoutText::maxAttributeBytes, static_cast<size_t> (LayoutText::maxTextBytes) };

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
        if (level > LayoutText::maxDepth || ++elements > LayoutText::maxElements
            || element.getNumChildElements() > LayoutText::maxChildren)
            return false;

        for (const auto* name : { &IDs::sliderValue, &IDs::visibility, &IDs::active })
            if (LayoutText::countPropertyPathParts (element.getStringAttribute (*name)) > LayoutText::maxPropertyPathParts)
                return false;

        for (const auto* child : element.getChildIterator())
            if (! elementIsWithinLimits (*child, level + 1, elements))
                return false;

        return true;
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

std::unique_ptr<juce::XmlElement> LayoutText::parse (const char* utf8, size_t numBytes)
{
    auto xml = XmlScan::parse (utf8, numBytes, scanBounds);

    if (xml == nullptr)
        return {};

    removeTextElements (*xml);

    int elements = 0;

    if (! elementIsWithinLimits (*xml, 1, elements))
        return {};

    return xml;
}

bool LayoutText::scanIsWithinLimits (const char* utf8, size_t numBytes)
{
    return XmlScan::isWithinBounds (utf8, numBytes, scanBounds);
}

LayoutText::Extent LayoutText::measure (const juce::ValueTree& tree)
{
    Extent extent;

    if (tree.isValid())
        measureInto (tree, 1, extent);

    return extent;
}

int LayoutText::countPropertyPathParts (const juce::String& path)
{
    auto parts = juce::StringArray::fromTokens (path, ":", {});
    parts.removeEmptyStrings (true);
    return parts.size();
}

} // namespace vantor
