/*
 * Exercises the gradient strip's static functions with plain values, without creating a component.
 * A stop is a pair of position and colour, and a pointer's x divided by the strip's width gives a
 * position. The editing functions change the list they are given and return an index, so their
 * cases compare both the result and the list afterwards.
 */
#include <gtest/gtest.h>

#include <vantor_gui_magic/Editor/vantor_GradientStopStrip.h>

using vantor::GradientStopStrip;
using Stops = GradientStopStrip::Stops;

namespace
{
    // clearGreen has no alpha but keeps its green channel, which lets a test see whether a
    // transparent stop is still drawn in its colour.
    const juce::Colour black { 0xff000000 }, red { 0xffff0000 }, white { 0xffffffff }, clearGreen { 0x0000ff00 };

    /** Black at 0, transparent green at 0.5, white at 1. */
    const Stops threeStops { { 0.0f, black }, { 0.5f, clearGreen }, { 1.0f, white } };

    // Used in failure messages; the colour text includes alpha, so clearGreen does not read like
    // opaque green.
    std::string describe (const Stops& stops)
    {
        std::string text;

        for (const auto& [position, colour] : stops)
            text += std::to_string (position) + "=" + colour.toDisplayString (true).toStdString() + " ";

        return text;
    }
}

TEST (GradientStopStripTest, AClickFindsTheFirstStopWithinThreePixels)
{
    // The distance must be below 3 px, not equal to it. The middle stop lies at 0.5 * 100 = 50, so
    // x = 47 misses by exactly 3 while 48 and 52.5 hit.
    const struct { Stops stops; float width; float x; int expected; } cases[] =
    {
        { threeStops, 100.0f,   0.0f,  0 },
        { threeStops, 100.0f,   2.9f,  0 },
        { threeStops, 100.0f,   3.0f, -1 },
        { threeStops, 100.0f,  47.0f, -1 },
        { threeStops, 100.0f,  48.0f,  1 },
        { threeStops, 100.0f,  52.5f,  1 },
        { threeStops, 100.0f, 100.0f,  2 },
        { threeStops, 100.0f, 103.5f, -1 },
        { { { 0.0f, black }, { 0.01f, white } }, 100.0f, 0.5f, 0 },   // both near: the first wins
        { threeStops,   0.0f,   0.0f, -1 },                            // a strip without width picks nothing
        { {},         100.0f,   0.0f, -1 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (GradientStopStrip::findStopAt (c.stops, c.width, c.x), c.expected)
            << describe (c.stops) << "width " << c.width << " x " << c.x;
}

TEST (GradientStopStripTest, DraggingMovesEveryStopButTheFirstAndSwallowsNone)
{
    // A drag past another stop keeps the list sorted and returns the new index: white at 25 / 100
    // = 0.25 goes before 0.5 and becomes stop 1. Positions are limited to 0 .. 1, so x = 150 means
    // 1.0; white already sits there, and the move is refused rather than one stop replacing the
    // other.
    const struct { const char* name; int index; float width; float x; int expected; Stops after; } cases[] =
    {
        { "an inner stop left",          1, 100.0f,  25.0f,  1, { { 0.0f, black }, { 0.25f, clearGreen }, { 1.0f, white } } },
        { "the last stop left",          2, 100.0f,  80.0f,  2, { { 0.0f, black }, { 0.5f, clearGreen }, { 0.8f, white } } },
        { "the last stop past another",  2, 100.0f,  25.0f,  1, { { 0.0f, black }, { 0.25f, white }, { 0.5f, clearGreen } } },
        { "the first stop",              0, 100.0f,  40.0f,  0, threeStops },
        { "beyond the end onto a stop",  1, 100.0f, 150.0f,  1, threeStops },
        { "before the start onto one",   1, 100.0f, -20.0f,  1, threeStops },
        { "onto its own place",          1, 100.0f,  50.0f,  1, threeStops },
        { "a strip without width",       1,   0.0f,  10.0f,  1, threeStops },
        { "an index past the stops",     3, 100.0f,  10.0f, -1, threeStops },
        { "a negative index",           -1, 100.0f,  10.0f, -1, threeStops },
    };

    for (const auto& c : cases)
    {
        auto stops = threeStops;
        EXPECT_EQ (GradientStopStrip::dragStop (stops, c.index, c.width, c.x), c.expected) << c.name;
        EXPECT_EQ (stops, c.after) << c.name << ": " << describe (stops);
    }
}

TEST (GradientStopStripTest, ADoubleClickAddsARedStopOrRemovesAnInnerOne)
{
    // Ends at 0.5, so position 1 is free and a click past the end can add a stop there.
    const Stops twoStops { { 0.0f, black }, { 0.5f, white } };

    // Adding returns the new stop's index, removing returns 0 and no change returns -1. The hit
    // range is that of a click: 51 is 1 px from the stop at 50, so that stop is removed.
    const struct { const char* name; Stops before; float width; float x; int expected; Stops after; } cases[] =
    {
        { "an empty place",           threeStops, 100.0f,  25.0f,  1, { { 0.0f, black }, { 0.25f, red }, { 0.5f, clearGreen }, { 1.0f, white } } },
        { "an inner stop",            threeStops, 100.0f,  51.0f,  0, { { 0.0f, black }, { 1.0f, white } } },
        { "the first stop",           threeStops, 100.0f,   1.0f, -1, threeStops },
        { "the last stop",            threeStops, 100.0f,  99.0f, -1, threeStops },
        { "past the end",             twoStops,   100.0f, 150.0f,  2, { { 0.0f, black }, { 0.5f, white }, { 1.0f, red } } },
        { "a strip without width",    threeStops,   0.0f,  25.0f, -1, threeStops },
    };

    for (const auto& c : cases)
    {
        // Works on a copy, because the call edits the list in place.
        auto stops = c.before;
        EXPECT_EQ (GradientStopStrip::doubleClick (stops, c.width, c.x), c.expected) << c.name;
        EXPECT_EQ (stops, c.after) << c.name << ": " << describe (stops);
    }
}

TEST (GradientStopStripTest, MarksShowEachStopOpaqueWithADarkerEdge)
{
    // The outer positions lie outside the range on purpose; the middle stop is the selected one,
    // given by the last argument below.
    const Stops stops { { -1.0f, juce::Colour (0x80ff8000) }, { 0.5f, clearGreen }, { 5.0f, white } };
    const auto marks = GradientStopStrip::marks (stops, 100, 20, 1);

    ASSERT_EQ (marks.size(), 3u);

    // Outside 0 .. 1 a stop sits at the strip's end; the last pixel column is the furthest.
    EXPECT_EQ (marks[0].outer, juce::Rectangle<int> (-1, 0, 3, 20));
    EXPECT_EQ (marks[0].inner, juce::Rectangle<int> (0, 0, 1, 20));
    EXPECT_EQ (marks[0].innerColour, juce::Colour (0xffff8000));
    EXPECT_EQ (marks[0].outerColour, juce::Colour (0xffb65b00));   // 255 and 128 times 5/7, truncated

    // The selected stop is wider; a transparent one is still drawn opaque.
    EXPECT_EQ (marks[1].outer, juce::Rectangle<int> (48, 0, 5, 20));
    EXPECT_EQ (marks[1].inner, juce::Rectangle<int> (50, 0, 2, 20));
    EXPECT_EQ (marks[1].innerColour, juce::Colour (0xff00ff00));

    // Position 5 is held at column 99, the last of 100, and the edge begins one pixel before it.
    EXPECT_EQ (marks[2].outer, juce::Rectangle<int> (98, 0, 3, 20));
    EXPECT_EQ (marks[2].inner, juce::Rectangle<int> (99, 0, 1, 20));
    EXPECT_EQ (marks[2].outerColour, juce::Colour (0xffb6b6b6));
}
