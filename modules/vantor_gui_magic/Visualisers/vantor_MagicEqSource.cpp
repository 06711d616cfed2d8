/*
 * Feeds both analyser queues from one audio block and keeps the sample rate and the current reader
 * in atomics, so producer and view share it without a lock.
 */
#include "vantor_MagicEqSource.h"

#include <cmath>

namespace vantor
{

void MagicEqSource::pushBlock (const float* const* channels, int numChannels, int numSamples) noexcept
{
    for (auto& queue : queues)
        queue.push (channels, numChannels, numSamples);
}

void MagicEqSource::pushBlock (const juce::AudioBuffer<float>& buffer) noexcept
{
    pushBlock (buffer.getArrayOfReadPointers(), buffer.getNumChannels(), buffer.getNumSamples());
}

void MagicEqSource::setSampleRate (double newSampleRate) noexcept
{
    sampleRate.store (std::isfinite (newSampleRate) && newSampleRate > 0.0 ? newSampleRate : 0.0);
}

bool MagicEqSource::claim (const void* reader) noexcept
{
    const void* expected = nullptr;
    // A failed exchange puts the present holder into expected, so a reader that claims again while
    // holding the source still gets true.
    return currentReader.compare_exchange_strong (expected, reader) || expected == reader;
}

void MagicEqSource::release (const void* reader) noexcept
{
    auto expected = reader;
    currentReader.compare_exchange_strong (expected, nullptr);
}

} // namespace vantor
