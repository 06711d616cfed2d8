#pragma once

#include "vantor_SliderThumbImages.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{

/** Draws a slider from images ("CustomSliderLookAndFeel"): a linear slider shows the fore image
    stretched over its track, two stroked tracks 10 pixels below the centre line and the normal thumb
    image at the slider position; a rotary slider shows the rotary image behind an arc. The images
    start null and are handed in by their owner.
*/
class CustomSliderLookAndFeel : public juce::LookAndFeel_V4
{
public:
    CustomSliderLookAndFeel() = default;
    ~CustomSliderLookAndFeel() override = default;

    /** Sets the four thumb images; only the normal one is drawn, and its size sets the thumb radius. */
    void setThumbImages (const juce::Image& normal, const juce::Image& over, const juce::Image& down, const juce::Image& disabled);

    /** Sets the image stretched behind a linear slider. */
    void setForeImage (const juce::Image& image);

    /** Draws the background, the background track, the value track from the thumb to the maximum and the thumb. */
    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider) override;

    /** Draws the fore image stretched into the track area; nothing without one. */
    void drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                                     float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider) override;

    /** Half the normal thumb's width (horizontal styles) or height (others); 0 without a thumb image. */
    int getSliderThumbRadius (juce::Slider& slider) override;

    /** Draws the rotary image, the outline arc, the value arc when enabled and a thumb dot inside the arc. */
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    /** The images last handed in; null until then. */
    const juce::Image& getForeImage() const noexcept       { return foreImage; }
    const juce::Image& getThumbNormal() const noexcept     { return thumbs.getNormal(); }
    const juce::Image& getThumbOver() const noexcept       { return thumbs.getOver(); }
    const juce::Image& getThumbDown() const noexcept       { return thumbs.getDown(); }
    const juce::Image& getThumbDisabled() const noexcept   { return thumbs.getDisabled(); }

private:
    juce::Image rotaryImage, foreImage;
    SliderThumbImages thumbs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomSliderLookAndFeel)
};

} // namespace vantor
