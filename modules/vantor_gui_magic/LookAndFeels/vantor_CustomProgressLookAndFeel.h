#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{

/** Draws a linear slider as a progress bar ("CustomProgressLookAndFeel"): the track area filled in
    the slider's background colour, then the fore image cut at the slider position. No thumb.
*/
class CustomProgressLookAndFeel : public juce::LookAndFeel_V4
{
public:
    CustomProgressLookAndFeel() = default;
    ~CustomProgressLookAndFeel() override = default;

    /** Sets the progress image, drawn from the minimum end up to the slider position. */
    void setForeImage (const juce::Image& image);

    /** The progress image last handed in; null until then. */
    const juce::Image& getForeImage() const noexcept   { return foreImage; }

    /** Fills the track area, then draws the part of the fore image that the position has reached. */
    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider) override;

    /** Always 0: the bar spans the whole slider. */
    int getSliderThumbRadius (juce::Slider& slider) override;

private:
    juce::Image foreImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomProgressLookAndFeel)
};

} // namespace vantor
