#pragma once

#include "vantor_EqAudioSource.h"

#include <juce_dsp/juce_dsp.h>
#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace vantor
{

/** One spectrum analyser of the equaliser view, in two halves on two threads.

    The analysis half (analyse, one thread at a time: the view's analysis thread, or the message
    thread when the view has none) drains an audio source into a sliding window of the newest 2048
    samples and, when new samples came, turns the window into a Blackman-Harris windowed spectrum in
    decibels (a level that is not finite counts as -80 dB, so samples that are not numbers give a flat
    frame) and that into an outline in the plot area's coordinates, at most one point per pixel
    column. Only the newest window is analysed: blocks that arrive between two passes are all taken
    into the window first, since only the newest outline is ever drawn.

    The hand-over gives the newest outline to the message thread (takeNewestOutline); it only swaps
    paths under a spin lock held for that swap, so neither side waits for the other's work, and after
    the first outlines the paths' storage is reused: nothing is allocated once they have grown.
*/
class EqAnalyser
{
public:
    static constexpr int fftOrder = 11;
    static constexpr int windowSize = 1 << fftOrder;
    static constexpr int frameSize = 2 * windowSize;
    static constexpr int numBins = windowSize / 2;

    /** An analyser whose window starts silent. */
    EqAnalyser();

    /** Analysis side: takes every block waiting in the source into the window and, when there was
        any, hands over a new outline for a plot area of width by height and bins of sampleRate / 2048
        Hz. Returns true when it handed one over.
    */
    bool analyse (EqAudioSource& source, int width, int height, double sampleRate);

    /** Message thread: makes the newest outline handed over since the last call the current one;
        false when none was waiting.
    */
    bool takeNewestOutline();

    /** Message thread: the current outline, with (0, 0) at the plot area's top left; empty before the
        first block.
    */
    const juce::Path& getCurrentPath() const noexcept     { return currentPath; }

    /** The 2048 values of the 4-term Blackman-Harris window, scaled so that they sum to 2048. */
    static std::vector<float> makeWindowTable();

    /** The outline of a frame whose first 1024 values are bin levels in decibels, for a plot area of
        width by height: -80 dB at the bottom, 0 dB at the top, bins from 20 Hz to 20 kHz on a
        logarithmic axis at whole pixel columns, closed along the bottom edge. Of the bins that share a
        column the highest stands for them all. Bins with a level that is not finite, or below -80 dB,
        or a frequency outside 20 Hz to 20 kHz are left out; a bin 0 that is not finite starts the
        outline at the bottom.
    */
    static juce::Path makeOutline (const float* binLevels, float width, float height, double sampleRate);

    /** makeOutline into an existing path, reusing its storage. */
    static void makeOutline (juce::Path& outline, const float* binLevels, float width, float height, double sampleRate);

private:
    void makeFrame();

    juce::AudioBuffer<float> window { 1, windowSize };
    std::vector<float> block;

    std::vector<float> fftData;
    juce::dsp::FFT fft { fftOrder };
    const std::vector<float> windowTable;
    juce::Path analysedPath;

    juce::SpinLock handOverLock;
    juce::Path handedOverPath;
    bool outlineWaiting = false;

    juce::Path currentPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EqAnalyser)
};

} // namespace vantor
