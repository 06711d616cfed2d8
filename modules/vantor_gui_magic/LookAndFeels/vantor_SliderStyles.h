#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{
    /** True for the slider styles that the image slider look-and-feels lay out along x: linear
        horizontal, linear bar and the two- and three-value horizontal styles.
    */
    inline bool isHorizontalSliderStyle (juce::Slider::SliderStyle style) noexcept
    {
        return style == juce::Slider::LinearHorizontal
            || style == juce::Slider::LinearBar
            || style == juce::Slider::TwoValueHorizontal
            || style == juce::Slider::ThreeValueHorizontal;
    }
}
