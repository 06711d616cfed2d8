/*
 * Maps gains and decibels to heights in a plot, limits samples for drawing and closes a curve into
 * an area that can be filled.
 */
#include "vantor_PlotScales.h"

#include <cmath>

namespace vantor
{

namespace PlotScales
{

float gainToDecibels (float gain) noexcept
{
    if (! std::isfinite (gain) || gain <= 0.0f)
        return minDecibels;

    return juce::jlimit (minDecibels, maxDecibels, 20.0f * std::log10 (gain));
}

float decibelsToY (float decibels, float top, float bottom) noexcept
{
    // With top 0 and bottom 200, -100 dB gives 200, -50 dB gives 100, 0 dB gives 0 and +100 dB
    // gives -200.
    return bottom + (decibels - minDecibels) / -minDecibels * (top - bottom);
}

float gainToY (float gain, float top, float bottom) noexcept
{
    return decibelsToY (gainToDecibels (gain), top, bottom);
}

float drawableSample (float sample) noexcept
{
    return std::isfinite (sample) ? juce::jlimit (-3.0f, 3.0f, sample) : 0.0f;
}

void closeAlongBottom (const juce::Path& curve, juce::Path& filled, juce::Rectangle<float> bounds)
{
    filled = curve;

    // A lone start point still gets its area; only a curve without any element gets none.
    juce::Path::Iterator elements (curve);

    if (! elements.next())
        return;

    // For a curve that runs left to right the right corner comes first; the other order would make
    // the outline cross itself.
    filled.lineTo (bounds.getBottomRight());
    filled.lineTo (bounds.getBottomLeft());
    filled.closeSubPath();
}

} // namespace PlotScales

} // namespace vantor
