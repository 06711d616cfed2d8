/*
 * Drives a text label from its layout node. update() first sets the fixed text and the look, then
 * makes the optional connections: a parameter, a GUI-state property and a trigger. A parameter is
 * connected through attachToParameter(), which covers both directions: the attachment writes the
 * parameter's value into the label without notification, and the label's text-change callback
 * sends typed text back through the same attachment.
 */
#include "vantor_LabelItem.h"

#include "../Core/vantor_Identifiers.h"
#include "../Core/vantor_TextHelpers.h"
#include "../Layout/vantor_LayoutContext.h"
#include "../Layout/vantor_Stylesheet.h"
#include "../State/vantor_MagicGUIState.h"

namespace vantor
{

std::unique_ptr<GuiItem> LabelItem::factory (LayoutContext& builder, const juce::ValueTree& node)
{
    return std::make_unique<LabelItem> (builder, node);
}

LabelItem::LabelItem (LayoutContext& builder, const juce::ValueTree& node)
    : GuiItem (builder, node)
{
    setColourTranslation ({
        { "label-background",         juce::Label::backgroundColourId },
        { "label-outline",            juce::Label::outlineColourId },
        { "label-text",               juce::Label::textColourId },
        { "label-editing-background", juce::Label::backgroundWhenEditingColourId },
        { "label-editing-outline",    juce::Label::outlineWhenEditingColourId },
        { "label-editing-text",       juce::Label::textWhenEditingColourId }
    });

    addAndMakeVisible (label);
}

//==============================================================================
void LabelItem::update()
{
    // A label bound to a property shows that property; writing "text" into it on every update would
    // overwrite the property's value, so "text" is used only while the label is not bound.
    const auto valuePath = getProperty (IDs::labelValue).toString();

    if (valuePath.isEmpty())
        label.setText (getProperty (IDs::labelText).toString(), juce::dontSendNotification);

    label.setJustificationType (findJustification (getProperty (IDs::labelJustification).toString(),
                                                   juce::Justification::centredLeft));

    label.setFont (getPlainFontProperty (IDs::labelFontSize));

    // The flags are single click, double click and whether losing focus discards the edit, so
    // typed text is kept when focus leaves. This has to come before attachToParameter(), which
    // makes the label editable whatever this property says.
    label.setEditable (static_cast<bool> (getProperty (IDs::editable)), false, false);

    const auto parameterId = getProperty (IDs::parameter).toString();

    if (parameterId.isNotEmpty())
        if (auto* parameter = getMagicState().getParameter (parameterId))
            attachToParameter (*parameter);

    // From here the label's text and the property share one value, so an edit in the label changes
    // the property and a change of the property shows in the label.
    if (valuePath.isNotEmpty())
        label.getTextValue().referTo (getMagicState().getPropertyAsValue (valuePath));

    const auto indents = getProperty (IDs::editboxTopleft).toString();

    if (indents.isNotEmpty())
    {
        // Empty pieces are dropped before counting: "4,,2" gives the indents 4 and 2, a third
        // number is ignored, and "4" alone leaves the indents as they were.
        auto pieces = juce::StringArray::fromTokens (indents, ",", {});
        pieces.removeEmptyStrings (false);

        if (pieces.size() >= 2)
            label.setEditorIndents (truncateToInt (leadingNumber (pieces[0])), truncateToInt (leadingNumber (pieces[1])));
    }

    const auto trigger = getProperty (IDs::ontextChange).toString();

    // Assigned only when a trigger is named, so that otherwise the callback installed by
    // attachToParameter() stays in place.
    if (trigger.isNotEmpty())
        label.onTextChange = getMagicState().getTrigger (trigger);
}

// Both callbacks capture the parameter by reference, so it must outlive the label's connection to
// it.
void LabelItem::attachToParameter (juce::RangedAudioParameter& parameter)
{
    label.setEditable (true, false, false);

    // The attachment delivers the value in the parameter's own units, while getText() wants 0 to
    // 1. In a linear range of 0 to 10 with step 0.5, 3.3 snaps to 3.5 and is passed on as 0.35.
    // Setting the text without notification keeps this display update from running onTextChange
    // and writing back to the parameter.
    attachment = std::make_unique<juce::ParameterAttachment> (parameter, [this, &parameter] (float value)
    {
        const auto normalised = parameter.convertTo0to1 (parameter.getNormalisableRange().snapToLegalValue (value));
        label.setText (parameter.getText (normalised, 0), juce::dontSendNotification);
    });

    // The reverse path: the text becomes a value held to 0 to 1, then a legal value in the
    // parameter's units, which is what the attachment expects. A result of 1.2 is cut to 1.0,
    // which is 10 in a range of 0 to 10.
    label.onTextChange = [this, &parameter]
    {
        const auto normalised = juce::jlimit (0.0f, 1.0f, parameter.getValueForText (label.getText()));

        if (attachment != nullptr)
            attachment->setValueAsCompleteGesture (parameter.getNormalisableRange().snapToLegalValue (parameter.convertFrom0to1 (normalised)));
    };

    // Creating an attachment does not call back by itself; without this the label would not show
    // the parameter until its next change.
    attachment->sendInitialUpdate();
}

//==============================================================================
std::vector<SettableProperty> LabelItem::getSettableProperties() const
{
    return {
        { configNode, IDs::labelText,          SettableProperty::Text,   {}, {} },
        { configNode, IDs::labelJustification, SettableProperty::Choice, {},
                                               magicBuilder.createChoicesMenuLambda (getChoiceNames (makeJustificationsChoices())) },
        { configNode, IDs::labelFontSize,      SettableProperty::Number, {}, {} },
        { configNode, IDs::editable,           SettableProperty::Toggle, {}, {} },
        { configNode, IDs::parameter,          SettableProperty::Choice, {}, magicBuilder.createParameterMenuLambda() },
        { configNode, IDs::labelValue,         SettableProperty::Choice, {}, magicBuilder.createPropertiesMenuLambda() },
        { configNode, IDs::editboxTopleft,     SettableProperty::Text,   {}, {} },
        { configNode, IDs::ontextChange,       SettableProperty::Choice, {}, magicBuilder.createTriggerMenuLambda() }
    };
}

} // namespace vantor
