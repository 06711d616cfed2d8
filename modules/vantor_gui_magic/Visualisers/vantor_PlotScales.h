#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vantor
{

/** The scales the plot sources and the level meter share: linear gains to decibels and decibels to
    heights. Gains come from producers and may be anything; the results stay finite and within reach
    of JUCE's integer geometry.
*/
namespace PlotScales
{
    /** The floor of every decibel scale. */
    constexpr float minDecibels = -100.0f;

    /** The ceiling: gains above +100 dB are drawn as +100 dB, so heights stay within two view heights. */
    constexpr float maxDecibels = 100.0f;

    /** 20·log10 (gain), limited to minDecibels .. maxDecibels; minDecibels for a gain of 0 or below
        and for a gain that is not a finite number.
    */
    float gainToDecibels (float gain) noexcept;

    /** The height of a decibel value between bottom (minDecibels) and top (0 dB). */
    float decibelsToY (float decibels, float top, float bottom) noexcept;

    /** decibelsToY of gainToDecibels. */
    float gainToY (float gain, float top, float bottom) noexcept;

    /** The sample as it is drawn: a number that is not finite counts as 0, and values are limited to
        -3 .. 3, so a trace never reaches further than one view height beyond its bounds.
    */
    float drawableSample (float sample) noexcept;

    /** Makes the filled path: a copy of the curve closed along the bottom edge of the bounds; empty for a curve without any point. */
    void closeAlongBottom (const juce::Path& curve, juce::Path& filled, juce::Rectangle<float> bounds);
}

} // namespace vantor
