#pragma once

#include "vantor_EqAudioSource.h"

#include <juce_dsp/juce_dsp.h>
#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

namespace vantor
{

/** One spectrum analyser of the equaliser view. On the message thread, process drains its audio
    source into a sliding window of the newest 2048 samples, turns the window after every block into a
    Blackman-Harris windowed spectrum in decibels (a frame; a level that is not finite counts as
    -80 dB, so samples that are not numbers give a flat frame), every frame into an outline in the plot
    area's coordinates, and keeps the newest outline. Its rings of frames and outlines are allocated
    once, hold at most 29 entries each and drop what finds them full.
*/
class EqAnalyser
{
public:
    static constexpr int fftOrder = 11;
    static constexpr int windowSize = 1 << fftOrder;
    static constexpr int frameSize = 2 * windowSize;
    static constexpr int numBins = windowSize / 2;
    static constexpr int numSlots = 30;

    /** An analyser reading the source, which must outlive it; its window starts silent. */
    explicit EqAnalyser (EqAudioSource& source);

    /** Moves everything waiting through the stages; outlines are made for a plot area of that size
        and bins of sampleRate / 2048 Hz.
    */
    void process (juce::Rectangle<int> plotArea, double sampleRate);

    /** The newest outline, with (0, 0) at the plot area's top left; empty before the first block. */
    const juce::Path& getCurrentPath() const noexcept     { return currentPath; }

    /** The 2048 values of the 4-term Blackman-Harris window, scaled so that they sum to 2048. */
    static std::vector<float> makeWindowTable();

    /** The outline of a frame whose first 1024 values are bin levels in decibels, for a plot area of
        width by height: -80 dB at the bottom, 0 dB at the top, bins from 20 Hz to 20 kHz on a
        logarithmic axis, closed along the bottom edge. Bins with a level that is not finite, or
        below -80 dB, or a frequency outside 20 Hz to 20 kHz are left out; a bin 0 that is not finite
        starts the outline at the bottom.
    */
    static juce::Path makeOutline (const float* binLevels, float width, float height, double sampleRate);

private:
    void makeFrame();

    EqAudioSource& source;
    juce::AudioBuffer<float> window { 1, windowSize };
    std::vector<float> block;

    std::vector<float> fftData;
    juce::dsp::FFT fft { fftOrder };
    const std::vector<float> windowTable;
    std::array<std::vector<float>, numSlots> frames;
    juce::AbstractFifo frameFifo { numSlots };

    std::array<juce::Path, numSlots> paths;
    juce::AbstractFifo pathFifo { numSlots };
    juce::Path currentPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EqAnalyser)
};

} // namespace vantor
