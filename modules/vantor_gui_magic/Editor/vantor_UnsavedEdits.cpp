/*
 * Decides how an action that replaces the layout may go on while edits are unsaved, and words the
 * message about edits left behind at closing. decide() depends on its three arguments alone and
 * touches no file or window, so the caller puts the question, then calls it again with the answer.
 */
#include "vantor_UnsavedEdits.h"

namespace vantor
{

UnsavedEdits::Plan UnsavedEdits::decide (bool hasUnsavedEdits, bool hasLayoutFile, Answer answer) noexcept
{
    Plan plan;

    if (! hasUnsavedEdits)
    {
        plan.proceed = true;
        return plan;
    }

    switch (answer)
    {
        case Answer::notAsked:
            plan.ask = true;
            break;

        case Answer::save:
            // With a layout file the plan is save and proceed; without one only chooseFile is set,
            // so this try ends at the dialog.
            plan.save = hasLayoutFile;
            plan.chooseFile = ! hasLayoutFile;
            plan.proceed = hasLayoutFile;
            break;

        case Answer::discard:
            plan.discardAutoSave = true;
            plan.proceed = true;
            break;

        case Answer::cancel:
            // Every flag stays false: the action is dropped and nothing is saved or discarded.
            break;
    }

    return plan;
}

juce::String UnsavedEdits::describeClosing (const juce::File& keptIn, const juce::String& reason)
{
    // Placeholders are filled in after translation, so the lookup key stays the same for any path.
    const auto stay = TRANS ("The layout editor was closed with edits that are in no layout file. They stay in the layout "
                             "while the program or plug-in that shows it runs, and show when the layout editor opens again");

    if (keptIn != juce::File())
        return stay + TRANS ("; a copy was kept in FLNM.").replace ("FLNM", keptIn.getFullPathName());

    return stay + TRANS (", but no copy could be kept in a file: REASON. Use \"Save XML\" before closing the layout editor "
                         "to keep them in a file.").replace ("REASON", reason);
}

} // namespace vantor
