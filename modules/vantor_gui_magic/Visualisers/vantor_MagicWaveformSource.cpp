/*
 * Keeps the newest second of audio in a ring and draws a short stretch of it. The producer writes
 * the samples first and moves the write position afterwards; the drawing side counts back from
 * that position, searches for a crossing and draws forward from there. The lock keeps prepare from
 * replacing the ring during a draw, but a push does not take it, so prepare and pushes must not
 * overlap.
 */
#include "vantor_MagicWaveformSource.h"

#include "vantor_PlotScales.h"

#include <cmath>

namespace vantor
{

MagicWaveformSource::MagicWaveformSource (int channelToShow)
    : channel (juce::jmax (-1, channelToShow))
{
}

int MagicWaveformSource::ringLength (double rate) noexcept
{
    if (! std::isfinite (rate) || rate < 20.0 || rate > maxSampleRate)
        return 0;

    return static_cast<int> (rate);
}

int MagicWaveformSource::tracePoints (double rate) noexcept
{
    if (ringLength (rate) == 0)
        return 0;

    // 48000 Hz gives 480 - 1 = 479 points; 200 Hz gives 1, too few for buildPaths to draw.
    return static_cast<int> (std::floor (0.01 * rate)) - 1;
}

void MagicWaveformSource::prepare (double newSampleRate)
{
    const juce::ScopedLock scope (lock);

    const auto newLength = ringLength (newSampleRate);
    sampleRate = newLength > 0 ? newSampleRate : 0.0;

    if (newLength != length)
    {
        ring = newLength > 0 ? std::make_unique<std::atomic<float>[]> (static_cast<size_t> (newLength)) : nullptr;
        length = newLength;
    }

    for (int i = 0; i < length; ++i)
        ring[static_cast<size_t> (i)].store (0.0f, std::memory_order_relaxed);

    writePosition.store (0);
}

int MagicWaveformSource::wrap (int index) const noexcept
{
    // The remainder keeps the sign of the index: with length 48000, -479 stays -479 and then
    // becomes 47521. The length must not be 0 here, which the callers rule out first.
    const auto wrapped = index % length;
    return wrapped < 0 ? wrapped + length : wrapped;
}

float MagicWaveformSource::getRingSample (int index) const noexcept
{
    return length > 0 ? ring[static_cast<size_t> (wrap (index))].load (std::memory_order_relaxed) : 0.0f;
}

void MagicWaveformSource::writeSegment (const juce::AudioBuffer<float>& block, int sourceStart, int ringStart, int count) noexcept
{
    const auto numChannels = block.getNumChannels();

    for (int i = 0; i < count; ++i)
    {
        auto value = 0.0f;

        if (channel < 0)
        {
            for (int c = 0; c < numChannels; ++c)
                value += block.getSample (c, sourceStart + i);

            value /= static_cast<float> (numChannels);
        }
        else if (channel < numChannels)
        {
            value = block.getSample (channel, sourceStart + i);
        }

        ring[static_cast<size_t> (ringStart + i)].store (value, std::memory_order_relaxed);
    }
}

void MagicWaveformSource::pushAudio (const juce::AudioBuffer<float>& block)
{
    auto numSamples = block.getNumSamples();

    if (length == 0 || block.getNumChannels() <= 0 || numSamples <= 0)
        return;

    auto sourceStart = 0;

    if (numSamples > length)
    {
        sourceStart = numSamples - length;
        numSamples = length;
    }

    const auto start = wrap (writePosition.load());
    const auto room = length - start;
    // With length 48000, start 47900 and 256 samples, 100 go to the end, 156 to the front, and the
    // next position is 156. A block that exactly fills the room moves the position to 0.
    const auto first = juce::jmin (numSamples, room);

    writeSegment (block, sourceStart, start, first);
    writeSegment (block, sourceStart + first, 0, numSamples - first);

    writePosition.store (numSamples < room ? start + numSamples : numSamples - room);
    markUpdated();
}

void MagicWaveformSource::buildPaths (juce::Path& path, juce::Path& filledPath, juce::Rectangle<float> bounds, juce::Component&)
{
    const juce::ScopedLock scope (lock);

    const auto points = tracePoints (sampleRate);

    if (points < 2)
        return;

    auto start = wrap (writePosition.load() - points);
    // Both passes below share this budget, 2400 at 48 kHz, so silence or a constant level ends the
    // search after about 50 ms. The ring is long enough that the search cannot run round into the
    // newest samples.
    auto budget = static_cast<int> (sampleRate / 20.0);

    // Back over the samples at or below 0, then over the positive run before them: the trace starts
    // on the last sample at or below 0 before a rising crossing, or wherever the budget runs out.
    for (const auto wantPositive : { false, true })
        while (budget > 0 && (getRingSample (start) > 0.0f) == wantPositive)
        {
            if (--budget == 0)
                break;

            start = wrap (start - 1);
        }

    const auto top = bounds.getY();
    const auto bottom = bounds.getBottom();
    // A sample of 1 lands on the top edge, 0 in the middle and -1 on the bottom edge.
    const auto yOf = [top, bottom] (float sample) { return bottom + (PlotScales::drawableSample (sample) + 1.0f) / 2.0f * (top - bottom); };
    const auto xStep = bounds.getWidth() / static_cast<float> (points);

    path.clear();
    path.preallocateSpace (3 * points + 8);
    path.startNewSubPath (bounds.getX(), yOf (getRingSample (start)));

    for (int i = 1; i < points; ++i)
        path.lineTo (bounds.getX() + static_cast<float> (i) * xStep, yOf (getRingSample (start + i)));

    PlotScales::closeAlongBottom (path, filledPath, bounds);
}

} // namespace vantor
