#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vantor
{

/** Adds the points of a curve drawn from left to right to a path, at most one point per pixel
    column, so that a plot never asks the renderer for more segments than it has columns. A point's
    column is the whole part (floor) of its x; of consecutive points in one column the highest (the
    smallest y) stands for them all, at its own x, so peaks survive. The first point starts a new
    sub-path in the path. Points whose x or y is not a finite number are left out.
*/
class ColumnDecimator
{
public:
    /** Adds to the path, which must outlive the decimator. */
    explicit ColumnDecimator (juce::Path& pathToExtend) noexcept;

    /** Takes the next point of the curve. */
    void add (float x, float y);

    /** Adds the point still held for the last column; call once after the last point. */
    void finish();

private:
    juce::Path& path;
    bool started = false;
    bool holding = false;
    float heldColumn = 0.0f, heldX = 0.0f, heldY = 0.0f;

    JUCE_DECLARE_NON_COPYABLE (ColumnDecimator)
};

} // namespace vantor
