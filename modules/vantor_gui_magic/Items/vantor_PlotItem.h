#pragma once

#include "../Layout/vantor_GuiItem.h"
#include "../Visualisers/vantor_MagicPlotComponent.h"

namespace vantor
{

/** The "Plot" element: a MagicPlotComponent showing the plot source that the node's "source" names
    in the GUI state's object map, with the decay of "plot-decay" and the fill of "plot-gradient".
*/
class PlotItem : public GuiItem
{
public:
    /** The item for a "Plot" node. */
    static std::unique_ptr<GuiItem> factory (LayoutContext& builder, const juce::ValueTree& node);

    /** The item with its view and its colour list; reads no property. */
    PlotItem (LayoutContext& builder, const juce::ValueTree& node);

    /** A "source" (the node's own attribute) that is not empty makes the view show that object when it
        is a plot source, else nothing; an empty one keeps the source. Then the decay (through the
        stylesheet; unset reads 0) and the gradient (the node's own attribute; empty removes it).
    */
    void update() override;

    /** "source" (a choice of the state's plot sources), "plot-decay" and "plot-gradient". */
    std::vector<SettableProperty> getSettableProperties() const override;

    juce::Component* getWrappedComponent() override     { return &plot; }

    MagicPlotComponent& getPlotComponent() noexcept     { return plot; }

private:
    MagicPlotComponent plot;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlotItem)
};

} // namespace vantor
