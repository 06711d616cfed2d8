/*
 * Paints a slider as a fill that reveals more of an image as the value grows, scaling the revealed
 * part of the image to the matching part of the track.
 */
#include "vantor_CustomProgressLookAndFeel.h"

#include "vantor_SliderStyles.h"

namespace vantor
{

void CustomProgressLookAndFeel::setForeImage (const juce::Image& image)
{
    // Nothing is repainted here; a slider shows the new image when it next paints.
    foreImage = image;
}

void CustomProgressLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                                  float, float, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    g.setColour (slider.findColour (juce::Slider::backgroundColourId));
    g.fillRect (x, y, width, height);

    // The background is already filled, so a slider without an image still shows its track. A zero
    // size would divide by zero below.
    if (! foreImage.isValid() || width <= 0 || height <= 0)
        return;

    const auto imageWidth = (float) foreImage.getWidth();
    const auto imageHeight = (float) foreImage.getHeight();
    juce::Rectangle<int> source, target;

    if (isHorizontalSliderStyle (style))
    {
        // At position 50 of a width of 200, a 400 pixel wide image gives its left 100 pixels,
        // drawn 50 wide.
        source = { 0, 0, (int) (imageWidth * sliderPos / (float) width), (int) imageHeight };
        target = { x, y, (int) sliderPos, height };
    }
    else
    {
        // Vertical positions count from the top, so the fill hangs on the bottom end: position 150
        // of 200 takes the lowest quarter of the image and draws it 50 high.
        source = { 0, (int) (imageHeight * sliderPos / (float) height), (int) imageWidth,
                   (int) ((1.0f - sliderPos / (float) height) * imageHeight) };
        target = { x, (int) sliderPos, width, (int) ((float) height - sliderPos) };
    }

    // An empty source or target has nothing to show (and would give an infinite scale).
    if (source.isEmpty() || target.isEmpty())
        return;

    g.drawImage (foreImage, target.getX(), target.getY(), target.getWidth(), target.getHeight(),
                 source.getX(), source.getY(), source.getWidth(), source.getHeight());
}

int CustomProgressLookAndFeel::getSliderThumbRadius (juce::Slider&)
{
    return 0;
}

} // namespace vantor
