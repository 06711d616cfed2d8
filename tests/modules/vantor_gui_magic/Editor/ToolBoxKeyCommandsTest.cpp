/*
 * Runs a table of key presses through the static lookup commandFor and compares each result with
 * the expected command. A row holds a key code, a set of modifiers and the command they must give,
 * and nothing is carried from one row to the next. No component, window or display takes part, so
 * the mapping is checked apart from the code that acts on it.
 */
#include <gtest/gtest.h>

#include <vantor_gui_magic/Editor/vantor_ToolBoxKeyCommands.h>

using Command = vantor::ToolBoxKeyCommands::Command;

TEST (ToolBoxKeyCommandsTest, MapsKeysToCommandsInEitherCaseWithTheCommandModifier)
{
    const auto none  = juce::ModifierKeys();
    // JUCE's commandModifier is Ctrl on Linux and Windows and the Command key on macOS, so the
    // "Ctrl" in the row names holds for the first two.
    const auto cmd   = juce::ModifierKeys (juce::ModifierKeys::commandModifier);
    const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
    const auto alt   = juce::ModifierKeys (juce::ModifierKeys::altModifier);
    const auto cmdShift = juce::ModifierKeys (juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier);
    const auto cmdAlt   = juce::ModifierKeys (juce::ModifierKeys::commandModifier | juce::ModifierKeys::altModifier);

    // Deletion is expected with or without a modifier, while the letters need the command
    // modifier. Shift, not the case of the letter, separates redo from undo: 'Z' with cmd is undo,
    // yet 'z' with cmdShift is redo.
    const struct { const char* name; int code; juce::ModifierKeys modifiers; Command expected; } cases[] =
    {
        { "Backspace",                     juce::KeyPress::backspaceKey, none,     Command::deleteNode },
        { "Delete",                        juce::KeyPress::deleteKey,    none,     Command::deleteNode },
        { "Ctrl+Delete",                   juce::KeyPress::deleteKey,    cmd,      Command::deleteNode },
        { "Shift+Backspace",               juce::KeyPress::backspaceKey, shift,    Command::deleteNode },
        { "Ctrl+c as X11 sends it",        'c',                          cmd,      Command::copy },
        { "Ctrl+C",                        'C',                          cmd,      Command::copy },
        { "Ctrl+Alt+c",                    'c',                          cmdAlt,   Command::copy },
        { "Ctrl+v",                        'v',                          cmd,      Command::paste },
        { "Ctrl+V",                        'V',                          cmd,      Command::paste },
        { "Ctrl+z",                        'z',                          cmd,      Command::undo },
        { "Ctrl+Z",                        'Z',                          cmd,      Command::undo },
        { "Ctrl+Shift+z",                  'z',                          cmdShift, Command::redo },
        { "Ctrl+Shift+Z",                  'Z',                          cmdShift, Command::redo },
        { "c alone",                       'c',                          none,     Command::none },
        { "Shift+Z",                       'Z',                          shift,    Command::none },
        { "Alt+v",                         'v',                          alt,      Command::none },
        { "Ctrl+x",                        'x',                          cmd,      Command::none },
        { "Ctrl+a",                        'a',                          cmd,      Command::none },
        { "Ctrl+Up",                       juce::KeyPress::upKey,        cmd,      Command::none },
        { "Ctrl+F3",                       juce::KeyPress::F3Key,        cmd,      Command::none },
        { "Ctrl+Return",                   juce::KeyPress::returnKey,    cmd,      Command::none },
    };

    // The text character is passed as 0, so the command has to come from the key code and
    // modifiers alone. EXPECT lets the remaining rows run after a mismatch, and the name tells
    // which row failed.
    for (const auto& c : cases)
        EXPECT_EQ (vantor::ToolBoxKeyCommands::commandFor (juce::KeyPress (c.code, c.modifiers, 0)), c.expected) << c.name;
}
