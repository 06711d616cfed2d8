#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{

/** A toggle button drawn entirely from images: a state image over the whole button (off, on or
    disabled), a fore image in a rectangle of its own and the button text centred in another
    rectangle. When clicks toggle it, every click inverts its state, also for a radio-group member
    that is already on.
*/
class customToggleButton : public juce::ToggleButton
{
public:
    /** An unnamed button without images, positions or font height. */
    customToggleButton();

    /** Replaces the state images; the over image is kept but never drawn. */
    void setImages (const juce::Image& normal, const juce::Image& over, const juce::Image& down, const juce::Image& disabled);

    /** Replaces the fore images and the rectangle text ("x, y, width, height") they are drawn into;
        its numbers are read as coordinates (rectangleFromText). */
    void setForeImages (const juce::Image& normal, const juce::Image& over, const juce::Image& down,
                        const juce::Image& disabled, const juce::String& position);

    /** The rectangle text ("x, y, width, height") the button text is centred in, read as
        rectangleFromText does; the text is drawn only where that lies inside the button. */
    void setTextPosition (const juce::String& position);

    /** The text height as read from the layout; it is read when painting (fontHeightFrom, 0.1 when unreadable). */
    void setFontSize (const juce::var& size);

protected:
    /** Disabled, on or off: that state's image, fore image and text colour. */
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** A toggling click inverts the state with click and state notifications; others act as juce::Button does. */
    void internalClickCallback (const juce::ModifierKeys& modifiers) override;

private:
    juce::Image normalImage, overImage, downImage, disabledImage;
    juce::Image foreNormalImage, foreOverImage, foreDownImage, foreDisabledImage;
    juce::String foreImagePosition;
    juce::String textPosition;
    juce::var fontSize;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (customToggleButton)
};

} // namespace vantor
