/*
 * Wraps a JUCE MIDI keyboard as a layout item that plays into the keyboard state obtained from the
 * GUI state. The constructor joins the two and registers the colour names; update() then looks up
 * key width and orientation and hands each to the keyboard only if it differs from the current
 * one, so a repeated update with unchanged properties leaves the keyboard alone.
 */
#include "vantor_KeyboardItem.h"

#include "../Layout/vantor_LayoutContext.h"
#include "../Layout/vantor_Stylesheet.h"
#include "../State/vantor_MagicGUIState.h"
#include "../Core/vantor_TextHelpers.h"

namespace vantor
{

namespace
{
    const juce::Identifier keyWidth { "key-width" };
    const juce::Identifier orientation { "orientation" };

    constexpr double defaultKeyWidth = 50.0;

    // Keys from a hair to a screen wide: beyond that the keyboard's own arithmetic has no use for them.
    constexpr double minKeyWidth = 1.0;
    constexpr double maxKeyWidth = 4096.0;

    // The match is exact and case-sensitive. Empty or unknown text means horizontal, so removing
    // the property turns a vertical keyboard back.
    juce::KeyboardComponentBase::Orientation orientationFromText (const juce::String& text)
    {
        if (text == "vertical-left")    return juce::KeyboardComponentBase::verticalKeyboardFacingLeft;
        if (text == "vertical-right")   return juce::KeyboardComponentBase::verticalKeyboardFacingRight;
        return juce::KeyboardComponentBase::horizontalKeyboard;
    }
}

std::unique_ptr<GuiItem> KeyboardItem::factory (LayoutContext& builder, const juce::ValueTree& node)
{
    return std::make_unique<KeyboardItem> (builder, node);
}

// The keyboard keeps a reference to the keyboard state, which therefore has to outlive this item.
KeyboardItem::KeyboardItem (LayoutContext& builder, const juce::ValueTree& node)
    : GuiItem (builder, node),
      keyboard (getMagicState().getKeyboardState(), juce::KeyboardComponentBase::horizontalKeyboard)
{
    setColourTranslation ({
        { "white-note-color",         juce::MidiKeyboardComponent::whiteNoteColourId },
        { "black-note-color",         juce::MidiKeyboardComponent::blackNoteColourId },
        { "key-separator-line-color", juce::MidiKeyboardComponent::keySeparatorLineColourId },
        { "mouse-over-color",         juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId },
        { "key-down-color",           juce::MidiKeyboardComponent::keyDownOverlayColourId }
    });

    addAndMakeVisible (keyboard);
}

void KeyboardItem::update()
{
    const auto width = getProperty (keyWidth);
    // A void value means the property is unset and takes 50 directly; a set one goes through the
    // limits 1 and 4096, with 50 as the fallback.
    const auto newWidth = width.isVoid() ? (float) defaultKeyWidth
                                         : (float) limitedNumber (width, minKeyWidth, maxKeyWidth, defaultKeyWidth);

    if (newWidth != keyboard.getKeyWidth())
        keyboard.setKeyWidth (newWidth);

    const auto newOrientation = orientationFromText (getProperty (orientation).toString());

    if (newOrientation != keyboard.getOrientation())
        keyboard.setOrientation (newOrientation);
}

} // namespace vantor
