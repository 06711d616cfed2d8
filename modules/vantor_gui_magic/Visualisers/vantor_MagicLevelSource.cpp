/*
 * Reduces each audio block to a decaying peak and an RMS per channel, held in atomics for the
 * meter to read. The rate given to prepare times the decay in pushAudio, and the stored channel
 * count limits which levels the getters return.
 */
#include "vantor_MagicLevelSource.h"

#include <cmath>

namespace vantor
{

MagicLevelSource::MagicLevelSource() = default;

void MagicLevelSource::prepare (double newSampleRate)
{
    sampleRate = std::isfinite (newSampleRate) && newSampleRate > 0.0 ? newSampleRate : 0.0;

    for (auto& channel : levels)
    {
        channel.line.store (0.0f);
        channel.bar.store (0.0f);
    }
}

void MagicLevelSource::pushAudio (const juce::AudioBuffer<float>& block)
{
    const auto channels = juce::jmin (block.getNumChannels(), maxChannels);
    const auto numSamples = block.getNumSamples();

    if (channels <= 0 || numSamples <= 0)
        return;

    // Scaling by block length keeps the fall independent of block size: 4800 samples at 48 kHz
    // last 0.1 s, so the factor is 0.1^0.1, about 0.79 or -2 dB.
    const auto fall = sampleRate > 0.0 ? static_cast<float> (std::pow (peakFallPerSecond, numSamples / sampleRate)) : 0.0f;

    for (int c = 0; c < channels; ++c)
    {
        auto& channel = levels[static_cast<size_t> (c)];
        const auto peak = block.getMagnitude (c, 0, numSamples);
        channel.line.store (juce::jmax (peak, channel.line.load() * fall));
        channel.bar.store (block.getRMSLevel (c, 0, numSamples));
    }

    // Stored after the levels, so a reader that sees a higher count finds the new channels already
    // measured.
    channelCount.store (channels);
}

int MagicLevelSource::numChannels() const noexcept
{
    return channelCount.load();
}

float MagicLevelSource::lineLevel (int channel) const noexcept
{
    return juce::isPositiveAndBelow (channel, numChannels()) ? levels[static_cast<size_t> (channel)].line.load() : 0.0f;
}

float MagicLevelSource::barLevel (int channel) const noexcept
{
    return juce::isPositiveAndBelow (channel, numChannels()) ? levels[static_cast<size_t> (channel)].bar.load() : 0.0f;
}

} // namespace vantor
