// Built in place of the layout editor when the engine is configured without it
// (VANTOR_WITH_EDITOR=OFF): no window gets a tool box.

#include "vantor_AttachedToolBox.h"

namespace vantor
{

std::unique_ptr<AttachedToolBox> makeAttachedToolBox (juce::Component&, MagicGUIBuilder&, const juce::String&)
{
    return nullptr;
}

} // namespace vantor
