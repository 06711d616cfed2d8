#pragma once

#include <juce_graphics/juce_graphics.h>

/** The embedded images kept at the size they are drawn at rather than the size they are stored in. */
namespace DrawnImages
{
    /** The embedded image of that name rescaled to the given size, as Graphics draws an image scaled
        to it; a null image when there is none. The stored image is decoded for this alone and let
        go, so only the drawn size stays in memory. Message thread or any one thread at a time.
    */
    juce::Image atSize (const juce::String& resourceName, int width, int height);
}
