#pragma once

#include <juce_graphics/juce_graphics.h>

/** Reads the screen from the X server, for pictures of what JUCE's painting cannot see (windows
    that other processes draw into, such as a web view's).
*/
namespace ScreenGrab
{
    /** What the X server shows in the area of the screen (in physical pixels), as an opaque image of
        the area's size; black where nothing could be read (no display, or an area off the screen).
    */
    juce::Image grab (juce::Rectangle<int> area);

    /** Whether the two images have the same size and the same pixels. */
    bool samePixels (const juce::Image& a, const juce::Image& b);

    /** Grabs the area every 100 ms until it has shown the same pixels for quietMs, and returns
        them; after boundMs without such a pause, the last grab and a test failure.
    */
    juce::Image grabSettled (juce::Rectangle<int> area, int quietMs = 500, int boundMs = 30000);
}
