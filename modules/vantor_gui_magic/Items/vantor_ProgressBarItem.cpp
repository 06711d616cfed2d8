/*
 * Prepares a progress bar from its layout node without starting it. update() stores the new number
 * of steps, resets the bar to it, and then sets the colours and the two callbacks that the bar
 * runs on a tick and on completion. The step count lives in a member because the bar refers to it
 * for as long as it exists.
 */
#include "vantor_ProgressBarItem.h"

#include "../Core/vantor_Identifiers.h"
#include "../Layout/vantor_LayoutContext.h"
#include "../Layout/vantor_Stylesheet.h"
#include "../State/vantor_MagicGUIState.h"

namespace vantor
{

namespace
{
    /** Every hexadecimal digit of the text, in order, as ARGB; other characters are skipped. */
    juce::Colour colourFromHexText (const juce::String& text)
    {
        // Alpha comes first: "#ff336699" gives an opaque blue, while "336699" leaves alpha at 0
        // and so is fully transparent.
        return juce::Colour (static_cast<juce::uint32> (text.getHexValue32()));
    }
}

//==============================================================================
std::unique_ptr<GuiItem> ProgressBarItem::factory (LayoutContext& builder, const juce::ValueTree& node)
{
    return std::make_unique<ProgressBarItem> (builder, node);
}

ProgressBarItem::ProgressBarItem (LayoutContext& builder, const juce::ValueTree& node)
    : GuiItem (builder, node)
{
    addAndMakeVisible (bar);
}

//==============================================================================
void ProgressBarItem::update()
{
    // Stored in the member before the reset, so that the bar, which watches that member, and the
    // reset work with the same number.
    maxValue = static_cast<double> (getProperty (IDs::maxvalue));
    bar.reset (maxValue);

    bar.setColour (juce::ProgressBar::backgroundColourId, colourFromHexText (getProperty (IDs::progressBkcolor).toString()));
    bar.setColour (juce::ProgressBar::foregroundColourId, colourFromHexText (getProperty (IDs::progressForecolor).toString()));

    const auto tickTrigger = getProperty (IDs::ontimer).toString();
    const auto completionTrigger = getProperty (IDs::oncomplete).toString();

    // An empty function replaces the old callback when no trigger is named; otherwise a trigger
    // from an earlier state of the node would go on firing.
    bar.onTimer = tickTrigger.isNotEmpty() ? getMagicState().getTrigger (tickTrigger) : std::function<void()>();
    bar.onComplete = completionTrigger.isNotEmpty() ? getMagicState().getTrigger (completionTrigger) : std::function<void()>();
}

//==============================================================================
std::vector<SettableProperty> ProgressBarItem::getSettableProperties() const
{
    return {
        { configNode, IDs::maxvalue,          SettableProperty::Number, {}, {} },
        { configNode, IDs::intertimeval,      SettableProperty::Number, {}, {} },
        { configNode, IDs::progressBkcolor,   SettableProperty::Text,   {}, {} },
        { configNode, IDs::progressForecolor, SettableProperty::Text,   {}, {} },
        { configNode, IDs::ontimer,           SettableProperty::Choice, {}, magicBuilder.createTriggerMenuLambda() },
        { configNode, IDs::oncomplete,        SettableProperty::Choice, {}, magicBuilder.createTriggerMenuLambda() }
    };
}

} // namespace vantor
