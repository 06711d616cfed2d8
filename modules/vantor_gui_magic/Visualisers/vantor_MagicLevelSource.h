#pragma once

#include "../State/vantor_MagicGUIState.h"

#include <array>
#include <atomic>

namespace vantor
{

/** Per-channel levels for a "Meter": a line level (the peak, held and falling by 20 dB per second)
    and a bar level (the RMS of the last block), both linear gains.

    The producer prepares the source and pushes blocks from its own thread (prepare and pushAudio
    never at the same time); the meter reads the levels on the message thread without a lock, each
    level being one atomic float. Up to maxChannels channels are kept; further channels of a block
    are ignored. The source lives in the GUI state's object map like the plot sources (see MagicPlotSource).
*/
class MagicLevelSource : public MagicGUIState::ObjectBase
{
public:
    static constexpr int maxChannels = 64;

    /** The factor per second by which a held peak falls: 20 dB. */
    static constexpr double peakFallPerSecond = 0.1;

    MagicLevelSource();

    /** Stores the rate (which times the peak's fall; 0 or an unreadable rate: no hold) and sets every level to 0. */
    void prepare (double sampleRate);

    /** Measures the block: its channels (at most maxChannels) become the source's channels. Blocks
        without channels or samples are ignored.
    */
    void pushAudio (const juce::AudioBuffer<float>& block);

    /** The number of channels of the last block. */
    int numChannels() const noexcept;

    /** The line level of the channel; 0 outside 0 .. numChannels - 1. */
    float lineLevel (int channel) const noexcept;

    /** The bar level of the channel; 0 outside 0 .. numChannels - 1. */
    float barLevel (int channel) const noexcept;

private:
    struct Levels
    {
        std::atomic<float> line { 0.0f };
        std::atomic<float> bar { 0.0f };
    };

    std::array<Levels, maxChannels> levels;
    std::atomic<int> channelCount { 0 };
    double sampleRate = 0.0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MagicLevelSource)
    JUCE_DECLARE_NON_COPYABLE (MagicLevelSource)
};

} // namespace vantor
