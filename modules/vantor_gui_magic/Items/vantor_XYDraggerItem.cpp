/*
 * Connects a two-dimensional drag pad to the parameters and style named in a layout node. The
 * constructor only adds the pad and its colour names; update() looks up the parameters and passes
 * on the style values. Parameter ids come from the node itself, while crosshair, radius, sense
 * factor and jump-to-click go through getProperty. The two numbers are held within fixed limits
 * before they reach the pad.
 */
#include "vantor_XYDraggerItem.h"

#include "../Core/vantor_Identifiers.h"
#include "../Layout/vantor_LayoutContext.h"
#include "../Layout/vantor_Stylesheet.h"
#include "../State/vantor_MagicGUIState.h"
#include "../Core/vantor_TextHelpers.h"

namespace vantor
{

namespace
{
    // The node's own choice of a stepped parameter for the right-click menu.
    const juce::Identifier rightClick { "right-click" };

    // Far beyond any pad, small enough for the painting arithmetic.
    constexpr double maxRadius = 10000.0;
    constexpr double maxSenseFactor = 1000.0;
}

std::unique_ptr<GuiItem> XYDraggerItem::factory (LayoutContext& builder, const juce::ValueTree& node)
{
    return std::make_unique<XYDraggerItem> (builder, node);
}

XYDraggerItem::XYDraggerItem (LayoutContext& builder, const juce::ValueTree& node)
    : GuiItem (builder, node)
{
    setColourTranslation ({
        { "xy-drag-handle",      XYDragComponent::xyDotColourId },
        { "xy-drag-handle-over", XYDragComponent::xyDotOverColourId },
        { "xy-horizontal",       XYDragComponent::xyHorizontalColourId },
        { "xy-horizontal-over",  XYDragComponent::xyHorizontalOverColourId },
        { "xy-vertical",         XYDragComponent::xyVerticalColourId },
        { "xy-vertical-over",    XYDragComponent::xyVerticalOverColourId }
    });

    addAndMakeVisible (dragger);
}

void XYDraggerItem::update()
{
    auto& state = getMagicState();

    // An empty id gives null without asking the state.
    const auto parameterForNode = [&] (const juce::Identifier& property) -> juce::RangedAudioParameter*
    {
        const auto id = configNode.getProperty (property).toString();
        return id.isNotEmpty() ? state.getParameter (id) : nullptr;
    };

    // Both axes are set on each update, null included, so an axis whose name was removed from the
    // node lets go of its former parameter.
    dragger.setParameterX (parameterForNode (IDs::parameterX));
    dragger.setParameterY (parameterForNode (IDs::parameterY));

    if (configNode.getProperty (rightClick).toString().isNotEmpty())
        dragger.setRightClickParameter (parameterForNode (rightClick));

    const auto crosshair = getProperty (IDs::xyCrosshair).toString();
    // Both flags are worked out by exclusion. Entry 0 of the list gives false and false, entry 1
    // gives true and false, entry 2 gives false and true, and any other text, an unset one
    // included, gives true and true.
    dragger.setCrosshair (crosshair != IDs::xyCrosshairs[0] && crosshair != IDs::xyCrosshairs[2],
                          crosshair != IDs::xyCrosshairs[0] && crosshair != IDs::xyCrosshairs[1]);

    // A void property leaves the pad's radius alone. Otherwise the number is limited to 0 to
    // 10000, with the pad's current radius passed along as the last argument.
    const auto radius = getProperty (IDs::xyRadius);
    if (! radius.isVoid())
        dragger.setRadius ((float) limitedNumber (radius, 0.0, maxRadius, dragger.getRadius()));

    const auto senseFactor = getProperty (IDs::xySenseFactor);
    if (! senseFactor.isVoid())
        dragger.setSenseFactor ((float) limitedNumber (senseFactor, 0.0, maxSenseFactor, dragger.getSenseFactor()));

    // The void test keeps an unset property from being read as false, which would switch off the
    // pad's own setting.
    const auto jumpToClick = getProperty (IDs::xyJumpToClick);
    if (! jumpToClick.isVoid())
        dragger.setJumpToClick ((bool) jumpToClick);
}

std::vector<SettableProperty> XYDraggerItem::getSettableProperties() const
{
    return {
        { configNode, IDs::parameterX,    SettableProperty::Choice, {}, magicBuilder.createParameterMenuLambda() },
        { configNode, IDs::parameterY,    SettableProperty::Choice, {}, magicBuilder.createParameterMenuLambda() },
        { configNode, rightClick,         SettableProperty::Choice, {}, magicBuilder.createParameterMenuLambda() },
        { configNode, IDs::xyCrosshair,   SettableProperty::Choice, {}, magicBuilder.createChoicesMenuLambda (IDs::xyCrosshairs) },
        { configNode, IDs::xyRadius,      SettableProperty::Number, {}, {} },
        { configNode, IDs::xySenseFactor, SettableProperty::Number, {}, {} },
        { configNode, IDs::xyJumpToClick, SettableProperty::Toggle, {}, {} }
    };
}

} // namespace vantor
