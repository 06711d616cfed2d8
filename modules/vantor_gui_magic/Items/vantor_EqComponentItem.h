#pragma once

#include "../Layout/vantor_GuiItem.h"
#include "../Visualisers/vantor_EqComponent.h"

namespace vantor
{

/** The "EqComponent" element: an equaliser display with fixed colours and sizes. It reads no
    property; whatever feeds the view finds it through the builder (findWidgetWithId) or getEqComponent.
    The view analyses on the GUI state's visualiser thread; the state outlives its builder's items.
*/
class EqComponentItem : public GuiItem
{
public:
    /** The item for an "EqComponent" node. */
    static std::unique_ptr<GuiItem> factory (LayoutContext& builder, const juce::ValueTree& node);

    /** Adds the view as a visible child and gives it the GUI state's visualiser thread for its analysis. */
    EqComponentItem (LayoutContext& builder, const juce::ValueTree& node);

    /** Nothing to read: the view has no settable properties. */
    void update() override     {}

    juce::Component* getWrappedComponent() override     { return &view; }

    EqComponent& getEqComponent() noexcept              { return view; }

private:
    EqComponent view;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EqComponentItem)
};

} // namespace vantor
