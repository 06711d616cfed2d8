/*
 * Does the arithmetic of the stop strip without keeping state: it finds the stop under a pixel,
 * moves, adds and removes stops, and computes the marks to draw. Stops are a map sorted by
 * position, so an index counts in position order and can change with an edit. The editing
 * functions change the caller's map in place and return the index to select next, or -1 when there
 * is none.
 */
#include "vantor_GradientStopStrip.h"

#include <cmath>
#include <iterator>

namespace vantor
{

namespace
{
    /** How near a click must come to a stop, in pixels. */
    constexpr float pickDistance = 3.0f;

    /** The dark edge of a stop mark: red, green and blue scaled by 5/7, opaque. */
    juce::Colour darkened (juce::Colour colour)
    {
        constexpr float factor = 0.71428573f;
        // The cast drops the fraction: 255 becomes 182.
        const auto scale = [] (juce::uint8 channel) { return static_cast<juce::uint8> (static_cast<float> (channel) * factor); };
        return juce::Colour (scale (colour.getRed()), scale (colour.getGreen()), scale (colour.getBlue()));
    }

    bool hasWidth (float width)
    {
        return std::isfinite (width) && width > 0.0f;
    }

    GradientStopStrip::Stops::iterator stopAt (GradientStopStrip::Stops& stops, int index)
    {
        return std::next (stops.begin(), index);
    }

    int indexOf (const GradientStopStrip::Stops& stops, float position)
    {
        // The position must be a key of the map; both callers pass the one they just stored.
        return static_cast<int> (std::distance (stops.begin(), stops.find (position)));
    }
}

int GradientStopStrip::findStopAt (const Stops& stops, float width, float x)
{
    if (! hasWidth (width))
        return -1;

    int index = 0;

    for (const auto& stop : stops)
    {
        // The first stop in range wins, not the nearest. At width 200 a stop at 0.5 lies at pixel
        // 100: 97.5 hits it, 103 misses.
        if (std::abs (width * stop.first - x) < pickDistance)
            return index;

        ++index;
    }

    return -1;
}

float GradientStopStrip::positionAt (float width, float x)
{
    if (! hasWidth (width) || ! std::isfinite (x))
        return 0.0f;

    // At width 200, x 50 gives 0.25 and x 250 is held at 1.
    return juce::jlimit (0.0f, 1.0f, x / width);
}

int GradientStopStrip::dragStop (Stops& stops, int index, float width, float x)
{
    if (index < 0 || index >= static_cast<int> (stops.size()))
        return -1;

    if (index == 0 || ! hasWidth (width))
        return index;

    const auto dragged = stopAt (stops, index);
    const auto position = positionAt (width, x);

    // Storing at a taken position would overwrite the stop there, so the dragged one stays where
    // it was.
    if (stops.count (position) != 0)
        return index;

    // A map key cannot be changed in place, so the stop is erased and stored anew; its colour is
    // copied first because erasing invalidates the iterator.
    const auto colour = dragged->second;
    stops.erase (dragged);
    stops[position] = colour;
    return indexOf (stops, position);
}

int GradientStopStrip::doubleClick (Stops& stops, float width, float x)
{
    if (! hasWidth (width))
        return -1;

    const auto hit = findStopAt (stops, width, x);

    if (hit < 0)
    {
        const auto position = positionAt (width, x);
        stops[position] = juce::Colour (newStopArgb);
        return indexOf (stops, position);
    }

    // The outermost stops are kept, so with three stops only index 1 can be removed.
    if (hit == 0 || hit == static_cast<int> (stops.size()) - 1)
        return -1;

    // The removed stop's index no longer names it, so the selection falls back to the first stop.
    stops.erase (stopAt (stops, hit));
    return 0;
}

std::vector<GradientStopStrip::Mark> GradientStopStrip::marks (const Stops& stops, int width, int height, int selectedStop)
{
    std::vector<Mark> result;
    result.reserve (stops.size());

    const auto h = juce::jmax (0, height);
    int index = 0;

    for (const auto& [position, colour] : stops)
    {
        const auto clamped = std::isfinite (position) ? juce::jlimit (0.0f, 1.0f, position) : 0.0f;
        // Position 1 at width 200 would give pixel 200, just outside, and is pulled back to 199.
        const auto x = juce::jmin (width - 1, juce::roundToInt (static_cast<float> (width) * clamped));
        // Marks are drawn opaque so that a transparent stop can still be seen.
        const auto core = colour.withAlpha (static_cast<juce::uint8> (0xff));
        const auto selected = index == selectedStop;

        // For x 100, a selected mark covers pixels 98 to 102 with its core at 100 and 101; an
        // unselected one covers 99 to 101 with its core at 100.
        result.push_back ({ selected ? juce::Rectangle<int> (x - 2, 0, 5, h) : juce::Rectangle<int> (x - 1, 0, 3, h),
                            darkened (core),
                            juce::Rectangle<int> (x, 0, selected ? 2 : 1, h),
                            core });
        ++index;
    }

    return result;
}

} // namespace vantor
