#include "vantor_MidiLearnItem.h"

#include "../General/vantor_MagicGUIBuilder.h"
#include "../General/vantor_MagicProcessorState.h"

namespace vantor
{

const juce::Identifier MidiLearnItem::elementType { "MidiLearn" };

std::unique_ptr<GuiItem> MidiLearnItem::factory (MagicGUIBuilder& builder, const juce::ValueTree& node)
{
    return std::make_unique<MidiLearnItem> (builder, node);
}

MidiLearnItem::MidiLearnItem (MagicGUIBuilder& builder, const juce::ValueTree& node)
    : GuiItem (builder, node)
{
    learn.setProcessorState (dynamic_cast<MagicProcessorState*> (&builder.getMagicState()));
    addAndMakeVisible (learn);
}

} // namespace vantor
