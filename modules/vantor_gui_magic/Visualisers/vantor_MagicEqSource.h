#pragma once

#include "../State/vantor_MagicGUIState.h"
#include "vantor_EqAudioSource.h"

#include <array>
#include <atomic>

namespace vantor
{

/** The audio of an "EqComponent": the queues its two analysers read and the sample rate of the
    blocks. It lives in the GUI state's object map like the plot and level sources, so the producer
    (an audio callback, say) pushes into the state, never into a view, and views may be destroyed and
    made again while audio runs.

    Producer side, from one thread at a time: pushBlock and setSampleRate; neither allocates, locks or
    waits. Blocks that find a queue full are dropped; of a block longer than 2048 samples only its last
    2048 are kept. Queue 0 keeps channel 1 of the blocks, queue 1 channel 0 (a mono producer feeds both).

    Reader side: the queues have one reader. A view claims the source before it reads and releases it
    when it lets go (claim, release); while one view holds it, another's claim fails.
*/
class MagicEqSource : public MagicGUIState::ObjectBase
{
public:
    MagicEqSource() = default;

    /** Producer side: queues one block for each analyser. */
    void pushBlock (const float* const* channels, int numChannels, int numSamples) noexcept;

    /** Producer side: queues the buffer's channels as one block. */
    void pushBlock (const juce::AudioBuffer<float>& buffer) noexcept;

    /** Sets the rate of the blocks, from any thread; one that is not a finite number above 0 counts as 0. */
    void setSampleRate (double newSampleRate) noexcept;

    double getSampleRate() const noexcept       { return sampleRate.load(); }

    /** Makes the reader the source's only reader; false when another reader holds it. */
    bool claim (const void* reader) noexcept;

    /** Lets the source go when the reader holds it; nothing otherwise. */
    void release (const void* reader) noexcept;

    /** Reader side: the queue at 0 (channel 1) or 1 (channel 0). */
    EqAudioSource& getQueue (int index) noexcept    { return queues[index == 0 ? 0 : 1]; }

private:
    std::array<EqAudioSource, 2> queues { EqAudioSource { 1 }, EqAudioSource { 0 } };
    std::atomic<double> sampleRate { 0.0 };
    std::atomic<const void*> currentReader { nullptr };

    JUCE_DECLARE_NON_COPYABLE (MagicEqSource)
};

} // namespace vantor
