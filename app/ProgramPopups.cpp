/*
 * Paints the language menu's box and the help hint, each as a stretched image; the hint also sets
 * up its child label while painting, from the public language flag.
 */
#include "ProgramPopups.h"

#include "LanguageText.h"

#include <vantor_gui_magic/Core/vantor_Resources.h>

void HushwellApplication::CustomPopupbox::paint (juce::Graphics& g)
{
    g.drawImage (vantor::Resources::getImage ("popupmenu_png"), getLocalBounds().toFloat());
}

//==============================================================================
HushwellApplication::PopupComponent::PopupComponent()
{
    // Not opaque, so JUCE paints what lies behind first and it shows through any transparent parts
    // of the image.
    setOpaque (false);
    addAndMakeVisible (hintLabel);
}

void HushwellApplication::PopupComponent::paint (juce::Graphics& g)
{
    g.drawImage (vantor::Resources::getImage ("explain_png"), getLocalBounds().toFloat());

    // Changing the flag triggers nothing by itself; the new language appears at the next paint.
    // JUCE paints children after their parent, so the label set here is drawn in the same pass.
    // Setting values it already holds requests no repaint, so painting settles.
    if (english)
    {
        hintLabel.setBounds (20, 19, 252, 102);
        hintLabel.setText ("Use a usb cable to connect the device to the computer. It is recommended to connect directly. "
                           "It is not recommended to connect to the computer through a hub to prevent the upgrade from failing.",
                           juce::dontSendNotification);
        hintLabel.setFont (LanguageText::font (true, 18.0f));
    }
    else
    {
        // The Chinese text is broken by hand into two lines, so 64 pixels of height do where the
        // English gets 102.
        hintLabel.setBounds (20, 19, 252, 64);
        hintLabel.setText (juce::String::fromUTF8 (u8"使用usb线连接设备到电脑，建议直连，不建议\n通过集线器等连接到电脑，防止升级失败。"),
                           juce::dontSendNotification);
        hintLabel.setFont (LanguageText::font (false, 16.5f));
    }

    // setJustificationType repaints only on a change.
    hintLabel.setJustificationType (juce::Justification::topLeft);
}
