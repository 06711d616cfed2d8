#pragma once

#include <juce_core/juce_core.h>

namespace vantor
{

/** Four edge sizes, in the order top, left, right, bottom. */
template <typename Type>
struct BoxEdges
{
    Type top {}, left {}, right {}, bottom {};
};

/** Reads a box value text of one to four numbers separated by commas or blanks, as in CSS shorthand:
    one for all edges; two for top/bottom then left/right; three for top, left/right, bottom; four for
    top, right, bottom, left. Any other count gives all zeros; words that are no number read as 0.
    Int edges are the numbers truncated towards zero, kept within +/-2^30. Defined for int and float.
*/
template <typename Type>
BoxEdges<Type> parseBorderSize (const juce::String& text);

/** A finite float, or 0 for NaN, infinities and values beyond the float range. */
float finiteOrZero (double value) noexcept;

/** Truncation towards zero, kept within +/-2^30 so that later int arithmetic cannot overflow. */
int truncateToInt (float value) noexcept;

/** The value kept within +/-2^28, a range in which JUCE's geometry and later int arithmetic on
    positions and sizes cannot overflow. Numbers read from a layout pass this before they become
    geometry. */
float clampCoordinate (float value) noexcept;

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
