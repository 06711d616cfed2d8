#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{

/** Half a thumb's size along the slider, rounded down: its width for the styles laid out along x,
    else its height. Exact for every non-negative size.
*/
int thumbRadiusAlongSlider (juce::Slider::SliderStyle style, int thumbWidth, int thumbHeight) noexcept;

/** The four thumb images of an image slider look-and-feel. Only the normal one is drawn, and its
    size sets the thumb radius. All four start null and are handed in by the look-and-feel's owner.
*/
class SliderThumbImages
{
public:
    /** Replaces the four images. */
    void set (const juce::Image& normal, const juce::Image& over, const juce::Image& down, const juce::Image& disabled);

    /** The thumb radius for the style: thumbRadiusAlongSlider of the normal image, 0 without one. */
    int getRadius (juce::Slider::SliderStyle style) const noexcept;

    const juce::Image& getNormal() const noexcept     { return normal; }
    const juce::Image& getOver() const noexcept       { return over; }
    const juce::Image& getDown() const noexcept       { return down; }
    const juce::Image& getDisabled() const noexcept   { return disabled; }

private:
    juce::Image normal, over, down, disabled;
};

} // namespace vantor
