#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <string>

/** Helpers for the engine's drawing tests: paint into an off-screen image and read its pixels. */
namespace PixelProbe
{
    /** A transparent ARGB image of the size with the painter's drawing on it. */
    juce::Image paint (int width, int height, const std::function<void (juce::Graphics&)>& painter);

    /** A transparent image of the component's size (at least 1 x 1) with the component and its children painted on it. */
    juce::Image snapshot (juce::Component& component);

    /** An opaque image of one colour. */
    juce::Image solidImage (int width, int height, juce::Colour colour);

    /** The bounding box of the pixels of that colour, each channel within the tolerance (0: exactly
        that colour); empty when there are none.
    */
    juce::Rectangle<int> boundsOfColour (const juce::Image& image, juce::Colour colour, int tolerance = 0);

    /** The number of pixels in the area for which the predicate holds. */
    int countPixels (const juce::Image& image, juce::Rectangle<int> area, const std::function<bool (juce::Colour)>& predicate);

    /** True when no pixel of the image has any alpha. */
    bool isBlank (const juce::Image& image);

    /** The brightest pixel of the area: the largest sum of red, green and blue, weighted by opacity. */
    juce::Colour brightestIn (const juce::Image& image, juce::Rectangle<int> area);

    /** True when every channel of the two colours differs by at most the tolerance. */
    bool isNear (juce::Colour actual, juce::Colour expected, int tolerance = 8);

    /** The colour as "AARRGGBB" for failure messages. */
    std::string describe (juce::Colour colour);
}
