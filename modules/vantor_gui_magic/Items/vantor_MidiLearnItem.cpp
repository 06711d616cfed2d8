/*
 * Shows a MIDI learn component and links it to the processor state once, in the constructor;
 * update() does nothing, so applying the layout again leaves that link alone.
 */
#include "vantor_MidiLearnItem.h"

#include "../Layout/vantor_LayoutContext.h"
#include "../Layout/vantor_Stylesheet.h"
#include "../State/vantor_MagicGUIState.h"
#include "../State/vantor_MagicProcessorState.h"

namespace vantor
{

const juce::Identifier MidiLearnItem::elementType { "MidiLearn" };

std::unique_ptr<GuiItem> MidiLearnItem::factory (LayoutContext& builder, const juce::ValueTree& node)
{
    return std::make_unique<MidiLearnItem> (builder, node);
}

MidiLearnItem::MidiLearnItem (LayoutContext& builder, const juce::ValueTree& node)
    : GuiItem (builder, node)
{
    // Casting the pointer gives null instead of throwing when the state is not a processor state.
    learn.setProcessorState (dynamic_cast<MagicProcessorState*> (&builder.getMagicState()));
    addAndMakeVisible (learn);
}

} // namespace vantor
