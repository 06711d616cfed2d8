#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{

/** The tool box's keyboard commands on layout nodes. Letters are matched in either case, because on
    X11 Ctrl+C arrives as 'c'; the command modifier must be down for them, other modifiers may be too.
*/
struct ToolBoxKeyCommands
{
    enum class Command
    {
        none,
        deleteNode,     ///< Backspace or Delete, with any modifiers
        copy,           ///< command + C
        paste,          ///< command + V
        undo,           ///< command + Z
        redo            ///< command + shift + Z
    };

    /** The command a key press stands for; the tool box consumes every key that gives one. */
    static Command commandFor (const juce::KeyPress& key) noexcept;
};

} // namespace vantor
