/*
 * Checks how 32 swatch colours become stored text and come back, and how colour selectors share
 * one settings file with the tool box's keys. The first two tests call fromText and toText on
 * plain values. The other two go through a temporary config folder: it has to be set up before the
 * first shared user looks for its path, and the shared users must be gone before a fresh settings
 * object reads the file back, since the last one to go saves it.
 */
#include <gtest/gtest.h>

#include <support/TemporaryFolder.h>
#include <vantor_gui_magic/Editor/vantor_ColourSelectorWithSwatches.h>
#include <vantor_gui_magic/Editor/vantor_ColourSwatches.h>
#include <vantor_gui_magic/Editor/vantor_EditorSettings.h>

using vantor::ColourSwatches;

namespace
{
    std::string repeat (const std::string& text, int times)
    {
        std::string result;

        for (int i = 0; i < times; ++i)
            result += text;

        return result;
    }

    /** 32 transparent swatches with the given ones set. */
    std::vector<juce::Colour> swatches (std::initializer_list<std::pair<int, juce::uint32>> set)
    {
        // An entry left out stays transparent black, which is also what fromText gives for a
        // swatch it can't fill.
        std::vector<juce::Colour> result (ColourSwatches::count, juce::Colours::transparentBlack);

        for (const auto& [index, argb] : set)
            result[static_cast<size_t> (index)] = juce::Colour (argb);

        return result;
    }

    /** The editor's settings file under a temporary XDG_CONFIG_HOME, as the tool box and the colour
        editors find it.
    */
    struct ConfigFolder
    {
        // Comes first: the two members below take their paths from it, and being destroyed last it
        // outlives the variable that names it.
        TemporaryFolder folder;
        ScopedEnvironmentVariable xdg { "XDG_CONFIG_HOME", folder.getFolder().getFullPathName().toRawUTF8() };
        juce::File file = folder.getFolder().getChildFile ("VantorWorks/vantor_gui_magic.settings");

        std::unique_ptr<vantor::EditorSettings> reread() const
        {
            // Makes a separate object on each call, so the values it returns come from the file
            // and not from the shared object's memory.
            return std::make_unique<vantor::EditorSettings> (file, vantor::EditorSettings::getOptions());
        }
    };

    std::vector<juce::Colour> swatchesOf (const juce::ColourSelector& selector)
    {
        std::vector<juce::Colour> result;

        for (int i = 0; i < selector.getNumSwatches(); ++i)
            result.push_back (selector.getSwatchColour (i));

        return result;
    }
}

TEST (ColourSwatchesTest, StoredTextsGiveTheSwatchesTheyHold)
{
    const auto fortyChildren = "<swatches>" + repeat ("<colour>FF00FF00</colour>", 40) + "</swatches>";
    const auto manyChildren = "<swatches><colour>FF0000FF</colour>" + repeat ("<colour/>", 100000) + "</swatches>";
    // Ten nested elements put the digits 12 levels down, past the depth fromText accepts, so the
    // whole text gives no swatches.
    const auto deep = "<swatches><colour>" + repeat ("<a>", 10) + "FF0000FF" + repeat ("</a>", 10) + "</colour></swatches>";

    auto allGreen = swatches ({});
    std::fill (allGreen.begin(), allGreen.end(), juce::Colour (0xff00ff00));

    // Digits are picked out of a child's text and other characters skipped: "12 34 56 78" gives
    // 0x12345678, and of the ten digits in "ABFF112233" the last eight count, 0xff112233. A child
    // without digits, such as "zz", still takes its place, so the next one lands at index 2.
    const struct { const char* name; std::string text; std::vector<juce::Colour> expected; } cases[] =
    {
        { "two swatches",         "<swatches><colour>FF102030</colour><colour>80FFFFFF</colour></swatches>",
                                  swatches ({ { 0, 0xff102030 }, { 1, 0x80ffffff } }) },
        { "any names count",      "<x><a>ff0000ff</a><b>zz</b><c>12 34 56 78</c></x>",
                                  swatches ({ { 0, 0xff0000ff }, { 2, 0x12345678 } }) },
        { "text between",         "<swatches>junk<colour>FF000001</colour></swatches>", swatches ({ { 0, 0xff000001 } }) },
        { "longer than 8 digits", "<swatches><colour>ABFF112233</colour></swatches>", swatches ({ { 0, 0xff112233 } }) },
        { "40 children",          fortyChildren, allGreen },
        { "100001 children",      manyChildren, swatches ({ { 0, 0xff0000ff } }) },
        { "empty",                "", swatches ({}) },
        { "not XML",              "FF102030 80FFFFFF", swatches ({}) },
        { "unclosed",             "<swatches><colour>FF102030</colour>", swatches ({}) },
        { "too deep",             deep, swatches ({}) },
        { "entities",             "<!DOCTYPE s [<!ENTITY a \"FF102030\">]><s><c>&a;</c></s>", swatches ({}) },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ColourSwatches::fromText (juce::String::fromUTF8 (c.text.data(), static_cast<int> (c.text.size()))), c.expected) << c.name;
}

