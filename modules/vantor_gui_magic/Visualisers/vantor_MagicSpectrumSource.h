#pragma once

#include "vantor_MagicPlotSource.h"

#include <juce_dsp/juce_dsp.h>

namespace vantor
{

/** A magnitude spectrum of the incoming audio, held with a fall-off and drawn on a logarithmic
    frequency axis (ten octaves above 20 Hz across the width) with a decibel scale (-100 dB at the
    bottom, 0 dB at the top).

    The producer's blocks go through a lock-free single-reader, single-writer FIFO to the analysis
    job, which a time-slice thread runs (the GUI state schedules it on its visualiser thread when the
    source is added). Each analysis takes fftSize = 2048 samples (FFT order 11), multiplies them by
    a Hann window, and updates the fftSize / 2 held bins (0 Hz up to just below half the sample
    rate). `lock` guards the held values, the rate and the FIFO's buffers between prepare, the
    analysis step and buildPaths; pushAudio takes no lock. isActive: see MagicPlotSource.
*/
class MagicSpectrumSource : public MagicPlotSource
{
public:
    static constexpr int fftOrder = 11;
    static constexpr int fftSize = 1 << fftOrder;
    static constexpr int numHeldBins = fftSize / 2;

    /** The FIFO's largest size; rates above it get a FIFO of this size (about a second at 1 MHz). */
    static constexpr int maxFifoSize = 1 << 20;

    /** The magnitude below which a held bin drops to 0 at once: -99 dB. */
    static constexpr float dropMagnitude = 1.12202e-5f;

    /** The factor a held bin falls by at each analysis while the new magnitude stays below it. */
    static constexpr float fallOff = 0.8f;

    /** The analysis: one step per call of useTimeSlice, on the time-slice thread. */
    class AnalysisJob : public juce::TimeSliceClient
    {
    public:
        explicit AnalysisJob (MagicSpectrumSource& owner);

        /** One analysis when fftSize samples are waiting (then asks again after 1 ms), else nothing
            (asks again after 10 ms).
        */
        int useTimeSlice() override;

    private:
        friend class MagicSpectrumSource;

        void prepare (int newFifoSize);
        void push (const juce::AudioBuffer<float>& block) noexcept;
        void writeRegion (const juce::AudioBuffer<float>& block, int sourceStart, int fifoStart, int count) noexcept;

        juce::dsp::FFT fft { fftOrder };
        MagicSpectrumSource& owner;
        juce::AbstractFifo fifo { 2 * fftSize };
        juce::AudioBuffer<float> audioFifo { 1, 2 * fftSize };
        float* fifoSamples = nullptr;
        juce::Array<float> window;
        juce::AudioBuffer<float> fftBuffer { 1, 2 * fftSize };
        juce::AudioBuffer<float> averager { 1, numHeldBins };

        JUCE_DECLARE_NON_COPYABLE (AnalysisJob)
    };

    /** A source of the channel (-1, or any negative channel: the mean of all channels), with a FIFO
        of 2 · fftSize samples until prepared.
    */
    explicit MagicSpectrumSource (int channelToShow = -1);

    /** Stores the rate (0 for one that is not finite or not positive), sizes the FIFO to one second
        of it but at least 2 · fftSize and at most maxFifoSize samples (reallocating only on a change),
        empties it and clears the held values.
    */
    void prepare (double sampleRate) override;

    /** Queues the block for the analysis; a block that does not fit into the FIFO's free room is
        dropped whole, as are blocks without channels or samples. A channel that the block does not
        have reads as silence.
    */
    void pushAudio (const juce::AudioBuffer<float>& block) override;

    /** The held bins as a curve: bin 0 at the left edge, each further point averaging more bins
        towards high frequencies, and at most one point per pixel column (the highest of those that
        share one).
    */
    void buildPaths (juce::Path& path, juce::Path& filledPath, juce::Rectangle<float> bounds, juce::Component& view) override;

    /** The analysis job, for a time-slice thread. */
    juce::TimeSliceClient* getBackgroundJob() override      { return &job; }

    /** A held value after one analysis that measured the magnitude. */
    static float holdMagnitude (float held, float magnitude) noexcept;

    /** The FIFO size for the rate. */
    static int fifoSizeFor (double sampleRate) noexcept;

    /** The FIFO's total size. */
    int getFifoSize() const;

    /** The held value of the bin (0 outside the bins). */
    float getHeldValue (int bin) const;

    /** The x of a bin in the bounds at the rate. */
    static float binToX (int bin, double sampleRate, juce::Rectangle<float> bounds) noexcept;

private:
    const int channel;
    juce::CriticalSection lock;
    double sampleRate = 0.0;
    AnalysisJob job { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MagicSpectrumSource)
};

} // namespace vantor
