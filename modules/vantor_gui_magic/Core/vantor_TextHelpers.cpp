/*
 * Turns text and style values into finite, bounded numbers, and checks raw bytes before they are
 * read as text. A word of a box or rectangle text goes through leadingNumber, which yields a
 * finite float, and then clampCoordinate, directly or inside truncateToInt. Style values are
 * limited while still double and narrowed to float afterwards. The functions share no state, so
 * they need no order of calls.
 */
#include "vantor_TextHelpers.h"

#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

namespace vantor
{

namespace
{

template <typename Type>
Type fromFloat (float value) noexcept
{
    if constexpr (std::is_integral_v<Type>)
        return static_cast<Type> (truncateToInt (value));
    else
        return static_cast<Type> (value);
}

} // namespace

float finiteOrZero (double value) noexcept
{
    // The narrowing can itself overflow: 1e39 is finite as a double but becomes infinity as a
    // float, so the test comes after it and gives 0.
    const auto asFloat = static_cast<float> (value);
    return std::isfinite (asFloat) ? asFloat : 0.0f;
}

int truncateToInt (float value) noexcept
{
    // Clamping comes first because converting NaN or a float outside the int range is undefined.
    return static_cast<int> (clampCoordinate (value));
}

float clampCoordinate (float value) noexcept
{
    // NaN fails both comparisons in jlimit and would come out unchanged, hence its own test.
    return std::isnan (value) ? 0.0f : juce::jlimit (-maxCoordinate, maxCoordinate, value);
}

float coordinateFrom (const juce::var& value) noexcept
{
    const auto number = static_cast<double> (value);
    // Limiting before narrowing keeps huge values at the bound: 1e300 gives 65536, where
    // finiteOrZero would give 0.
    return std::isnan (number) ? 0.0f : static_cast<float> (juce::jlimit (-(double) maxCoordinate, (double) maxCoordinate, number));
}

float fontHeightFrom (const juce::var& value, const juce::var& fallback) noexcept
{
    constexpr auto smallest = 0.1, largest = 10000.0;
    const auto number = static_cast<double> (value);
    // Only a number that is not finite takes the fallback; 0 or a negative height is finite and
    // becomes 0.1.
    const auto height = std::isfinite (number) ? number : static_cast<double> (fallback);
    return static_cast<float> (std::isfinite (height) ? juce::jlimit (smallest, largest, height) : smallest);
}

juce::Rectangle<int> rectangleFromText (const juce::String& text)
{
    juce::StringArray words;
    // Leading blanks would otherwise yield empty first words and shift every number. An index past
    // the last word reads as an empty string, so 0.
    words.addTokens (text.trimStart(), ",; \t\r\n", "");

    const auto number = [&words] (int index) { return truncateToInt (leadingNumber (words[index])); };
    return { number (0), number (1), number (2), number (3) };
}

float leadingNumber (const juce::String& word)
{
    return finiteOrZero (word.unquoted().trim().getDoubleValue());
}

juce::StringArray splitTokens (const juce::String& text, const char* breakCharacters)
{
    juce::StringArray tokens;
    tokens.addTokens (text, breakCharacters, "\"");
    return tokens;
}

template <typename Type>
BoxEdges<Type> parseBorderSize (const juce::String& text)
{
    auto words = splitTokens (text, ", ");
    // "4, 8" splits into "4", "" and "8"; without this it would count as three values.
    words.removeEmptyStrings (true);

    std::vector<Type> values;

    for (const auto& word : words)
        values.push_back (fromFloat<Type> (clampCoordinate (leadingNumber (word))));

    // The text runs clockwise but BoxEdges holds top, left, right, bottom: "1 2 3 4" becomes { 1,
    // 4, 2, 3 }.
    switch (values.size())
    {
        case 1:  return { values[0], values[0], values[0], values[0] };
        case 2:  return { values[0], values[1], values[1], values[0] };
        case 3:  return { values[0], values[1], values[1], values[2] };
        case 4:  return { values[0], values[3], values[1], values[2] };
        default: return {};
    }
}

// The template's body is visible only here, so another type needs its own instantiation to link.
template BoxEdges<int> parseBorderSize<int> (const juce::String&);
template BoxEdges<float> parseBorderSize<float> (const juce::String&);

double limitedNumber (const juce::var& value, double minimum, double maximum, double fallback) noexcept
{
    const auto number = static_cast<double> (value);
    return std::isfinite (number) ? juce::jlimit (minimum, maximum, number) : fallback;
}

bool isReadableUtf8 (const char* bytes, size_t numBytes) noexcept
{
    if (bytes == nullptr)
        return numBytes == 0;

    // Callers cast an accepted length to int for String::fromUTF8.
    if (numBytes > static_cast<size_t> (std::numeric_limits<int>::max()))
        return false;

    // The well-formed sequences of the Unicode standard (its table 3-7): JUCE's own check stops at a
    // zero byte, lets 5-byte leads through and takes overlong forms and surrogates, which its
    // conversion then reads past or turns into other text than the bytes say.
    const auto* text = reinterpret_cast<const unsigned char*> (bytes);
    size_t i = 0;

    while (i < numBytes)
    {
        const auto lead = text[i];

        if (lead >= 0x01 && lead <= 0x7f)
        {
            ++i;
            continue;
        }

        size_t length = 0;
        unsigned char secondMin = 0x80, secondMax = 0xbf;

        if (lead >= 0xc2 && lead <= 0xdf)       length = 2;
        else if (lead >= 0xe0 && lead <= 0xef)  length = 3;
        else if (lead >= 0xf0 && lead <= 0xf4)  length = 4;
        else                                    return false;

        if (lead == 0xe0)       secondMin = 0xa0;   // overlong three-byte forms
        else if (lead == 0xed)  secondMax = 0x9f;   // surrogates
        else if (lead == 0xf0)  secondMin = 0x90;   // overlong four-byte forms
        else if (lead == 0xf4)  secondMax = 0x8f;   // beyond U+10FFFF

        // The length test must come first: it keeps text[i + 1] and the later bytes inside the
        // range.
        if (numBytes - i < length || text[i + 1] < secondMin || text[i + 1] > secondMax)
            return false;

        for (size_t k = 2; k < length; ++k)
            if (text[i + k] < 0x80 || text[i + k] > 0xbf)
                return false;

        i += length;
    }

    return true;
}

juce::String groupedNumber (size_t number)
{
    auto digits = juce::String (static_cast<juce::uint64> (number));

    // Working from the right leaves the positions still to come valid: 1234567 becomes "1234 567",
    // then "1 234 567".
    for (auto at = digits.length() - 3; at > 0; at -= 3)
        digits = digits.substring (0, at) + " " + digits.substring (at);

    return digits;
}

} // namespace vantor
