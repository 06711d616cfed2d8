// The tool box's rules that need no window: the settings it reads, where it docks and how its window
// is divided.

#include <gtest/gtest.h>

#include <vantor_gui_magic/Editor/vantor_EditorSettings.h>
#include <vantor_gui_magic/Editor/vantor_ToolBoxWindow.h>

#include <optional>

using vantor::ToolBox;

// Accepted texts are compared letter for letter: no case folding, no trimming. Anything else, and
// a missing key, falls back to left and not on top. The two settings fall back independently, so a
// missing position beside "true" still gives on top.
TEST (ToolBoxTest, SettingsReadOnlyTheExactTextsTheToolBoxWrites)
{
    struct Case
    {
        // Empty braces leave the key out of the settings, while "" stores an empty text. Both have
        // to end at the default.
        std::optional<const char*> position, alwaysOnTop;
        ToolBox::DockingPosition expectedPosition;
        bool expectedOnTop;
    };

    const Case cases[] =
    {
        { "right",    "true",       ToolBox::right,    true },
        { "Right",    "TRUE",       ToolBox::left,     false },
        { "detached", "false",      ToolBox::detached, false },
        { "left",     {},           ToolBox::left,     false },
        { "",         "",           ToolBox::left,     false },
        { {},         "true",       ToolBox::left,     true },
        { " right",   "true ",      ToolBox::left,     false },
        { "docked",   "1",          ToolBox::left,     false },
    };

    for (const auto& c : cases)
    {
        // Made anew for each row, because a key that a row leaves out must not be inherited.
        // Otherwise the sixth row, which has no position, could read what the fifth one stored.
        vantor::EditorSettings settings ({}, vantor::EditorSettings::getOptions());

        if (c.position)
            settings.setValue (ToolBox::positionKey, juce::String (*c.position));

        if (c.alwaysOnTop)
            settings.setValue (ToolBox::alwaysOnTopKey, juce::String (*c.alwaysOnTop));

        const auto read = ToolBox::readSettings (settings);
        EXPECT_EQ (read.position, c.expectedPosition) << (c.position ? *c.position : "(missing)");
        EXPECT_EQ (read.alwaysOnTop, c.expectedOnTop) << (c.alwaysOnTop ? *c.alwaysOnTop : "(missing)");
    }

    // What the tool box writes under "position" is exactly what the table above reads.
    EXPECT_EQ (ToolBox::positionToText (ToolBox::left), "left");
    EXPECT_EQ (ToolBox::positionToText (ToolBox::right), "right");
    EXPECT_EQ (ToolBox::positionToText (ToolBox::detached), "detached");
}

