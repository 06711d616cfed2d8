/*
 * Checks the text that reports a display problem, built from the display's name and whether it
 * opened; an empty text means no problem.
 */
#include <gtest/gtest.h>

#include "DisplayCheck.h"

TEST (DisplayCheck, TheLineNamesTheDisplayAndStaysOneLine)
{
    struct Case { const char* display; bool opened; const char* line; };

    // An empty name is a problem even with opened true. A newline becomes \x0a, and a backslash
    // becomes \x5c so that literal text cannot pass for an escape.
    const Case cases[] = {
        { nullptr,            false, "cannot open the display: DISPLAY is not set" },
        { "",                 true,  "cannot open the display: DISPLAY is not set" },
        { ":99",              false, "cannot open the display \":99\"" },
        { "host:1.0",         false, "cannot open the display \"host:1.0\"" },
        { ":0",               true,  "" },
        { "\x1b[2J:1\n",      false, "cannot open the display \"\\x1b[2J:1\\x0a\"" },
        { "\\x41 \xc3\xa9",   false, "cannot open the display \"\\x5cx41 \\xc3\\xa9\"" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (DisplayCheck::describeProblem (c.display, c.opened), juce::String (c.line)) << c.line;
}
