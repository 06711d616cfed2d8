/*
 * Checks how text is fitted into a box in three separate steps: splitting it into lines, choosing
 * a font size for them and placing the rows. The expected sizes are not fixed numbers but
 * conditions the chosen font has to meet, so they hold for whatever typeface the machine provides.
 */
#include <gtest/gtest.h>

#include "FittedLinesLookAndFeel.h"

using Fitted = FittedLinesLookAndFeel;

TEST (FittedLines, SplitsAtEveryKindOfLineBreakAndDropsTrailingEmptyLines)
{
    struct Case { const char* text; juce::StringArray lines; };

    // A carriage return with a line feed is one break, not two. An empty line in the middle is
    // kept, while lines at the end are dropped even if they hold a space.
    const Case cases[] = {
        { "one", juce::StringArray ("one") },
        { "one\ntwo", juce::StringArray ("one", "two") },
        { "one\r\ntwo\rthree", juce::StringArray ("one", "two", "three") },
        { "one\n\ntwo", juce::StringArray ("one", "", "two") },
        { "one\n \n\n", juce::StringArray ("one") },
        { "", juce::StringArray() },
    };

    for (const auto& c : cases)
        EXPECT_EQ (Fitted::splitLines (c.text), c.lines) << juce::String (c.text).quoted();
}

TEST (FittedLines, TheFontShrinksOnlyWhenTheRowsOrASqueezedLineCannotFit)
{
    const juce::Font font (16.0f);
    const juce::String shortLine ("ok"), longLine ("a line far too long for the little box it is given");
    // The boxes are fractions of this measured width, so each case squeezes the line equally on
    // any machine.
    const auto longWidth = font.getStringWidthFloat (longLine);

    struct Case
    {
        const char* name;
        juce::StringArray lines;
        juce::Rectangle<float> area;
        float scale;
    };

    // At a scale of 0.7 the long line fits a box of 0.8 of its width, but one of 0.5 needs a font
    // of about 0.5 / 0.7, or 71 percent. Two rows of 16 need 32, more than the 31 available, so
    // their font can be 15.5 at most.
    const Case cases[] = {
        { "one short line in a roomy box", juce::StringArray (shortLine), { 200.0f, 40.0f }, 0.7f },
        { "two rows taller than the box", juce::StringArray (shortLine, shortLine), { 200.0f, 31.0f }, 0.7f },
        { "a line that a squeeze fits", juce::StringArray (longLine, shortLine), { longWidth * 0.8f, 40.0f }, 0.7f },
        { "a line too wide even squeezed", juce::StringArray (longLine), { longWidth * 0.5f, 40.0f }, 0.7f },
        { "the default scale", juce::StringArray (longLine), { longWidth * 0.5f, 40.0f }, 0.0f },
        { "no squeeze allowed", juce::StringArray (longLine), { longWidth * 0.9f, 40.0f }, 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto fitted = Fitted::fitFont (font, c.lines, c.area, c.scale);
        // A scale of 0 stands for JUCE's default.
        const auto scale = c.scale > 0.0f ? c.scale : juce::Font::getDefaultMinimumHorizontalScaleFactor();

        EXPECT_LE (fitted.getHeight(), font.getHeight());
        EXPECT_LE (fitted.getHeight() * (float) c.lines.size(), c.area.getHeight());

        // Every line fits at the allowed squeeze, strictly, as JUCE's fitting needs to avoid an ellipsis.
        for (const auto& line : c.lines)
            EXPECT_LT (fitted.getStringWidthFloat (line) * scale, c.area.getWidth()) << line;

        // And the font is no smaller than it has to be.
        const auto widest = juce::jmax (fitted.getStringWidthFloat (c.lines[0]), fitted.getStringWidthFloat (c.lines[c.lines.size() - 1]));
        // One reason is enough: the size is unchanged, the rows fill the height, or the widest
        // line comes within five percent of the width. No case has more than two lines, so the
        // first and last cover them all.
        const auto needed = fitted.getHeight() == font.getHeight()
                         || fitted.getHeight() * (float) c.lines.size() > c.area.getHeight() - 0.01f
                         || widest * scale > c.area.getWidth() * 0.95f;
        EXPECT_TRUE (needed) << fitted.getHeight();
    }
}

TEST (FittedLines, RowsStackAtTheTopTheBottomOrTheMiddle)
{
    // Two rows of 15 leave 1 of the 31 spare: none of it goes above the rows at the top, all of it
    // at the bottom and half in the middle, giving 1.0, 2.0 and 1.5.
    const juce::Rectangle<float> area (5.0f, 1.0f, 212.0f, 31.0f);

    struct Case { juce::Justification justification; float firstTop; };

    const Case cases[] = {
        { juce::Justification::topLeft, 1.0f },
        { juce::Justification::bottomLeft, 2.0f },
        { juce::Justification::centredLeft, 1.5f },
        { juce::Justification::centred, 1.5f },
    };

    for (const auto& c : cases)
    {
        const auto rows = Fitted::layOutRows (2, 15.0f, area, c.justification);
        ASSERT_EQ (rows.size(), 2);
        // Rows keep the full width even when centred; only their vertical position depends on the
        // justification.
        EXPECT_EQ (rows[0], juce::Rectangle<float> (5.0f, c.firstTop, 212.0f, 15.0f)) << c.justification.getFlags();
        EXPECT_EQ (rows[1], rows[0].translated (0.0f, 15.0f));
    }
}
