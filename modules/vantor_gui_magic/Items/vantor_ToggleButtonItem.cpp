/*
 * Turns a layout node into an image-drawn toggle button. The on/off state can be tied to a
 * parameter attachment, to a GUI-state property or to a radio group, and update() applies these
 * one after the other to the same button. Text, images and the click trigger are read in the same
 * pass, with pictures fetched by name from the embedded resources. getSettableProperties() offers
 * the editor the same properties that update() reads.
 */
#include "vantor_ToggleButtonItem.h"

#include "../Core/vantor_Identifiers.h"
#include "../Layout/vantor_LayoutContext.h"
#include "../Layout/vantor_Stylesheet.h"
#include "../State/vantor_MagicGUIState.h"
#include "../Core/vantor_Resources.h"

namespace vantor
{

ToggleButtonItem::ToggleButtonItem (LayoutContext& builder, const juce::ValueTree& node)
    : GuiItem (builder, node),
      radioHandler (button, builder.getRadioButtonManager())
{
    setColourTranslation ({ { "toggle-text",          juce::ToggleButton::textColourId },
                            { "toggle-tick",          juce::ToggleButton::tickColourId },
                            { "toggle-tick-disabled", juce::ToggleButton::tickDisabledColourId } });
    addAndMakeVisible (button);
}

std::unique_ptr<GuiItem> ToggleButtonItem::factory (LayoutContext& builder, const juce::ValueTree& node)
{
    return std::make_unique<ToggleButtonItem> (builder, node);
}

void ToggleButtonItem::update()
{
    // Releasing the attachment first keeps the old parameter from driving the button while the new
    // binding is made.
    attachment.reset();

    auto& state = getMagicState();
    const auto parameterId = configNode.getProperty (IDs::parameter).toString();
    const auto radioValue = getProperty (IDs::buttonRadioValue);

    // When this is false the attachment stays null, and a named parameter reaches the button's
    // logic only through the radio handler below.
    if (bindsParameterByAttachment (parameterId, radioValue))
        attachment = state.createAttachment (parameterId, button);

    button.setButtonText (getProperty (IDs::toggleText).toString());
    button.setFontSize (getProperty (IDs::toggleFontSize));
    // The position is read from the node itself, whereas the text and font size go through
    // getProperty; the foreground image position below is read from the node too.
    button.setTextPosition (configNode.getProperty (IDs::textPosition).toString());

    const auto valuePath = getProperty (IDs::toggleValue).toString();

    // After referTo the button's toggle state and the GUI-state property share one value source,
    // so a change on either side shows on the other.
    if (valuePath.isNotEmpty())
        button.getToggleStateValue().referTo (state.getPropertyAsValue (valuePath));

    const auto group = static_cast<int> (getProperty (IDs::buttonRadioGroup));

    // Group ids start at 1 here: an unset property converts to 0 and makes no group. A member must
    // toggle on click, or clicking could not select it.
    if (group > 0)
    {
        button.setRadioGroupId (group);
        button.setClickingTogglesState (true);
    }

    radioHandler.setRadioGroupValue (radioValue, parameterId.isNotEmpty() ? state.getParameter (parameterId) : nullptr);

    // Takes a property name, not a file name: the property's text is what names the resource to
    // load.
    const auto image = [this] (const juce::Identifier& name)
    {
        return Resources::getImage (getProperty (name).toString());
    };

    button.setImages (image (IDs::normalImage), image (IDs::overImage), image (IDs::downImage), image (IDs::disableImage));
    button.setForeImages (image (IDs::forenormalImage), image (IDs::foreoverImage), image (IDs::foredownImage),
                          image (IDs::foredisableImage), configNode.getProperty (IDs::foreimagePosition).toString());

    const auto trigger = getProperty (IDs::toggleOnClick).toString();

    if (trigger.isNotEmpty())
        button.onClick = state.getTrigger (trigger);
}

std::vector<SettableProperty> ToggleButtonItem::getSettableProperties() const
{
    // The menu is built once from the list of resource names, and the eight image properties below
    // share it.
    const auto images = magicBuilder.createImageChoicesMenuLambda (Resources::getResourceFileNames());

    return {
        { configNode, IDs::toggleText, SettableProperty::Text, {}, {} },
        { configNode, IDs::toggleFontSize, SettableProperty::Number, {}, {} },
        { configNode, IDs::textPosition, SettableProperty::Text, {}, {} },
        { configNode, IDs::parameter, SettableProperty::Choice, {}, magicBuilder.createParameterMenuLambda() },
        { configNode, IDs::toggleValue, SettableProperty::Choice, {}, magicBuilder.createPropertiesMenuLambda() },
        { configNode, IDs::buttonRadioGroup, SettableProperty::Number, {}, {} },
        { configNode, IDs::buttonRadioValue, SettableProperty::Number, {}, {} },
        { configNode, IDs::toggleOnClick, SettableProperty::Choice, {}, magicBuilder.createTriggerMenuLambda() },
        { configNode, IDs::normalImage, SettableProperty::Choice, {}, images },
        { configNode, IDs::overImage, SettableProperty::Choice, {}, images },
        { configNode, IDs::downImage, SettableProperty::Choice, {}, images },
        { configNode, IDs::disableImage, SettableProperty::Choice, {}, images },
        { configNode, IDs::forenormalImage, SettableProperty::Choice, {}, images },
        { configNode, IDs::foreoverImage, SettableProperty::Choice, {}, images },
        { configNode, IDs::foredownImage, SettableProperty::Choice, {}, images },
        { configNode, IDs::foredisableImage, SettableProperty::Choice, {}, images },
        { configNode, IDs::foreimagePosition, SettableProperty::Text, {}, {} },
    };
}

} // namespace vantor
