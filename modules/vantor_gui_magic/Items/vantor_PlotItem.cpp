/*
 * Connects a plot view to a source object that the layout refers to by name, and sets the view's
 * decay and gradient. All of this happens in update(), so the constructor only prepares the
 * colours and shows the view.
 */
#include "vantor_PlotItem.h"

#include "../Core/vantor_Identifiers.h"
#include "../Layout/vantor_LayoutContext.h"
#include "../Layout/vantor_Stylesheet.h"
#include "../State/vantor_MagicGUIState.h"
#include "vantor_SourceChoices.h"

namespace vantor
{

std::unique_ptr<GuiItem> PlotItem::factory (LayoutContext& builder, const juce::ValueTree& node)
{
    return std::make_unique<PlotItem> (builder, node);
}

PlotItem::PlotItem (LayoutContext& builder, const juce::ValueTree& node)
    : GuiItem (builder, node)
{
    setColourTranslation ({
        { "plot-color",               MagicPlotComponent::plotColourId },
        { "plot-fill-color",          MagicPlotComponent::plotFillColourId },
        { "plot-inactive-color",      MagicPlotComponent::plotInactiveColourId },
        { "plot-inactive-fill-color", MagicPlotComponent::plotInactiveFillColourId }
    });

    addAndMakeVisible (plot);
}

void PlotItem::update()
{
    const auto sourceName = configNode.getProperty (IDs::source).toString();

    // The lookup is repeated on every update, so a source registered after the item was built is
    // found by the next one.
    if (sourceName.isNotEmpty())
        plot.setSource (getMagicState().getObjectWithType<MagicPlotSource> (sourceName));

    // Decay and gradient are set unconditionally, unlike the source, so removing either property
    // takes effect on the next update.
    plot.setDecay (static_cast<float> (static_cast<double> (getProperty (IDs::plotDecay))));
    plot.setGradientFromText (configNode.getProperty (IDs::plotGradient).toString(), magicBuilder.getStylesheet());
}

std::vector<SettableProperty> PlotItem::getSettableProperties() const
{
    // The source menu has to use the same type as the lookup in update(), so that each name it
    // offers can be shown.
    return {
        { configNode, IDs::source,       SettableProperty::Choice,   {}, SourceChoices::menuOf<MagicPlotSource> (getMagicState()) },
        { configNode, IDs::plotDecay,    SettableProperty::Number,   {}, {} },
        { configNode, IDs::plotGradient, SettableProperty::Gradient, {}, {} }
    };
}

} // namespace vantor
