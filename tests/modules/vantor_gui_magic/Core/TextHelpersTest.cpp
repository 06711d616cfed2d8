// The box value reader that the decorator, the containers and the look-and-feels share.

#include <vantor_gui_magic/Core/vantor_TextHelpers.h>

#include <gtest/gtest.h>

#include <vector>

// One word sets all edges, two set top/bottom and left/right, three set top, left/right and
// bottom, and four run clockwise from the top.
TEST (ParseBorderSizeTest, ReadsOneToFourWordsInCssOrder)
{
    struct Case
    {
        const char* text;
        // The fields are not in the order of the text: "1 2 3 4" means top 1, right 2, bottom 3,
        // left 4, so its row reads 1, 4, 2, 3.
        float top, left, right, bottom;
    };

    // Quotes hold a word together, so "\"1 2\" 3" has two words and the first reads as 1. Empty
    // words are dropped, but an unreadable one keeps its place as 0: "x, 2" gives 0 for top and
    // bottom, 2 for the sides. More than four words give zero on all edges.
    const std::vector<Case> cases {
        { "5",                  5, 5, 5, 5 },
        { "4, 8",               4, 8, 8, 4 },
        { "4 8",                4, 8, 8, 4 },
        { "1 2 3",              1, 2, 2, 3 },
        { "1, 2, 3, 4",         1, 4, 2, 3 },
        { "1,2,3,4",            1, 4, 2, 3 },
        { "  1 ,, 2  ",         1, 2, 2, 1 },
        { "1.5",                1.5f, 1.5f, 1.5f, 1.5f },
        { "-2, 3",              -2, 3, 3, -2 },
        { "\"7\"",              7, 7, 7, 7 },
        { "\"1 2\" 3",          1, 3, 3, 1 },
        { "\"1, 2\", 3, 4",     1, 3, 3, 4 },
        { "12px, 3pt",          12, 3, 3, 12 },
        { "abc",                0, 0, 0, 0 },
        { "x, 2",               0, 2, 2, 0 },
        { "nan, inf",           0, 0, 0, 0 },
        { "",                   0, 0, 0, 0 },
        { " , ,",               0, 0, 0, 0 },
        { "1 2 3 4 5",          0, 0, 0, 0 },
        { "1,2,3,4,5,6",        0, 0, 0, 0 },
    };

    for (const auto& c : cases)
    {
        const auto edges = vantor::parseBorderSize<float> (c.text);
        EXPECT_FLOAT_EQ (edges.top, c.top) << c.text;
        EXPECT_FLOAT_EQ (edges.left, c.left) << c.text;
        EXPECT_FLOAT_EQ (edges.right, c.right) << c.text;
        EXPECT_FLOAT_EQ (edges.bottom, c.bottom) << c.text;
    }
}

TEST (ParseBorderSizeTest, IntegerEdgesTruncateTowardsZero)
{
    struct Case
    {
        const char* text;
        int top, left, right, bottom;
    };

    // Negative values tell truncation from rounding down: -2.9 becomes -2, not -3.
    const std::vector<Case> cases {
        { "2.9",                2, 2, 2, 2 },
        { "-2.9",               -2, -2, -2, -2 },
        { "0.5, 1.99",          0, 1, 1, 0 },
        { "1.5 2.5 3.5 4.5",    1, 4, 2, 3 },
        { "29,68,66,24",        29, 24, 68, 66 },
        { "bad",                0, 0, 0, 0 },
        { "1 2 3 4 5",          0, 0, 0, 0 },
    };

    for (const auto& c : cases)
    {
        const auto edges = vantor::parseBorderSize<int> (c.text);
        EXPECT_EQ (edges.top, c.top) << c.text;
        EXPECT_EQ (edges.left, c.left) << c.text;
        EXPECT_EQ (edges.right, c.right) << c.text;
        EXPECT_EQ (edges.bottom, c.bottom) << c.text;
    }
}

TEST (ParseBorderSizeTest, HugeNumbersStayWithinTheIntRange)
{
    // Converting a float beyond the int range is undefined in C++, so the value has to be limited
    // first. Checking the sign alone leaves the exact limit open.
    const auto edges = vantor::parseBorderSize<int> ("1e20, -1e20");
    EXPECT_GT (edges.top, 0);
    EXPECT_LT (edges.left, 0);
}
