/*
 * Draws a button's image and then its text across the same area. The setters store the layout's
 * values and ask for a repaint; the justification name and the size are turned into drawing
 * objects only in the getters, which run on each paint.
 */
#include "vantor_ImageTextButton.h"

#include "../Core/vantor_TextHelpers.h"
#include "../Layout/vantor_Stylesheet.h"

namespace vantor
{

ImageTextButton::ImageTextButton()
    : juce::ImageButton (juce::String())
{
}

void ImageTextButton::setJustification (const juce::String& justificationName)
{
    if (justification != justificationName)
    {
        justification = justificationName;
        repaint();
    }
}

void ImageTextButton::setFontSize (const juce::var& size)
{
    fontSize = size;
    repaint();
}

void ImageTextButton::setBold (bool shouldBeBold)
{
    if (bold != shouldBeBold)
    {
        bold = shouldBeBold;
        repaint();
    }
}

juce::Justification ImageTextButton::getTextJustification() const
{
    return findJustification (justification, juce::Justification::centred);
}

juce::Font ImageTextButton::getTextFont() const
{
    return juce::Font (fontHeightFrom (fontSize, {}),
                       bold ? juce::Font::bold : juce::Font::plain);
}

void ImageTextButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // The image goes first; in the other order it would cover the text.
    juce::ImageButton::paintButton (g, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);

    g.setColour (findColour (juce::TextButton::buttonColourId));
    g.setFont (getTextFont());
    // The last argument lets text too long for the button end in an ellipsis.
    g.drawText (getButtonText(), getLocalBounds().toFloat(), getTextJustification(), true);
}

} // namespace vantor
