#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace vantor
{

/** The colour editors' 32 swatches as the editor's settings file keeps them under "swatches": an XML
    element "swatches" with one child "colour" per swatch, whose text is the colour as 8 upper-case
    hexadecimal digits, alpha first ("FFC0C0C0").
*/
struct ColourSwatches
{
    /** The number of swatches. */
    static constexpr int count = 32;

    /** The settings key. */
    static const char* const settingsKey;

    /** The swatches a stored text describes, always `count` of them. Swatch i is the hexadecimal
        number in the text of the text's i-th child element, whatever its name (other characters are
        skipped; the last 8 digits count); swatches without a child are transparent black. A text that
        is not XML, or is deeper, larger or fuller than the editor ever writes, gives the swatches it
        can read: none of them for a text the parser is not given, the first 32 of many children.
    */
    static std::vector<juce::Colour> fromText (const juce::String& text);

    /** The text stored for the swatches, one child per swatch given. */
    static juce::String toText (const std::vector<juce::Colour>& swatches);
};

} // namespace vantor
