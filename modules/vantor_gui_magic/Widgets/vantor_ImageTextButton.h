#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{

/** An image button that also draws its button text over the image, in the button's colour
    juce::TextButton::buttonColourId, with its own justification, font height and bold flag.
*/
class ImageTextButton : public juce::ImageButton
{
public:
    /** An unnamed button without images, text justification, font height or bold. */
    ImageTextButton();

    /** A name of the engine's justification table; empty or unknown names centre the text. */
    void setJustification (const juce::String& justificationName);

    /** The text height as read from the layout; it is read when painting (fontHeightFrom, 0.1 when unreadable). */
    void setFontSize (const juce::var& size);

    void setBold (bool shouldBeBold);
    bool isBold() const noexcept                               { return bold; }

    /** The justification flags the text is drawn with. */
    juce::Justification getTextJustification() const;

    /** The font the text is drawn with. */
    juce::Font getTextFont() const;

protected:
    /** The image of the current state as juce::ImageButton paints it, then the text in one line. */
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    juce::String justification;
    juce::var fontSize;
    bool bold = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageTextButton)
};

} // namespace vantor
