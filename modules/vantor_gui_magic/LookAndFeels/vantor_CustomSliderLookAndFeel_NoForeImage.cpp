/*
 * Paints a linear slider in three layers: a flat track, a rounded stroke over the part beyond the
 * position, and the normal thumb image on top. The thumb images are stored by the setter and
 * shared with the radius query, so the drawn thumb and the reported radius come from the same
 * image. The order of the layers matters, as each covers the one before.
 */
#include "vantor_CustomSliderLookAndFeel_NoForeImage.h"

#include "vantor_SliderStyles.h"

namespace vantor
{

void CustomSliderLookAndFeel_NoForeImage::setThumbImages (const juce::Image& normal, const juce::Image& over,
                                                          const juce::Image& down, const juce::Image& disabled)
{
    thumbs.set (normal, over, down, disabled);
}

void CustomSliderLookAndFeel_NoForeImage::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                                            float sliderPos, float, float, juce::Slider::SliderStyle style,
                                                            juce::Slider& slider)
{
    const auto left = (float) x, top = (float) y, w = (float) width, h = (float) height;
    // The thickness follows the width: an upright slider 40 wide gets a track 8 wide.
    const auto thickness = w / 5.0f;
    const auto horizontal = isHorizontalSliderStyle (style);

    g.setColour (slider.findColour (juce::Slider::backgroundColourId));

    if (horizontal)
        g.fillRect (left, top + h / 2.0f - thickness / 2.0f, w, thickness);
    else
        g.fillRect (left + w / 2.0f - thickness / 2.0f, top, thickness, h);

    // The rounded start reaches half the thickness back past the position, where a large enough
    // thumb hides it.
    juce::Path remainder;

    if (horizontal)
    {
        remainder.startNewSubPath (sliderPos, top + h / 2.0f);
        remainder.lineTo (left + w, top + h / 2.0f);
    }
    else
    {
        remainder.startNewSubPath (left + w / 2.0f, sliderPos);
        remainder.lineTo (left + w / 2.0f, top + h);
    }

    g.setColour (slider.findColour (juce::Slider::trackColourId));
    g.strokePath (remainder, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    const auto& thumbNormal = thumbs.getNormal();

    // Without a thumb image the two track layers are the whole slider.
    if (! thumbNormal.isValid())
        return;

    const auto centre = style == juce::Slider::LinearVertical ? juce::Point<float> (left + w / 2.0f, sliderPos)
                                                              : juce::Point<float> (sliderPos, top + h / 2.0f);
    // Whole pixels are needed here, and the cast drops the fraction: a 15 wide image centred on x
    // 50 starts at 42, not 42.5.
    g.drawImageAt (thumbNormal, (int) (centre.x - (float) thumbNormal.getWidth() / 2.0f),
                                (int) (centre.y - (float) thumbNormal.getHeight() / 2.0f));
}

int CustomSliderLookAndFeel_NoForeImage::getSliderThumbRadius (juce::Slider& slider)
{
    return thumbs.getRadius (slider.getSliderStyle());
}

} // namespace vantor
