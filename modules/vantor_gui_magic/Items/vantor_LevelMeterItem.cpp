/*
 * Connects a level meter to a source object that the layout refers to by name. The name is
 * resolved in update(), not in the constructor, and the editor's menu is built for the same source
 * type that update() asks for.
 */
#include "vantor_LevelMeterItem.h"

#include "../Core/vantor_Identifiers.h"
#include "../Layout/vantor_LayoutContext.h"
#include "../Layout/vantor_Stylesheet.h"
#include "../State/vantor_MagicGUIState.h"
#include "vantor_SourceChoices.h"

namespace vantor
{

std::unique_ptr<GuiItem> LevelMeterItem::factory (LayoutContext& builder, const juce::ValueTree& node)
{
    return std::make_unique<LevelMeterItem> (builder, node);
}

LevelMeterItem::LevelMeterItem (LayoutContext& builder, const juce::ValueTree& node)
    : GuiItem (builder, node)
{
    setColourTranslation ({
        { "background-color",     MagicLevelMeter::backgroundColourId },
        { "bar-background-color", MagicLevelMeter::barBackgroundColourId },
        { "outline-color",        MagicLevelMeter::outlineColourId },
        { "bar-fill-color",       MagicLevelMeter::barFillColourId },
        { "tickmark-color",       MagicLevelMeter::tickmarkColourId }
    });

    addAndMakeVisible (meter);
}

void LevelMeterItem::update()
{
    const auto sourceName = configNode.getProperty (IDs::source).toString();

    // The object is looked up again on every update, so one registered under this name later is
    // found by the next update.
    if (sourceName.isNotEmpty())
        meter.setSource (getMagicState().getObjectWithType<MagicLevelSource> (sourceName));
}

std::vector<SettableProperty> LevelMeterItem::getSettableProperties() const
{
    // The type given here has to match the one in update(), or the menu would offer objects that
    // the meter cannot show.
    return {
        { configNode, IDs::source, SettableProperty::Choice, {}, SourceChoices::menuOf<MagicLevelSource> (getMagicState()) }
    };
}

} // namespace vantor
