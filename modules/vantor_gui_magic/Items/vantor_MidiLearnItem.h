#pragma once

#include "../Layout/vantor_GuiItem.h"
#include "../Widgets/vantor_MidiLearnComponent.h"

namespace vantor
{

/** The "MidiLearn" element: a MidiLearnComponent following the builder's state when that is a
    processor state. It has no colours and no properties of its own.
*/
class MidiLearnItem : public GuiItem
{
public:
    /** The element type the item registers under. */
    static const juce::Identifier elementType;

    /** The item for a "MidiLearn" node. */
    static std::unique_ptr<GuiItem> factory (LayoutContext& builder, const juce::ValueTree& node);

    MidiLearnItem (LayoutContext& builder, const juce::ValueTree& node);

    void update() override                               {}
    juce::Component* getWrappedComponent() override      { return &learn; }

private:
    MidiLearnComponent learn;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiLearnItem)
};

} // namespace vantor
