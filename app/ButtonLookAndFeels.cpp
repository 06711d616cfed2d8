/*
 * Paints the language selector, the factory-reset button and the reset-success message from image
 * resources in place of JUCE's standard button background. Each constructor sets the shared
 * colours, and JUCE then calls drawButtonBackground at each repaint, passing a colour and mouse
 * states that go unused here. The language flag is read afresh while painting, so whoever changes
 * it must also repaint the button to show the change.
 */
#include "ButtonLookAndFeels.h"

#include "LanguageText.h"

#include <vantor_gui_magic/Core/vantor_Resources.h>

namespace
{
    const juce::Colour greyText (0xff808080);

    /** Makes the button draw no plain background and no text of its own. */
    void clearButtonColours (juce::LookAndFeel& lookAndFeel)
    {
        lookAndFeel.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
        lookAndFeel.setColour (juce::TextButton::textColourOffId, greyText);
        lookAndFeel.setColour (juce::TextButton::textColourOnId, greyText);
    }
}

HushwellApplication::TransparentButtonLookAndFeel::TransparentButtonLookAndFeel()
{
    clearButtonColours (*this);
}

void HushwellApplication::TransparentButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                                              const juce::Colour&, bool, bool)
{
    const auto bounds = button.getLocalBounds();

    if (! hideBackground)
        g.drawImage (vantor::Resources::getImage ("combobox_png"), bounds.toFloat());

    g.setColour (greyText);
    g.setFont (LanguageText::font (english, 16.0f));
    // The 4 pixel inset moves the centred text slightly right: a button 100 wide gives an area
    // from 4 to 100, centred on 52. jmax stops a button narrower than 4 from producing a negative
    // width.
    g.drawFittedText (LanguageText::pick (english, "English", u8"简体中文"),
                      { 4, 0, juce::jmax (0, bounds.getWidth() - 4), bounds.getHeight() },
                      juce::Justification::centred, 1);
}

//==============================================================================
HushwellApplication::CustomtextButtonLookAndFeel::CustomtextButtonLookAndFeel()
{
    clearButtonColours (*this);
}

void HushwellApplication::CustomtextButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                                             const juce::Colour&, bool, bool)
{
    captionImage = vantor::Resources::getImage (english ? "acquiesce_en_png" : "acquiesce_png");

    // drawImage takes its opacity from the current colour's alpha, so this must come first; the
    // white does not tint the image.
    g.setColour (juce::Colours::white.withAlpha (button.isEnabled() ? 0.8f : 0.4f));
    g.drawImage (captionImage, button.getLocalBounds().toFloat());
}

//==============================================================================
HushwellApplication::CustomtextButtonLookAndFeel_V1::CustomtextButtonLookAndFeel_V1()
{
    clearButtonColours (*this);
}

void HushwellApplication::CustomtextButtonLookAndFeel_V1::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                                                const juce::Colour&, bool, bool)
{
    const auto bounds = button.getLocalBounds();

    backgroundImage = vantor::Resources::getImage (english ? "finisheset_en_png" : "finishreset_ch_png");
    g.drawImage (backgroundImage, bounds.toFloat());
    // Drawn after the background, which would otherwise cover it.
    g.drawImage (vantor::Resources::getImage ("finish_png"), { 20.0f, 16.0f, 16.0f, 16.0f });

    g.setColour (juce::Colours::white);
    g.setFont (LanguageText::font (english, 21.0f));
    // The final 1.0f forbids squeezing the letters sideways to make a long text fit its one line.
    g.drawFittedText (LanguageText::pick (english, "Recovery was successful", u8"恢复默认成功"),
                      { 20, 0, juce::jmax (0, bounds.getWidth() - 20), bounds.getHeight() },
                      juce::Justification::centred, 1, 1.0f);
}
