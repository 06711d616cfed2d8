/*
 * Thins a curve by holding one candidate point until the column changes, so a column's peak is
 * settled before the path receives it.
 */
#include "vantor_ColumnDecimator.h"

#include <cmath>

namespace vantor
{

ColumnDecimator::ColumnDecimator (juce::Path& pathToExtend) noexcept
    : path (pathToExtend)
{
}

void ColumnDecimator::add (float x, float y)
{
    if (! (std::isfinite (x) && std::isfinite (y)))
        return;

    const auto column = std::floor (x);

    // Points (3.2, 50) and (3.9, 40) share column 3, so only (3.9, 40) is kept.
    if (holding && column == heldColumn)
    {
        if (y < heldY)
        {
            heldX = x;
            heldY = y;
        }

        return;
    }

    finish();
    holding = true;
    heldColumn = column;
    heldX = x;
    heldY = y;
}

void ColumnDecimator::finish()
{
    if (! holding)
        return;

    if (started)
    {
        path.lineTo (heldX, heldY);
    }
    else
    {
        path.startNewSubPath (heldX, heldY);
        started = true;
    }

    holding = false;
}

} // namespace vantor
