#pragma once

#include "../Layout/vantor_GuiItem.h"
#include "../Widgets/vantor_MidiDrumpadComponent.h"

namespace vantor
{

/** The "DrumpadComponent" element: a grid of pads playing into the GUI state's keyboard state, its
    "pad-rows" and "pad-columns" (3 each when unset) and "pad-root-note" from the stylesheet.
*/
class DrumpadItem : public GuiItem
{
public:
    /** The item for a "DrumpadComponent" node. */
    static std::unique_ptr<GuiItem> factory (LayoutContext& builder, const juce::ValueTree& node);

    /** A 3 by 3 grid from note 60, and the colour names it answers to. */
    DrumpadItem (LayoutContext& builder, const juce::ValueTree& node);

    /** Applies grid size and root note; an unset root note keeps the current one. */
    void update() override;

    /** The grid properties offered to the layout editor. */
    std::vector<SettableProperty> getSettableProperties() const override;

    juce::Component* getWrappedComponent() override     { return &drumpad; }

private:
    MidiDrumpadComponent drumpad;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DrumpadItem)
};

} // namespace vantor
