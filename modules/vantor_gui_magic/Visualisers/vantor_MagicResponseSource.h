#pragma once

#include "vantor_MagicPlotSource.h"

#include <vector>

namespace vantor
{

/** A frequency-response curve: one point per frequency, evenly spaced across the width, at the
    height of its linear magnitude on a log2 scale (1.0 at the vertical centre, the gain of maxDb
    at 2^(gain / 4) on the top edge, 0 at the bottom edge).

    Whoever computes a response hands both lists to setResponse from any thread; buildPaths reads
    them under the read lock. Audio is ignored. isActive: see MagicPlotSource.
*/
class MagicResponseSource : public MagicPlotSource
{
public:
    /** A source without points, scaled for maxDb (limited to -99 .. 100 dB; 6 dB when not finite). */
    explicit MagicResponseSource (float maxDb = 6.0f);

    /** Stores the rate; nothing else depends on it. */
    void prepare (double sampleRate) override;

    /** Ignores the block. */
    void pushAudio (const juce::AudioBuffer<float>& block) override;

    /** Replaces the points: the frequencies (only their number sets the spacing) and the linear
        magnitude at each; a change of the data.
    */
    void setResponse (std::vector<double> frequencies, std::vector<double> magnitudes);

    /** The curve. With no frequencies or no magnitudes both paths are cleared; otherwise the shorter
        of the two lists bounds the points drawn, and of points that share a pixel column only the
        highest is drawn.
    */
    void buildPaths (juce::Path& path, juce::Path& filledPath, juce::Rectangle<float> bounds, juce::Component& view) override;

private:
    juce::ReadWriteLock lock;
    std::vector<double> frequencies;
    std::vector<double> magnitudes;
    const float maxDb;
    double sampleRate = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MagicResponseSource)
};

} // namespace vantor