TEST (ColourSwatchesTest, WrittenSwatchesKeepAllEightDigitsAndReadBack)
{
    // The first colour has alpha 0 but keeps its red, so a writer that dropped leading zeros or
    // flattened transparent colours would fail here.
    const auto written = swatches ({ { 0, 0x00ff0000 }, { 1, 0x80123456 }, { 31, 0xffc0c0c0 } });
    const auto text = ColourSwatches::toText (written);

    // Unset swatches are written out as zeros; without them the colour at index 31 would read back
    // at index 2.
    EXPECT_TRUE (text.startsWith ("<swatches><colour>00FF0000</colour><colour>80123456</colour><colour>00000000</colour>")) << text;
    EXPECT_TRUE (text.endsWith ("<colour>FFC0C0C0</colour></swatches>")) << text;
    EXPECT_EQ (ColourSwatches::fromText (text), written);
}

TEST (ColourSwatchesTest, SwatchesAndTheToolBoxKeysShareTheSettingsFile)
{
    const ConfigFolder config;
    const auto expected = swatches ({ { 0, 0xff102030 }, { 3, 0x00ff0000 }, { 31, 0x80abcdef } });

    {
        const vantor::SharedEditorSettings toolBox;
        toolBox->setValue ("position", "right");
        toolBox->setValue ("alwaysOnTop", "true");

        {
            // Two selectors at once: neither undoes the other's swatch.
            vantor::ColourSelectorWithSwatches first;
            // Made before the first change, so both selectors have started from the same empty
            // list. Writing back a stale copy of all 32 would lose the other's swatch.
            vantor::ColourSelectorWithSwatches second;
            first.setSwatchColour (0, juce::Colour (0xff102030));
            second.setSwatchColour (3, juce::Colour (0x00ff0000));
            first.setSwatchColour (31, juce::Colour (0x80abcdef));
            // 32 and -1 lie just outside the range and must leave the list as it was.
            first.setSwatchColour (32, juce::Colours::red);
            first.setSwatchColour (-1, juce::Colours::red);

            EXPECT_EQ (swatchesOf (first), expected);
        }

        const vantor::ColourSelectorWithSwatches next;
        EXPECT_EQ (swatchesOf (next), expected);

        // Set after the swatches, so the save at the end of the block has to hold the newest value
        // of both.
        toolBox->setValue ("position", "detached");
    }

    // The last user saved every key into the one file.
    const auto settings = config.reread();
    EXPECT_EQ (settings->getValue ("position"), "detached");
    EXPECT_EQ (settings->getValue ("alwaysOnTop"), "true");
    EXPECT_EQ (ColourSwatches::fromText (settings->getValue ("swatches")), expected);

    // After a restart the swatches come back from the file, the transparent one still transparent.
    const vantor::ColourSelectorWithSwatches restarted;
    EXPECT_EQ (swatchesOf (restarted), expected);
}

TEST (ColourSwatchesTest, AMalformedStoredValueLoadsWhatItCanAndIsReplacedOnTheFirstChange)
{
    const struct { const char* name; std::string stored; juce::uint32 firstSwatch; } cases[] =
    {
        { "not XML",          "this is no XML <", 0 },
        { "many children",    "<swatches><colour>FF0000FF</colour>" + repeat ("<c>1</c>", 5000) + "</swatches>", 0xff0000ff },
        { "non-hex text",     "<swatches><colour>ghijk</colour><colour>FF00FF00</colour></swatches>", 0 },
        { "deep",             repeat ("<a>", 40000) + repeat ("</a>", 40000), 0 },
    };

    for (const auto& c : cases)
    {
        const ConfigFolder config;

        {
            auto settings = config.reread();
            settings->setValue ("swatches", juce::String (c.stored));
            settings->setValue ("position", "right");
            ASSERT_TRUE (settings->saveIfNeeded()) << c.name;
        }

        {
            vantor::ColourSelectorWithSwatches selector;
            EXPECT_EQ (selector.getNumSwatches(), 32) << c.name;
            EXPECT_EQ (selector.getSwatchColour (0), juce::Colour (c.firstSwatch)) << c.name;

            selector.setSwatchColour (5, juce::Colour (0xff123456));
        }

        const auto settings = config.reread();
        EXPECT_EQ (settings->getValue ("position"), "right") << c.name;
        // The stored text was replaced by a well-formed one: left as "this is no XML <" it would
        // give transparent black at index 5.
        EXPECT_EQ (ColourSwatches::fromText (settings->getValue ("swatches"))[5], juce::Colour (0xff123456)) << c.name;
    }
}
