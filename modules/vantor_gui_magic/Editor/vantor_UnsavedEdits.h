#pragma once

#include <juce_core/juce_core.h>

namespace vantor
{

/** What the editor does before an action that replaces the layout it shows (loading another file,
    clearing it, closing): with edits that no file holds it first asks the user to save them, to
    discard them or to cancel the action. The rule alone, without the question's window.
*/
struct UnsavedEdits
{
    /** The user's answer; notAsked before the question was put. */
    enum class Answer
    {
        notAsked,
        save,
        discard,
        cancel
    };

    /** What to do, in this order: ask (and stop until the answer comes), save to the layout file
        (and stop when that fails), choose a file to save to (and stop: the action waits for the
        user's next try), discard the autosave of the edits, and go on with the action.
    */
    struct Plan
    {
        bool ask = false;
        bool save = false;
        bool chooseFile = false;
        bool discardAutoSave = false;
        bool proceed = false;

        bool operator== (const Plan& other) const noexcept
        {
            return ask == other.ask && save == other.save && chooseFile == other.chooseFile
                   && discardAutoSave == other.discardAutoSave && proceed == other.proceed;
        }
    };

    /** The plan for the action, given whether the layout holds unsaved edits, whether a layout file
        is known to save them to, and the answer so far. Without unsaved edits the action goes on
        at once; saving without a layout file opens the save dialog instead of the action.
    */
    static Plan decide (bool hasUnsavedEdits, bool hasLayoutFile, Answer answer) noexcept;

    /** The line that tells what became of the unsaved edits of a layout editor that was closed:
        they stay in the layout's state, and a copy is in the file they were kept in, or, for an
        empty file, none could be kept for the reason given, and "Save XML" before closing keeps
        them.
    */
    static juce::String describeClosing (const juce::File& keptIn, const juce::String& reason);
};

} // namespace vantor
