#pragma once

#include "vantor_SliderThumbImages.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{

/** Draws a linear slider as a filled track in the background colour, a stroked remainder from the
    position to the maximum in the track colour and the normal thumb image centred on the position
    ("CustomSliderLookAndFeel_NoForeImage").
*/
class CustomSliderLookAndFeel_NoForeImage : public juce::LookAndFeel_V4
{
public:
    CustomSliderLookAndFeel_NoForeImage() = default;
    ~CustomSliderLookAndFeel_NoForeImage() override = default;

    /** Sets the four thumb images; only the normal one is drawn, and its size sets the thumb radius. */
    void setThumbImages (const juce::Image& normal, const juce::Image& over, const juce::Image& down, const juce::Image& disabled);

    /** The normal thumb image last handed in; null until then. */
    const juce::Image& getThumbNormal() const noexcept   { return thumbs.getNormal(); }

    /** Draws the track, the remainder and the thumb. */
    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider) override;

    /** Half the normal thumb's width (horizontal styles) or height (others); 0 without a thumb image. */
    int getSliderThumbRadius (juce::Slider& slider) override;

private:
    SliderThumbImages thumbs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomSliderLookAndFeel_NoForeImage)
};

} // namespace vantor
