#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** How an image button fits its images to its size. */
enum class ImageFit
{
    ownSize,        // drawn at the image's own size
    scaled,         // stretched over the button
    proportional    // scaled to fit, keeping the image's proportions
};

/** The overlay the program's image buttons draw over their images: all but transparent, so a button
    never tints its picture.
*/
inline const juce::Colour imageButtonOverlay (0x01000000);

/** Gives an image button its normal, over and down images at full opacity, each under the given
    overlay (imageButtonOverlay unless told otherwise).
*/
void setButtonImages (juce::ImageButton& button, ImageFit fit, const juce::Image& normal, const juce::Image& over,
                      const juce::Image& down, juce::Colour normalAndOverOverlay = imageButtonOverlay,
                      juce::Colour downOverlay = imageButtonOverlay);

/** Gives an image button one image for all three states, under imageButtonOverlay. */
void setButtonImages (juce::ImageButton& button, ImageFit fit, const juce::Image& image);
