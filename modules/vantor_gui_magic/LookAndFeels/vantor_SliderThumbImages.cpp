#include "vantor_SliderThumbImages.h"

#include "vantor_SliderStyles.h"

namespace vantor
{

int thumbRadiusAlongSlider (juce::Slider::SliderStyle style, int thumbWidth, int thumbHeight) noexcept
{
    // Integer halves: a float product would lose the last bit of sizes above 2^24.
    return isHorizontalSliderStyle (style) ? thumbWidth / 2 : thumbHeight / 2;
}

void SliderThumbImages::set (const juce::Image& newNormal, const juce::Image& newOver,
                             const juce::Image& newDown, const juce::Image& newDisabled)
{
    normal = newNormal;
    over = newOver;
    down = newDown;
    disabled = newDisabled;
}

int SliderThumbImages::getRadius (juce::Slider::SliderStyle style) const noexcept
{
    return normal.isValid() ? thumbRadiusAlongSlider (style, normal.getWidth(), normal.getHeight()) : 0;
}

} // namespace vantor
