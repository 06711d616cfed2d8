/*
 * Dresses an image button from the node's style: three images, a line of text with its font, and a
 * trigger to run on click. The constructor sets what stays the same, the colour name and the
 * visible child. update() reads the rest anew each time, so it can be repeated after a style
 * change.
 */
#include "vantor_ImageButtonItem.h"

#include "../Core/vantor_Identifiers.h"
#include "../Layout/vantor_LayoutContext.h"
#include "../Layout/vantor_Stylesheet.h"
#include "../State/vantor_MagicGUIState.h"
#include "../Core/vantor_Resources.h"

namespace vantor
{

ImageButtonItem::ImageButtonItem (LayoutContext& builder, const juce::ValueTree& node)
    : GuiItem (builder, node)
{
    // The style's "text-color" is stored under TextButton's buttonColourId, so that is the id to
    // use when looking the colour up.
    setColourTranslation ({ { "text-color", juce::TextButton::buttonColourId } });
    addAndMakeVisible (button);
}

std::unique_ptr<GuiItem> ImageButtonItem::factory (LayoutContext& builder, const juce::ValueTree& node)
{
    return std::make_unique<ImageButtonItem> (builder, node);
}

void ImageButtonItem::update()
{
    // The property holds the name of a resource, and each button state looks up its own.
    const auto image = [this] (const juce::Identifier& name)
    {
        return Resources::getImage (getProperty (name).toString());
    };

    // No overlay to speak of (black with alpha 1) and a hit-test threshold of 0: the images are
    // stretched over the button and the whole button is clickable.
    const juce::Colour overlay (0x01000000);
    // The three flags mean: do not resize the button to the image, rescale the images with the
    // button, and do not keep their proportions. The bounds given by the layout therefore stand,
    // and a 100 by 50 image on a 100 by 100 button is drawn at twice its height.
    button.setImages (false, true, false,
                      image (IDs::normalImage), 1.0f, overlay,
                      image (IDs::overImage), 1.0f, overlay,
                      image (IDs::downImage), 1.0f, overlay,
                      0.0f);

    button.setButtonText (getProperty (IDs::imageButtonText).toString());
    button.setJustification (getProperty (IDs::imageButtonJustification).toString());
    button.setFontSize (getProperty (IDs::imageButtonFontSize));
    // An unset property converts to false, so the text is bold only when the style asks for it.
    button.setBold (static_cast<bool> (getProperty (IDs::fontBold)));

    const auto trigger = getProperty (IDs::imageButtonOnClick).toString();

    // Only a named trigger replaces the click handler; with an empty name the button keeps the one
    // it has.
    if (trigger.isNotEmpty())
        button.onClick = getMagicState().getTrigger (trigger);
}

std::vector<SettableProperty> ImageButtonItem::getSettableProperties() const
{
    // The menu of resource names is built once and shared by the three image entries.
    const auto images = magicBuilder.createImageChoicesMenuLambda (Resources::getResourceFileNames());

    return {
        { configNode, IDs::parameter, SettableProperty::Choice, {}, magicBuilder.createParameterMenuLambda() },
        { configNode, IDs::imageButtonText, SettableProperty::Text, {}, {} },
        { configNode, IDs::imageButtonJustification, SettableProperty::Choice, {},
          magicBuilder.createChoicesMenuLambda (getChoiceNames (makeJustificationsChoices())) },
        { configNode, IDs::imageButtonFontSize, SettableProperty::Number, {}, {} },
        { configNode, IDs::fontBold, SettableProperty::Toggle, {}, {} },
        { configNode, IDs::imageButtonOnClick, SettableProperty::Choice, {}, magicBuilder.createTriggerMenuLambda() },
        { configNode, IDs::buttonRadioGroup, SettableProperty::Number, {}, {} },
        { configNode, IDs::buttonRadioValue, SettableProperty::Number, {}, {} },
        { configNode, IDs::normalImage, SettableProperty::Choice, {}, images },
        { configNode, IDs::overImage, SettableProperty::Choice, {}, images },
        { configNode, IDs::downImage, SettableProperty::Choice, {}, images },
    };
}

} // namespace vantor
