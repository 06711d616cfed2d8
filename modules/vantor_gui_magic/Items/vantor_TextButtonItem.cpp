/*
 * Drives a JUCE text button from layout properties. The constructor ties the button to the
 * builder's radio button manager and to the stylesheet's colour names; update() then reads the
 * properties and applies them to that same button. A named parameter is looked up for the radio
 * handler, and is also attached to the button when bindsParameterByAttachment agrees.
 */
#include "vantor_TextButtonItem.h"

#include "../Core/vantor_Identifiers.h"
#include "../Layout/vantor_LayoutContext.h"
#include "../Layout/vantor_Stylesheet.h"
#include "../State/vantor_MagicGUIState.h"

namespace vantor
{

TextButtonItem::TextButtonItem (LayoutContext& builder, const juce::ValueTree& node)
    : GuiItem (builder, node),
      radioHandler (button, builder.getRadioButtonManager())
{
    setColourTranslation ({ { "button-color",    juce::TextButton::buttonColourId },
                            { "button-on-color", juce::TextButton::buttonOnColourId },
                            { "button-off-text", juce::TextButton::textColourOffId },
                            { "button-on-text",  juce::TextButton::textColourOnId } });
    addAndMakeVisible (button);
}

std::unique_ptr<GuiItem> TextButtonItem::factory (LayoutContext& builder, const juce::ValueTree& node)
{
    return std::make_unique<TextButtonItem> (builder, node);
}

void TextButtonItem::update()
{
    // The old attachment goes before a new one is made, so two attachments never drive the button
    // at once; without a binding it simply stays null.
    attachment.reset();

    auto& state = getMagicState();
    const auto parameterId = configNode.getProperty (IDs::parameter).toString();
    const auto radioValue = getProperty (IDs::buttonRadioValue);

    if (bindsParameterByAttachment (parameterId, radioValue))
        attachment = state.createAttachment (parameterId, button);

    const auto group = static_cast<int> (getProperty (IDs::buttonRadioGroup));

    if (group > 0)
        button.setRadioGroupId (group);

    // A button with neither a parameter nor a group above 0 stays momentary and only fires its
    // click trigger; an unset group reads as 0.
    button.setClickingTogglesState (parameterId.isNotEmpty() || group > 0);
    button.setButtonText (getProperty (IDs::textButtonText).toString());

    const auto trigger = getProperty (IDs::textButtonOnClick).toString();

    if (trigger.isNotEmpty())
        button.onClick = state.getTrigger (trigger);

    // An empty id skips the lookup, and the handler then gets the radio value with a null
    // parameter.
    radioHandler.setRadioGroupValue (radioValue, parameterId.isNotEmpty() ? state.getParameter (parameterId) : nullptr);
}

std::vector<SettableProperty> TextButtonItem::getSettableProperties() const
{
    return {
        { configNode, IDs::parameter, SettableProperty::Choice, {}, magicBuilder.createParameterMenuLambda() },
        { configNode, IDs::textButtonText, SettableProperty::Text, {}, {} },
        { configNode, IDs::textButtonOnClick, SettableProperty::Choice, {}, magicBuilder.createTriggerMenuLambda() },
        { configNode, IDs::buttonRadioGroup, SettableProperty::Number, {}, {} },
        { configNode, IDs::buttonRadioValue, SettableProperty::Number, {}, {} },
    };
}

} // namespace vantor
