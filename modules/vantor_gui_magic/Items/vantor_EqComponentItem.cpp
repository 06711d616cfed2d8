/*
 * Shows an equaliser view of the source that the node names. The constructor gives the view its
 * analysis thread before update() can hand it a source by name.
 */
#include "vantor_EqComponentItem.h"

#include "../Core/vantor_Identifiers.h"
#include "../State/vantor_MagicGUIState.h"
#include "vantor_SourceChoices.h"

namespace vantor
{

std::unique_ptr<GuiItem> EqComponentItem::factory (LayoutContext& builder, const juce::ValueTree& node)
{
    return std::make_unique<EqComponentItem> (builder, node);
}

EqComponentItem::EqComponentItem (LayoutContext& builder, const juce::ValueTree& node)
    : GuiItem (builder, node)
{
    view.setAnalysisThread (&getMagicState().getVisualiserThread());
    addAndMakeVisible (view);
}

void EqComponentItem::update()
{
    const auto sourceName = configNode.getProperty (IDs::source).toString();

    if (sourceName.isNotEmpty())
        view.setSource (getMagicState().getObjectWithType<MagicEqSource> (sourceName));
}

std::vector<SettableProperty> EqComponentItem::getSettableProperties() const
{
    // The menu is built for the same type that update() looks up, so the choices offered suit the
    // view.
    return {
        { configNode, IDs::source, SettableProperty::Choice, {}, SourceChoices::menuOf<MagicEqSource> (getMagicState()) }
    };
}

} // namespace vantor
