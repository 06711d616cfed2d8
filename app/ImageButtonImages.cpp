/*
 * Translates an ImageFit into the scaling flags of JUCE's image button.
 */
#include "ImageButtonImages.h"

void setButtonImages (juce::ImageButton& button, ImageFit fit, const juce::Image& normal, const juce::Image& over,
                      const juce::Image& down, juce::Colour normalAndOverOverlay, juce::Colour downOverlay)
{
    const auto rescale = fit != ImageFit::ownSize;
    // The first false leaves the button's bounds alone, so its owner decides the size. With
    // ownSize, rescaling is off.
    button.setImages (false, rescale, fit == ImageFit::proportional, normal, 1.0f, normalAndOverOverlay,
                      over, 1.0f, normalAndOverOverlay, down, 1.0f, downOverlay);
}

void setButtonImages (juce::ImageButton& button, ImageFit fit, const juce::Image& image)
{
    setButtonImages (button, fit, image, image, image);
}
