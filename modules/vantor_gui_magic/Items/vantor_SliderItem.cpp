/*
 * Configures a slider from its layout node. update() rebuilds the set-up in a fixed order: it
 * drops the old parameter attachment, sets style, text box and range, binds the value to a
 * GUI-state property or a parameter, and finally passes on film strip, trigger, images and font.
 * Style and text box names are translated through tables that run parallel to the name lists in
 * IDs. The images go not to the slider but to its current look-and-feel, if that is one of the
 * image-drawing classes.
 */
#include "vantor_SliderItem.h"

#include "../Core/vantor_Identifiers.h"
#include "../Layout/vantor_LayoutContext.h"
#include "../Layout/vantor_Stylesheet.h"
#include "../State/vantor_MagicGUIState.h"
#include "../Core/vantor_Resources.h"
#include "../LookAndFeels/vantor_CustomProgressLookAndFeel.h"
#include "../LookAndFeels/vantor_CustomSliderLookAndFeel.h"
#include "../LookAndFeels/vantor_CustomSliderLookAndFeel_NoForeImage.h"

#include <cmath>
#include <optional>

namespace vantor
{

namespace
{
    // In the order of IDs::sliderTypes; "auto" keeps the current style.
    constexpr std::optional<juce::Slider::SliderStyle> stylesByType[]
    {
        // An entry's position is its meaning, so a type added to the name list needs its style at
        // the same index here.
        std::nullopt,
        juce::Slider::LinearHorizontal,
        juce::Slider::LinearVertical,
        juce::Slider::Rotary,
        juce::Slider::RotaryHorizontalVerticalDrag,
        juce::Slider::IncDecButtons
    };

    // In the order of IDs::sliderTextBoxes.
    constexpr juce::Slider::TextEntryBoxPosition textBoxesByName[]
    {
        // Paired with the names by position too; reordering one list without the other would move
        // the text box to the wrong side.
        juce::Slider::NoTextBox,
        juce::Slider::TextBoxAbove,
        juce::Slider::TextBoxBelow,
        juce::Slider::TextBoxLeft,
        juce::Slider::TextBoxRight
    };

    // An unknown name has index -1 and a name beyond the table is out of range; both give no
    // style, just like "auto", and the caller then leaves the slider's style alone.
    std::optional<juce::Slider::SliderStyle> styleFromText (const juce::String& text)
    {
        const auto index = IDs::sliderTypes.indexOf (text);
        return juce::isPositiveAndBelow (index, (int) std::size (stylesByType)) ? stylesByType[index] : std::nullopt;
    }

    // Unlike the style, the position always gets a definite answer: an unset or unknown name puts
    // the text box below the slider.
    juce::Slider::TextEntryBoxPosition textBoxFromText (const juce::String& text)
    {
        const auto index = IDs::sliderTextBoxes.indexOf (text);
        return juce::isPositiveAndBelow (index, (int) std::size (textBoxesByName)) ? textBoxesByName[index]
                                                                                   : juce::Slider::TextBoxBelow;
    }

