/*
 * Maps a key press to a tool box command, by key code first and modifiers second, without touching
 * any state.
 */
#include "vantor_ToolBoxKeyCommands.h"

namespace vantor
{

ToolBoxKeyCommands::Command ToolBoxKeyCommands::commandFor (const juce::KeyPress& key) noexcept
{
    const auto code = key.getKeyCode();

    if (code == juce::KeyPress::backspaceKey || code == juce::KeyPress::deleteKey)
        return Command::deleteNode;

    const auto modifiers = key.getModifiers();

    if (! modifiers.isCommandDown())
        return Command::none;

    // Only ASCII letters fold: special keys have codes far above them.
    const auto letter = code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code;

    // A 'z' (122) has become 'Z' (90) here; shift matters for this letter alone, so
    // command+shift+C still copies.
    switch (letter)
    {
        case 'C': return Command::copy;
        case 'V': return Command::paste;
        case 'Z': return modifiers.isShiftDown() ? Command::redo : Command::undo;
        default:  return Command::none;
    }
}

} // namespace vantor
