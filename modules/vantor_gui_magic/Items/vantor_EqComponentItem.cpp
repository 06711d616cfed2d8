#include "vantor_EqComponentItem.h"

#include "../State/vantor_MagicGUIState.h"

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

} // namespace vantor
