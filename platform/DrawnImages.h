#pragma once

#include <juce_graphics/juce_graphics.h>

/** The embedded images kept at the size they are drawn at rather than the size they are stored in. */
namespace DrawnImages
{
    /** The embedded image of that name rescaled to the given size, as Graphics draws an image scaled
        to it; a null image when there is none. The stored image is decoded for this alone and let
        go, so only the drawn size stays in memory; made ahead (makeAhead), it is taken from there.
        Any thread.
    */
    juce::Image atSize (const juce::String& resourceName, int width, int height);

    /** Makes what atSize returns for that name and size, to be taken by its next call for that name:
        a thread of its own can do the decoding and rescaling before the image is needed. When that
        call asks for another size, the image is made again. Any thread.
    */
    void makeAhead (const juce::String& resourceName, int width, int height);
}
