#pragma once

#include "../Layout/vantor_GuiItem.h"
#include "../Widgets/vantor_XYDragComponent.h"

namespace vantor
{

/** The "XYDragComponent" element: a two-dimensional pad whose values follow the parameters named by
    the node's "parameter-x" and "parameter-y" (its own values when unnamed or unknown), with the
    node's "right-click" parameter as a menu and the crosshair, radius, sense factor and jump-to-click
    taken from the stylesheet.
*/
class XYDraggerItem : public GuiItem
{
public:
    /** The item for an "XYDragComponent" node. */
    static std::unique_ptr<GuiItem> factory (LayoutContext& builder, const juce::ValueTree& node);

    /** Sets up the pad and the colour names it answers to; reads no property. */
    XYDraggerItem (LayoutContext& builder, const juce::ValueTree& node);

    /** Applies the node's parameters and the pad's style (see the class comment). */
    void update() override;

    /** The pad properties offered to the layout editor. */
    std::vector<SettableProperty> getSettableProperties() const override;

    juce::Component* getWrappedComponent() override     { return &dragger; }

private:
    XYDragComponent dragger;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XYDraggerItem)
};

} // namespace vantor
