#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cmath>
#include <limits>

// JUCE's text of a double as we patch it (see patches/): a value that is not a number reads as
// "nan" instead of being converted to int, which is undefined.
TEST (JuceStringSerialise, ValuesThatAreNotNumbersOrFiniteReadAsTheirNames)
{
    const struct
    {
        double value;
        const char* text;
    } cases[] {
        { std::nan (""), "nan" },
        { std::numeric_limits<double>::infinity(), "inf" },
        { -std::numeric_limits<double>::infinity(), "-inf" },
        { 364.0, "364.0" },
    };

    for (const auto& testCase : cases)
        EXPECT_EQ (juce::var (testCase.value).toString(), testCase.text) << testCase.value;
}