    // Infinity and NaN become 0, so that the step passed to setRange() is a usable number.
    double finiteOrZero (const juce::var& value)
    {
        const auto number = static_cast<double> (value);
        return std::isfinite (number) ? number : 0.0;
    }
}

//==============================================================================
std::unique_ptr<GuiItem> SliderItem::factory (LayoutContext& builder, const juce::ValueTree& node)
{
    return std::make_unique<SliderItem> (builder, node);
}

SliderItem::SliderItem (LayoutContext& builder, const juce::ValueTree& node)
    : GuiItem (builder, node)
{
    setColourTranslation ({
        { "slider-background",      juce::Slider::backgroundColourId },
        { "slider-thumb",           juce::Slider::thumbColourId },
        { "slider-track",           juce::Slider::trackColourId },
        { "rotary-fill",            juce::Slider::rotarySliderFillColourId },
        { "rotary-outline",         juce::Slider::rotarySliderOutlineColourId },
        { "slider-text",            juce::Slider::textBoxTextColourId },
        { "slider-text-background", juce::Slider::textBoxBackgroundColourId },
        { "slider-text-highlight",  juce::Slider::textBoxHighlightColourId },
        { "slider-text-outline",    juce::Slider::textBoxOutlineColourId }
    });

    addAndMakeVisible (slider);
}

//==============================================================================
void SliderItem::update()
{
    // The old attachment goes first, so that the changes to style and range below are made while
    // no parameter is tied to the slider.
    attachment.reset();

    const auto type = getProperty (IDs::sliderType).toString();
    // Both an unset type and the first name in the list let the slider choose its orientation; any
    // other text switches that off.
    slider.setAutoOrientation (type.isEmpty() || type == IDs::sliderTypes[0]);
    // Called directly so that the slider lays itself out with the new setting even though its size
    // has not changed.
    slider.resized();

    if (const auto style = styleFromText (type))
        slider.setSliderStyle (*style);

    // The false keeps the text box editable, and its present width and height are passed back so
    // that only its position changes.
    slider.setTextBoxStyle (textBoxFromText (getProperty (IDs::sliderTextbox).toString()),
                            false, slider.getTextBoxWidth(), slider.getTextBoxHeight());

    // A range is taken only when it is a real one: finite ends, the maximum above the minimum and a
    // step that is not negative (anything else would give the slider no usable scale).
    const auto minimum = static_cast<double> (getProperty (IDs::minValue));
    const auto maximum = static_cast<double> (getProperty (IDs::maxValue));
    const auto step = finiteOrZero (getProperty (IDs::interval));

    // With minimum 0, maximum 2 and step 0.5 the range is taken as it stands; a step of -1 becomes
    // 0, which means no snapping. When neither end is set both read 0, the maximum is not above
    // the minimum, and the slider keeps its previous range.
    if (std::isfinite (minimum) && std::isfinite (maximum) && maximum > minimum)
        slider.setRange (minimum, maximum, juce::jmax (0.0, step));

    slider.setTextValueSuffix (getProperty (IDs::suffix).toString());

    const auto valuePath = configNode.getProperty (IDs::sliderValue).toString();

    // Slider and property share one value from here on, so each follows changes of the other.
    if (valuePath.isNotEmpty())
        slider.getValueObject().referTo (getMagicState().getPropertyAsValue (valuePath));

    const auto parameterId = getControlledParameterID ({});

    // Created after the range and the value binding, so whatever the attachment sets on the slider
    // is applied over them.
    if (parameterId.isNotEmpty())
        attachment = getMagicState().createAttachment (parameterId, slider);

    const auto filmStripName = getProperty (IDs::filmstrip).toString();

    // Without a name the slider keeps the film strip it already has; the trigger below is treated
    // the same way.
    if (filmStripName.isNotEmpty())
        slider.setFilmStrip (Resources::getImage (filmStripName));

    const auto trigger = getProperty (IDs::onvalueChange).toString();

    if (trigger.isNotEmpty())
        slider.onValueChange = getMagicState().getTrigger (trigger);

    slider.setFilmStripFrames (static_cast<int> (getProperty (IDs::numFilmstripImages)), false);

    handImagesToLookAndFeel();

    // Asked only after the text box style has been set above, so the answer reflects this update;
    // a slider without a text box needs no font.
    if (slider.getTextBoxPosition() != juce::Slider::NoTextBox)
        slider.setTextBoxFont (getPlainFontProperty (IDs::sliderFontSize));
}

// The type of the look-and-feel in force decides which images are used: the first match takes what
// it can draw, and with any other look-and-feel nothing is passed on. It therefore has to be in
// place before update() runs.
void SliderItem::handImagesToLookAndFeel()
{
    const auto fore = Resources::getImage (getProperty (IDs::forenormalImage).toString());
    const auto thumb = Resources::getImage (getProperty (IDs::thumbnormalImage).toString());
    const auto disabledThumb = Resources::getImage (getProperty (IDs::thumbdisableImage).toString());

    auto& current = getLookAndFeel();

    if (auto* imageSlider = dynamic_cast<CustomSliderLookAndFeel*> (&current))
    {
        imageSlider->setForeImage (fore);
        // The same thumb picture fills the first three slots, and only the last one gets the
        // picture for the disabled state.
        imageSlider->setThumbImages (thumb, thumb, thumb, disabledThumb);
    }
    else if (auto* plainImageSlider = dynamic_cast<CustomSliderLookAndFeel_NoForeImage*> (&current))
    {
        plainImageSlider->setThumbImages (thumb, thumb, thumb, thumb);
    }
    else if (auto* progress = dynamic_cast<CustomProgressLookAndFeel*> (&current))
    {
        progress->setForeImage (fore);
    }
}

//==============================================================================
std::vector<SettableProperty> SliderItem::getSettableProperties() const
{
    // Fetched once because three of the menus below offer the same resource names.
    const auto resourceNames = Resources::getResourceFileNames();

    // The third value of an entry is its default. The one for the text box is the third name in
    // the list, which matches the fallback in textBoxFromText(), so the two should be changed
    // together.
    return {
        { configNode, IDs::parameter,          SettableProperty::Choice, {},         magicBuilder.createParameterMenuLambda() },
        { configNode, IDs::sliderType,         SettableProperty::Choice, IDs::sliderTypes[0],
                                                                                     magicBuilder.createChoicesMenuLambda (IDs::sliderTypes) },
        { configNode, IDs::sliderTextbox,      SettableProperty::Choice, IDs::sliderTextBoxes[2],
                                                                                     magicBuilder.createChoicesMenuLambda (IDs::sliderTextBoxes) },
        { configNode, IDs::sliderValue,        SettableProperty::Choice, 1.0,        magicBuilder.createPropertiesMenuLambda() },
        { configNode, IDs::minValue,           SettableProperty::Number, 0.0,        {} },
        { configNode, IDs::maxValue,           SettableProperty::Number, 2.0,        {} },
        { configNode, IDs::interval,           SettableProperty::Number, 0.0,        {} },
        { configNode, IDs::suffix,             SettableProperty::Text,   {},         {} },
        { configNode, IDs::filmstrip,          SettableProperty::Choice, 0.0,        magicBuilder.createChoicesMenuLambda (resourceNames) },
        { configNode, IDs::numFilmstripImages, SettableProperty::Number, 0.0,        {} },
        { configNode, IDs::forenormalImage,    SettableProperty::Choice, {},         magicBuilder.createImageChoicesMenuLambda (resourceNames) },
        { configNode, IDs::thumbnormalImage,   SettableProperty::Choice, {},         magicBuilder.createImageChoicesMenuLambda (resourceNames) },
        { configNode, IDs::onvalueChange,      SettableProperty::Choice, {},         magicBuilder.createTriggerMenuLambda() }
    };
}

// The position is ignored because the whole slider controls a single parameter. update() gets its
// id from here as well, so the attachment and outside callers agree on it; it is read from the
// node itself, not through the stylesheet.
juce::String SliderItem::getControlledParameterID (juce::Point<int>)
{
    return configNode.getProperty (IDs::parameter).toString();
}

} // namespace vantor