// The name is trimmed before it is used, so "  Gain  " gives "Gain - layout editor". A name with
// nothing left after trimming gives the general title instead of one that starts with a bare dash.
TEST (ToolBoxTest, TheTitleNamesWhatTheToolBoxEditsWhenANameIsKnown)
{
    const struct
    {
        const char* name;
        juce::String expected;
    } cases[] =
    {
        { "Vantor Example",     "Vantor Example - layout editor" },
        { "  Gain  ",           "Gain - layout editor" },
        { "",                   "vantor GUI magic" },
        { " \t",                "vantor GUI magic" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ToolBox::titleFor (c.name), c.expected) << c.name;
}

// The box is 280 wide and stands on the chosen side if it fits on the display there, else on the
// other side. With room on neither, it lies over the window at the display's edge on the chosen
// side. A window at x 0, 600 wide, leaves no room on the left, so the box moves to x 600. For a
// window 1280 wide on the right side, x is 1280 - 280 = 1000.
TEST (ToolBoxTest, ADockedToolBoxStandsBesideTheWindowAtNineTenthsOfItsHeightOnTheDisplay)
{
    const juce::Rectangle<int> screen (0, 0, 1280, 800);
    const struct
    {
        const char* name;
        juce::Rectangle<int> window;
        ToolBox::DockingPosition position;
        // The vertical position is the window's top, moved so that the box stays on the display: a
        // top of 700 with a height of 358 would end at 1058, so it becomes 800 - 358 = 442. An
        // empty display switches off both this shift and the change of side, which is why the last
        // but one row keeps its negative coordinates.
        juce::Rectangle<int> display, expected;
    } cases[] =
    {
        { "left",                               { 400, 100, 573, 398 },  ToolBox::left,     screen, { 120, 100, 280, 358 } },   // 358.2 rounds down
        { "right",                              { 400, 100, 573, 398 },  ToolBox::right,    screen, { 973, 100, 280, 358 } },
        { "355.5 rounds up",                    { 400, 100, 573, 395 },  ToolBox::left,     screen, { 120, 100, 280, 356 } },
        { "at the screen's left edge",          { 0, 50, 600, 400 },     ToolBox::left,     screen, { 600, 50, 280, 360 } },
        { "at the screen's right edge",         { 900, 50, 380, 400 },   ToolBox::right,    screen, { 620, 50, 280, 360 } },
        { "room on neither side",               { 0, 0, 1280, 700 },     ToolBox::left,     screen, { 0, 0, 280, 630 } },
        { "room on neither side, right",        { 0, 0, 1280, 700 },     ToolBox::right,    screen, { 1000, 0, 280, 630 } },
        { "above the screen's top edge",        { 400, -20, 573, 398 },  ToolBox::left,     screen, { 120, 0, 280, 358 } },
        { "below the screen's bottom edge",     { 400, 700, 573, 398 },  ToolBox::left,     screen, { 120, 442, 280, 358 } },
        { "a second display on the right",      { 1300, 100, 400, 300 }, ToolBox::left,     { 1280, 0, 1024, 768 }, { 1700, 100, 280, 270 } },
        { "no display known",                   { 0, -20, 100, 0 },      ToolBox::left,     {},     { -280, -20, 280, 0 } },
        { "detached",                           { 400, 100, 573, 398 },  ToolBox::detached, screen, {} },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ToolBox::dockedBounds (c.window, c.position, c.display), c.expected) << c.name;
}

TEST (ToolBoxTest, WindowLayoutKeepsTheTitleBandAndFifthsOfTheInnerWidthForButtons)
{
    // A border of 2 on each side leaves 276 of the 280, and a fifth of that is 55 in whole pixels.
    // The fourth button therefore starts at 2 + 3 * 55 = 167. The title and the button row take 24
    // each, so the stack starts at 48 and has 630 - 48 - 2 = 580 left.
    const auto normal = vantor::ToolBoxWindow::layoutFor (280, 630);
    EXPECT_EQ (normal.buttons[0], juce::Rectangle<int> (2, 24, 55, 24));
    EXPECT_EQ (normal.buttons[3], juce::Rectangle<int> (167, 24, 55, 24));   // the last fifth stays empty
    EXPECT_EQ (normal.stack, juce::Rectangle<int> (2, 48, 276, 580));
    EXPECT_EQ (normal.resizeCorner, juce::Rectangle<int> (260, 610, 20, 20));

    // Lower than title and button row, and a size that is negative: nothing has a negative size.
    for (const auto& l : { vantor::ToolBoxWindow::layoutFor (40, 30), vantor::ToolBoxWindow::layoutFor (-5, -5) })
    {
        for (const auto& button : l.buttons)
        {
            EXPECT_GE (button.getWidth(), 0);
            EXPECT_GE (button.getHeight(), 0);
        }

        EXPECT_GE (l.stack.getHeight(), 0);
        EXPECT_GE (l.stack.getWidth(), 0);
    }

    // Of the 30 pixels, the title takes 24 and the bottom border 2, which leaves the buttons 4 and
    // the stack nothing.
    EXPECT_EQ (vantor::ToolBoxWindow::layoutFor (40, 30).buttons[0].getHeight(), 4);
    EXPECT_EQ (vantor::ToolBoxWindow::layoutFor (40, 30).stack.getHeight(), 0);
}

// 12 pixels of the stack belong to no panel. The rest is divided 40:30:30 as long as the
// properties editor's 30 % reaches its minimum. Below that it gets the minimum first, and the tree
// and the palette share what remains in the ratio 4:3.
TEST (ToolBoxTest, TheStackGivesThePropertiesEditorFiveRowsBeforeTheTreeAndPaletteKeepTheirShare)
{
    using vantor::ToolBoxWindow;
    // The rows fix this at 201: 682 - 12 = 670, and 30 % of it is 201. In the third row, 308 - 12
    // = 296 less 201 leaves 95, divided into 54 and 41.
    constexpr auto least = ToolBoxWindow::propertiesMinimumHeight;

    struct Case
    {
        const char* name;
        int stack;
        ToolBoxWindow::StackHeights expected;
    };

    const Case cases[] =
    {
        { "tall: 40, 30 and 30 % of the panels", 1012, { 400, 300, 300 } },
        { "where 30 % just holds five rows", 682, { 268, 201, 201 } },
        { "beside a 398 px window (the tool box 90 % of it)", 358 - 48 - 2, { 54, least, 41 } },
        { "room for the properties editor only", least + 12, { 0, least, 0 } },
        { "less than that", 100, { 0, 88, 0 } },
        { "no room", 0, { 0, 0, 0 } },
    };

    for (const auto& c : cases)
    {
        const auto heights = ToolBoxWindow::stackHeightsFor (c.stack);
        EXPECT_EQ (heights.tree, c.expected.tree) << c.name;
        EXPECT_EQ (heights.properties, c.expected.properties) << c.name;
        EXPECT_EQ (heights.palette, c.expected.palette) << c.name;
        // The heights have to use up the stack exactly, so that rounding loses no pixel. With no
        // room the sum is zero, not -12.
        EXPECT_EQ (heights.tree + heights.properties + heights.palette, juce::jmax (0, c.stack - 12)) << c.name;
    }
}

TEST (ToolBoxTest, UnsavedEditsAreAskedAboutAndTheAnswerDecidesWhatHappensToThem)
{
    using vantor::UnsavedEdits;
    using Answer = UnsavedEdits::Answer;

    //                   ask    save   choose discard proceed
    const UnsavedEdits::Plan goOn   { false, false, false, false, true };
    // While the question is open, no other flag may be set: the action must not go on before there
    // is an answer.
    const UnsavedEdits::Plan ask    { true,  false, false, false, false };
    const UnsavedEdits::Plan save   { false, true,  false, false, true };
    // Saving without a file does not proceed, unlike a plain save. Going on here would replace the
    // layout before the user had chosen where to keep it.
    const UnsavedEdits::Plan choose { false, false, true,  false, false };
    const UnsavedEdits::Plan drop   { false, false, false, true,  true };
    // Cancelling sets no flag at all, so the edits stay and the action is dropped.
    const UnsavedEdits::Plan stay   { false, false, false, false, false };

    const struct { bool unsaved, hasFile; Answer answer; UnsavedEdits::Plan plan; } cases[] = {
        { false, true,  Answer::notAsked, goOn },
        { false, false, Answer::cancel,   goOn },    // nothing to lose: whatever was answered, go on
        { true,  true,  Answer::notAsked, ask },
        { true,  false, Answer::notAsked, ask },
        { true,  true,  Answer::save,     save },
        { true,  false, Answer::save,     choose },  // no file to save to: the save dialog, the action waits
        { true,  true,  Answer::discard,  drop },
        { true,  false, Answer::discard,  drop },
        { true,  true,  Answer::cancel,   stay },
        { true,  false, Answer::cancel,   stay },
    };

    for (const auto& c : cases)
        EXPECT_TRUE (UnsavedEdits::decide (c.unsaved, c.hasFile, c.answer) == c.plan)
            << c.unsaved << c.hasFile << static_cast<int> (c.answer);
}
