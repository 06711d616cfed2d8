/*
 * Keeps two sets of state images and draws the button from them, with its text on top. The setters
 * compare what they are given with what is held, apart from the font size, and repaint on a
 * change. Painting picks image, fore image and text colour together from the enabled and toggle
 * states, and a toggling click inverts the toggle state.
 */
#include "vantor_customToggleButton.h"

#include "../Core/vantor_TextHelpers.h"

namespace vantor
{

namespace
{
    bool replaceImage (juce::Image& held, const juce::Image& replacement)
    {
        // Images compare equal when they share the same pixel data, so a second copy with
        // identical pixels still counts as a change.
        if (held == replacement)
            return false;

        held = replacement;
        return true;
    }

    void drawImageInto (juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> target)
    {
        // A null image draws nothing; a valid one is stretched to the target without keeping its
        // proportions.
        if (image.isValid())
            g.drawImage (image, target.getX(), target.getY(), target.getWidth(), target.getHeight(),
                         0, 0, image.getWidth(), image.getHeight());
    }
}

customToggleButton::customToggleButton()
    : juce::ToggleButton (juce::String())
{
}

void customToggleButton::setImages (const juce::Image& normal, const juce::Image& over,
                                    const juce::Image& down, const juce::Image& disabled)
{
    auto changed = replaceImage (normalImage, normal);
    // The call stands before the || so that it runs even after an earlier change; the other way
    // round, the remaining images would not be replaced.
    changed = replaceImage (overImage, over) || changed;
    changed = replaceImage (downImage, down) || changed;
    changed = replaceImage (disabledImage, disabled) || changed;

    if (changed)
        repaint();
}

void customToggleButton::setForeImages (const juce::Image& normal, const juce::Image& over, const juce::Image& down,
                                        const juce::Image& disabled, const juce::String& position)
{
    auto changed = replaceImage (foreNormalImage, normal);
    changed = replaceImage (foreOverImage, over) || changed;
    changed = replaceImage (foreDownImage, down) || changed;
    changed = replaceImage (foreDisabledImage, disabled) || changed;

    // The position counts as a change too, since moving the fore image needs a repaint even when
    // the images stay the same.
    if (foreImagePosition != position)
    {
        foreImagePosition = position;
        changed = true;
    }

    if (changed)
        repaint();
}

void customToggleButton::setTextPosition (const juce::String& position)
{
    if (textPosition != position)
    {
        textPosition = position;
        repaint();
    }
}

void customToggleButton::setFontSize (const juce::var& size)
{
    fontSize = size;
    repaint();
}

void customToggleButton::paintButton (juce::Graphics& g, bool, bool)
{
    const juce::Image* image = &normalImage;
    const juce::Image* foreImage = &foreNormalImage;
    auto colourId = static_cast<int> (juce::ToggleButton::textColourId);

    // Disabled is tested first, so a disabled button looks the same whether it is on or off.
    if (! isEnabled())
    {
        image = &disabledImage;
        foreImage = &foreDisabledImage;
        colourId = juce::ToggleButton::tickDisabledColourId;
    }
    else if (getToggleState())
    {
        // The down images stand for the on state, not for a held mouse button; the highlight and
        // press arguments are ignored.
        image = &downImage;
        foreImage = &foreDownImage;
        colourId = juce::ToggleButton::tickColourId;
    }

    drawImageInto (g, *image, getLocalBounds());
    // Drawn after the state image, which could otherwise cover it.
    drawImageInto (g, *foreImage, rectangleFromText (foreImagePosition));

    g.setColour (findColour (colourId));
    g.setFont (juce::Font (fontHeightFrom (fontSize, {})));
    g.drawText (getButtonText(), rectangleFromText (textPosition).getIntersection (getLocalBounds()).toFloat(),
                juce::Justification::centred, true);
}

void customToggleButton::internalClickCallback (const juce::ModifierKeys& modifiers)
{
    // JUCE's own handling would leave a radio-group member that is on as it is. Setting the state
    // with sendNotification already sends the click, and calling the base class as well would
    // toggle the button again.
    if (getClickingTogglesState())
        setToggleState (! getToggleState(), juce::sendNotification);
    else
        juce::ToggleButton::internalClickCallback (modifiers);
}

} // namespace vantor
