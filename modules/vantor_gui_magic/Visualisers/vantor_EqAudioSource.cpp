/*
 * Passes audio blocks through preallocated slots, with a fifo handing out slot indices and a
 * parallel array holding each block's length. The data is written or read while the fifo's scoped
 * object is alive, since its destruction is what hands the slot to the other side.
 */
#include "vantor_EqAudioSource.h"

namespace vantor
{

EqAudioSource::EqAudioSource (int tagToUse)
    : tag (tagToUse)
{
    for (auto& block : blocks)
        block.setSize (1, maxBlockSize);
}

bool EqAudioSource::push (const float* const* channels, int numChannels, int numSamples) noexcept
{
    if (channels == nullptr || numChannels <= 0 || numSamples <= 0)
        return false;

    const auto* samples = channels[juce::isPositiveAndBelow (tag, numChannels) ? tag : 0];

    if (samples == nullptr)
        return false;

    const auto length = juce::jmin (numSamples, maxBlockSize);
    const auto write = fifo.write (1);

    if (write.blockSize1 != 1)
        return false;

    // A push of 3000 samples skips the first 952 and keeps the newest 2048.
    blocks[(size_t) write.startIndex1].copyFrom (0, 0, samples + (numSamples - length), length);
    lengths[(size_t) write.startIndex1] = length;
    return true;
}

int EqAudioSource::pop (float* destination) noexcept
{
    const auto read = fifo.read (1);

    if (read.blockSize1 != 1)
        return 0;

    const auto length = lengths[(size_t) read.startIndex1];
    juce::FloatVectorOperations::copy (destination, blocks[(size_t) read.startIndex1].getReadPointer (0), length);
    return length;
}

} // namespace vantor
