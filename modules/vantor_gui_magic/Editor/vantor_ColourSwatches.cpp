#include "vantor_ColourSwatches.h"

#include "../Core/vantor_XmlScan.h"

namespace vantor
{

namespace
{
    const char* const rootTag = "swatches";
    const char* const colourTag = "colour";

    /** Shallow, as the editor writes it, and as large as one settings value may be; the parser's
        recursion stays a few levels deep and its memory a few times the text.
    */
    constexpr XmlScan::Bounds swatchBounds { 4, 1 << 18, 1 << 18, 1 << 10, 1u << 20 };

}

const char* const ColourSwatches::settingsKey = "swatches";

std::vector<juce::Colour> ColourSwatches::fromText (const juce::String& text)
{
    std::vector<juce::Colour> swatches (count, juce::Colours::transparentBlack);

    const auto xml = XmlScan::parse (text.toRawUTF8(), text.getNumBytesAsUTF8(), swatchBounds);

    if (xml == nullptr)
        return swatches;

    size_t index = 0;

    for (const auto* child : xml->getChildIterator())
    {
        if (index == swatches.size())
            break;

        if (child->isTextElement())
            continue;

        swatches[index++] = juce::Colour (static_cast<juce::uint32> (child->getAllSubText().getHexValue32()));
    }

    return swatches;
}

juce::String ColourSwatches::toText (const std::vector<juce::Colour>& swatches)
{
    juce::XmlElement root (rootTag);

    for (const auto& colour : swatches)
        root.createNewChildElement (colourTag)->addTextElement (colour.toDisplayString (true));

    return root.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
}

} // namespace vantor
