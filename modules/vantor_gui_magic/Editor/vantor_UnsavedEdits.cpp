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
            plan.save = hasLayoutFile;
            plan.chooseFile = ! hasLayoutFile;
            plan.proceed = hasLayoutFile;
            break;

        case Answer::discard:
            plan.discardAutoSave = true;
            plan.proceed = true;
            break;

        case Answer::cancel:
            break;
    }

    return plan;
}

} // namespace vantor
