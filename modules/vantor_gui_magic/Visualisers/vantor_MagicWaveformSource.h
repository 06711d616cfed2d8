#pragma once

#include "vantor_MagicPlotSource.h"

#include <memory>

namespace vantor
{

/** A one-second ring of samples, drawn as a trace of about 10 milliseconds that starts at a rising
    zero crossing, so successive traces of a steady tone line up.

    The ring holds the shown input channel, or the mean of all channels of each block for channel -1
    (any negative channel counts as -1); a channel that a block does not have reads as silence. The
    samples are relaxed atomics, so the message thread may read the ring while the producer writes it
    (a trace may mix samples of the block being written). isActive: see MagicPlotSource.
*/
class MagicWaveformSource : public MagicPlotSource
{
public:
    /** The highest sample rate a source takes; prepare treats a higher (or unreadable) rate as none. */
    static constexpr double maxSampleRate = 1536000.0;

    /** A source of the channel (-1: the mean of all channels); unprepared. */
    explicit MagicWaveformSource (int channelToShow = -1);

    /** Stores the rate, sizes the ring to one second (reallocating only when its length changes),
        clears it and starts writing at 0. A rate below 20 Hz, above maxSampleRate or not finite
        leaves the source unprepared: no ring, and pushes are ignored.
    */
    void prepare (double sampleRate) override;

    /** Writes the block into the ring after the last block. A block longer than the ring keeps its
        last ring-length samples. Blocks without channels or samples, and every block before prepare,
        are ignored.
    */
    void pushAudio (const juce::AudioBuffer<float>& block) override;

    /** The trace of the last ⌊rate / 100⌋ - 1 samples, started at a rising zero crossing found
        at most ⌊rate / 20⌋ steps back. Unprepared (fewer than two points): the paths stay as they are.
    */
    void buildPaths (juce::Path& path, juce::Path& filledPath, juce::Rectangle<float> bounds, juce::Component& view) override;

    /** The number of points of a trace at the rate; below 2 the source draws nothing. */
    static int tracePoints (double sampleRate) noexcept;

    /** The ring length at the rate: one second, or 0 for a rate the source does not take. */
    static int ringLength (double sampleRate) noexcept;

    /** The ring index the next sample goes to. */
    int getWritePosition() const noexcept                 { return writePosition.load(); }

    /** The ring's length; 0 while unprepared. */
    int getRingLength() const noexcept                    { return length; }

    /** The sample at the ring index, wrapped into the ring both ways; 0 while unprepared. */
    float getRingSample (int index) const noexcept;

private:
    int wrap (int index) const noexcept;
    void writeSegment (const juce::AudioBuffer<float>& block, int sourceStart, int ringStart, int count) noexcept;

    const int channel;
    juce::CriticalSection lock;
    double sampleRate = 0.0;
    std::unique_ptr<std::atomic<float>[]> ring;
    int length = 0;
    std::atomic<int> writePosition { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MagicWaveformSource)
};

} // namespace vantor
