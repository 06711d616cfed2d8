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

// JUCE's string pool as we patch it (see patches/): held strings are found by their bytes. However a
// text is handed in, the pool must give the one string it holds for that text, and a string let go
// of and collected must come back as a fresh one of the same text.
TEST (JuceStringPool, EachTextIsOneStringHoweverItIsHandedIn)
{
    juce::StringPool pool;
    const juce::String text (juce::CharPointer_UTF8 ("colour-1000280 \xc3\xa9"));
    const auto first = pool.getPooledString (text);
    ASSERT_EQ (first, text);

    const char* const raw = text.toRawUTF8();
    const auto start = text.getCharPointer();
    const juce::String longer = text + "-and-more";
    auto endOfText = longer.getCharPointer();
    endOfText += text.length();

    const struct
    {
        const char* form;
        juce::String pooled;
    } forms[] {
        { "a String", pool.getPooledString (juce::String (juce::CharPointer_UTF8 (raw))) },
        { "a C string", pool.getPooledString (raw) },
        { "a StringRef", pool.getPooledString (juce::StringRef (raw)) },
        { "a range", pool.getPooledString (start, start + text.length()) },
        { "the start of a longer text", pool.getPooledString (longer.getCharPointer(), endOfText) },
    };

    for (const auto& form : forms)
        EXPECT_EQ (form.pooled.getCharPointer().getAddress(), first.getCharPointer().getAddress()) << form.form;

    // A range running past the end of its text stops there, as a String made from it does.
    const char withTail[] = "colour\0tail";
    const auto cut = pool.getPooledString (juce::CharPointer_UTF8 (withTail), juce::CharPointer_UTF8 (withTail + sizeof (withTail) - 1));
    EXPECT_EQ (cut.getCharPointer().getAddress(), pool.getPooledString ("colour").getCharPointer().getAddress());
    EXPECT_NE (pool.getPooledString ("colour-1000281 \xc3\xa9").getCharPointer().getAddress(), first.getCharPointer().getAddress());
    EXPECT_TRUE (pool.getPooledString ("").isEmpty());

    // Once nobody holds it, collecting lets it go; asked again, the pool holds the text anew.
    const auto address = first.getCharPointer().getAddress();
    {
        const juce::String second = pool.getPooledString ("held only here");
        EXPECT_EQ (pool.getPooledString ("held only here").getCharPointer().getAddress(), second.getCharPointer().getAddress());
    }

    pool.garbageCollect();
    EXPECT_EQ (pool.getPooledString ("held only here"), "held only here");
    EXPECT_EQ (pool.getPooledString (raw).getCharPointer().getAddress(), address) << "a string still held stays";
}
