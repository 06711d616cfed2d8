#pragma once

#include <juce_graphics/juce_graphics.h>

/** The embedded images kept at the size they are drawn at rather than the size they are stored in. */
namespace DrawnImages
{
    /** The embedded image of that name rescaled to the given size, as Graphics draws an image scaled
        to it; a null image when there is none. The stored image is decoded for this alone (or taken
        from decodeAhead) and let go, so only the drawn size stays in memory. Any thread.
    */
    juce::Image atSize (const juce::String& resourceName, int width, int height);

    /** Decodes the embedded image of that name at its stored size for the next atSize of that name,
        so that a thread of its own can do the decoding before the image is needed. Any thread.
    */
    void decodeAhead (const juce::String& resourceName);
}
