#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

namespace vantor
{

/** A single-producer, single-consumer queue of mono audio blocks between one producer thread (an
    audio callback, say) and the equaliser view, which reads them on the message thread.

    Every slot is allocated at construction: pushing never allocates, locks or waits. The ring has
    30 slots, of which one always stays empty, so at most 29 blocks wait; a block that finds the ring
    full is dropped and nothing waiting is overwritten. A block is at most 2048 samples long: of a
    longer one only its last 2048 samples are queued.

    The tag is the channel of the pushed blocks that the source keeps; a block with fewer channels
    than that gives its channel 0, so a mono producer feeds every source.
*/
class EqAudioSource
{
public:
    static constexpr int numSlots = 30;
    static constexpr int maxBlockSize = 2048;

    /** An empty queue keeping the channel named by the tag (negative tags keep channel 0). */
    explicit EqAudioSource (int tag);

    /** Producer side, from one thread at a time: queues the kept channel of the block, its last
        2048 samples when it is longer. Returns false, queuing nothing, when the ring is full or the
        block has no samples, no channels or a null channel.
    */
    bool push (const float* const* channels, int numChannels, int numSamples) noexcept;

    /** Consumer side: copies the oldest block into the destination, which must hold 2048 samples,
        frees its slot and returns its length; 0 when nothing waits.
    */
    int pop (float* destination) noexcept;

private:
    const int tag;
    std::array<juce::AudioBuffer<float>, numSlots> blocks;
    std::array<int, numSlots> lengths {};
    juce::AbstractFifo fifo { numSlots };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EqAudioSource)
};

} // namespace vantor
