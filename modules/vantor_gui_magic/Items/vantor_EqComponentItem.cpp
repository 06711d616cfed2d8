#include "vantor_EqComponentItem.h"

namespace vantor
{

std::unique_ptr<GuiItem> EqComponentItem::factory (MagicGUIBuilder& builder, const juce::ValueTree& node)
{
    return std::make_unique<EqComponentItem> (builder, node);
}

EqComponentItem::EqComponentItem (MagicGUIBuilder& builder, const juce::ValueTree& node)
    : GuiItem (builder, node)
{
    addAndMakeVisible (view);
}

} // namespace vantor
