/*
 * Turns a list of magnitudes into a curve and the area beneath it. Whoever computes the response
 * replaces both lists under the write lock, and the painting side reads them under the read lock,
 * so a repaint works on one matching pair. The vertical scale is fixed when the source is built,
 * and audio plays no part in the result.
 */
#include "vantor_MagicResponseSource.h"

#include "vantor_ColumnDecimator.h"
#include "vantor_PlotScales.h"

#include <cmath>

namespace vantor
{

namespace
{
    float limitedMaxDb (float maxDb) noexcept
    {
        return std::isfinite (maxDb) ? juce::jlimit (-99.0f, 100.0f, maxDb) : 6.0f;
    }
}

MagicResponseSource::MagicResponseSource (float maxDbToUse)
    : maxDb (limitedMaxDb (maxDbToUse))
{
}

void MagicResponseSource::prepare (double newSampleRate)
{
    const juce::ScopedWriteLock scope (lock);
    sampleRate = newSampleRate;
}

void MagicResponseSource::pushAudio (const juce::AudioBuffer<float>&)
{
}

void MagicResponseSource::setResponse (std::vector<double> newFrequencies, std::vector<double> newMagnitudes)
{
    {
        const juce::ScopedWriteLock scope (lock);
        frequencies = std::move (newFrequencies);
        magnitudes = std::move (newMagnitudes);
    }

    // Comes after the new points are in place, so a view that sees the new time finds them.
    markUpdated();
}

void MagicResponseSource::buildPaths (juce::Path& path, juce::Path& filledPath, juce::Rectangle<float> bounds, juce::Component&)
{
    const juce::ScopedReadLock scope (lock);

    path.clear();
    filledPath.clear();

    const auto numPoints = juce::jmin (frequencies.size(), magnitudes.size());

    if (numPoints == 0)
        return;

    // With maxDb 6 the gain is about 2, so yFactor is about one height: magnitude 1.41 lies half a
    // height above the centre, on the top edge.
    const auto gain = std::pow (10.0f, 0.05f * maxDb);
    const auto yFactor = 2.0f * bounds.getHeight() / gain;
    // Four frequencies across 200 pixels give points at 0, 50, 100 and 150. With fewer magnitudes
    // the spacing stays and the curve ends early.
    const auto xStep = bounds.getWidth() / static_cast<float> (frequencies.size());
    const auto centre = bounds.getCentreY();
    const auto bottom = bounds.getBottom();
    const auto height = bounds.getHeight();

    // Magnitudes come from outside: one that is not a finite positive number lies on the bottom
    // edge, and heights stay within one view height beyond the bounds.
    const auto yOf = [&] (double magnitude)
    {
        if (! (std::isfinite (magnitude) && magnitude > 0.0))
            return bottom;

        const auto y = centre - yFactor * static_cast<float> (std::log2 (magnitude));
        return juce::jlimit (bounds.getY() - height, bottom + height, y);
    };

    path.preallocateSpace (3 * static_cast<int> (numPoints) + 8);
    ColumnDecimator columns (path);

    for (size_t i = 0; i < numPoints; ++i)
        columns.add (bounds.getX() + static_cast<float> (i) * xStep, yOf (magnitudes[i]));

    columns.finish();
    PlotScales::closeAlongBottom (path, filledPath, bounds);
}

} // namespace vantor
