#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <vector>

namespace vantor
{

/** The arithmetic of the gradient editor's stop strip, apart from any component: a strip of a given
    width shows the stops of a gradient at width x position; the user picks, drags, adds and removes
    stops with the mouse. Stops are held by position (0 .. 1), and a stop's index is its place in
    ascending position order.
*/
struct GradientStopStrip
{
    using Stops = std::map<float, juce::Colour>;

    /** The colour a stop added by a double-click gets: opaque red. */
    static constexpr juce::uint32 newStopArgb = 0xffff0000;

    /** The index of the first stop whose pixel position lies less than 3 pixels from x; -1 when none
        does or the strip has no width.
    */
    static int findStopAt (const Stops& stops, float width, float x);

    /** The position x stands for: x / width within 0 .. 1 (0 for a strip without width). */
    static float positionAt (float width, float x);

    /** Moves the stop at the index to x and returns its new index. The first stop never moves, and a
        stop does not move onto the place of another (it would swallow it): then, and for a strip
        without width, the stops stay and the index is returned as it was; an index that names no
        stop gives -1.
    */
    static int dragStop (Stops& stops, int index, float width, float x);

    /** A double-click at x. Where no stop is, a red stop is added there and its index returned; on a
        stop between the first and the last, that stop is removed and 0 returned (the first stop is
        selected then). -1 means nothing changed: the first or the last stop was hit, or the strip has
        no width.
    */
    static int doubleClick (Stops& stops, float width, float x);

    /** How one stop is drawn: a darker outer bar with a bar of the stop's opaque colour inside it. */
    struct Mark
    {
        juce::Rectangle<int> outer;
        juce::Colour outerColour;
        juce::Rectangle<int> inner;
        juce::Colour innerColour;
    };

    /** The marks of every stop, in position order, for a strip of that size: at x = the nearest
        pixel to width x position (positions outside 0 .. 1 at the strip's ends), at most width - 1;
        the selected stop 5 pixels wide with a 2-pixel core, the others 3 with a 1-pixel core.
    */
    static std::vector<Mark> marks (const Stops& stops, int width, int height, int selectedStop);
};

} // namespace vantor
