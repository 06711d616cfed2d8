#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vantor
{

/** Four edge sizes, in the order top, left, right, bottom. */
template <typename Type>
struct BoxEdges
{
    Type top {}, left {}, right {}, bottom {};
};

/** The largest distance from 0, in pixels, that any one number of a layout, a style or an editor
    row gives the geometry the engine hands JUCE: edges, radii, caption sizes, positions, sizes, flex
    values and rectangles. JUCE's renderer computes in 24.8 fixed point, so it handles coordinates
    within about +/-2^23 pixels, and some of its drawing (an outline drawn with drawRect) costs time
    and memory for every pixel row of the shape, seen or not. 2^16 is four times the largest window
    side the engine takes (16384): the sums the engine and JUCE make of a few such numbers (an item's
    margin, padding and position) stay far inside the rasteriser's range, and painting the largest
    item stays quick.
*/
constexpr float maxCoordinate = 1 << 16;

/** Reads a box value text of one to four numbers separated by commas or blanks, as in CSS shorthand:
    one for all edges; two for top/bottom then left/right; three for top, left/right, bottom; four for
    top, right, bottom, left. Any other count gives all zeros; words that are no number read as 0.
    Edges are kept within +/-maxCoordinate; int edges are the numbers truncated towards zero.
    Defined for int and float.
*/
template <typename Type>
BoxEdges<Type> parseBorderSize (const juce::String& text);

/** A finite float, or 0 for NaN, infinities and values beyond the float range. */
float finiteOrZero (double value) noexcept;

/** Truncation towards zero, kept within +/-maxCoordinate; 0 for NaN. */
int truncateToInt (float value) noexcept;

/** The value kept within +/-maxCoordinate (infinities give the bound), 0 for NaN. Numbers read from
    a layout pass this (or coordinateFrom) before they become geometry. */
float clampCoordinate (float value) noexcept;

/** The number a style value holds (texts read their leading number) as a coordinate: kept within
    +/-maxCoordinate, 0 for NaN.
*/
float coordinateFrom (const juce::var& value) noexcept;

/** A font height from a style value: its number, or the fallback's when that is not finite, kept
    within the heights JUCE's fonts take (0.1 to 10000 pixels; a fallback that is not finite gives 0.1).
*/
float fontHeightFrom (const juce::var& value, const juce::var& fallback) noexcept;

/** A rectangle text "x y width height" read as juce::Rectangle::fromString reads it (each comma,
    semicolon or blank separates, so two in a row leave an empty number; missing and empty numbers
    read as 0), but with every number read as a coordinate and truncated towards zero.
*/
juce::Rectangle<int> rectangleFromText (const juce::String& text);

/** The leading decimal number of a word, without its enclosing double quotes; 0 when it has none or
    when it is no finite float.
*/
float leadingNumber (const juce::String& word);

/** Splits at every break character; double quotes keep a quoted part whole. */
juce::StringArray splitTokens (const juce::String& text, const char* breakCharacters);

/** The number a style value holds, limited to minimum..maximum; the fallback when the value holds
    no finite number (NaN, infinities). Text reads as its leading number.
*/
double limitedNumber (const juce::var& value, double minimum, double maximum, double fallback) noexcept;

/** A count with its thousands set apart by blanks, as refusals quote counts and sizes: "1 025". */
juce::String groupedNumber (size_t number);

/** True when the bytes are well-formed UTF-8 without a zero byte: no stray continuation byte, no
    sequence cut short, no overlong form, no surrogate and nothing above U+10FFFF. This is the
    engine's one rule for text from outside (layouts, state bytes, settings, dropped and pasted
    text, the updater's progress file): such text is checked with it before it becomes a
    juce::String or reaches the XML parser, so that whatever is accepted is written back as the
    same bytes and reads again.
*/
bool isReadableUtf8 (const char* bytes, size_t numBytes) noexcept;

} // namespace vantor
