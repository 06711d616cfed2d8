#pragma once

#include "../Layout/vantor_GuiItem.h"
#include "../Visualisers/vantor_EqComponent.h"

namespace vantor
{

/** The "EqComponent" element: an equaliser display with fixed colours and sizes, reading the
    equaliser source (MagicEqSource) that the node's "source" names in the GUI state's object map.
    The view analyses on the GUI state's visualiser thread; the state outlives its builder's items.
*/
class EqComponentItem : public GuiItem
{
public:
    /** The item for an "EqComponent" node. */
    static std::unique_ptr<GuiItem> factory (LayoutContext& builder, const juce::ValueTree& node);

    /** Adds the view as a visible child and gives it the GUI state's visualiser thread for its analysis. */
    EqComponentItem (LayoutContext& builder, const juce::ValueTree& node);

    /** A "source" (the node's own attribute) that is not empty makes the view read that object when
        it is an equaliser source, else nothing; an empty one keeps the source.
    */
    void update() override;

    /** "source", a choice of the state's equaliser sources. */
    std::vector<SettableProperty> getSettableProperties() const override;

    juce::Component* getWrappedComponent() override     { return &view; }

private:
    EqComponent view;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EqComponentItem)
};

} // namespace vantor
