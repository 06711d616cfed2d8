#pragma once

#include "vantor_EqAnalyser.h"
#include "vantor_MagicEqSource.h"

#include <juce_dsp/juce_dsp.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>

namespace vantor
{

/** The equaliser display: a frequency grid from 20 Hz to 20 kHz with decibel lines from -12 to
    +12 dB, the combined response of a chain of ten peak filters (one per band), and two spectrum
    analysers drawn as translucent areas.

    Feeding it: the view reads its audio from a MagicEqSource (setSource), which the GUI state owns
    and a producer thread fills; the producer never holds the view. The first analyser shows channel
    1 of the blocks, the second channel 0; the source's sample rate is the rate of the filters'
    response and of the analysers' bins. Bands are set on the message thread with setBand.

    A view wider or taller than 16384 pixels draws only its fill colour, and one of more than 2^23
    pixels no grid.

    The analysis (spectra and outlines) runs on an analysis thread when the view is given one
    (setAnalysisThread; the "EqComponent" item gives it the GUI state's visualiser thread), else on
    the message thread in timerCallback, once per tick for everything that arrived since the last.
    While the view is visible and on a window, its timer takes the newest outlines 30 times a second
    and repaints when there were any or the sample rate changed; it stops when the view is hidden or
    leaves the window. Until the view has a source with a sample rate above 0, the response reads
    -100 dB everywhere (below the drawing) and the analysers have no bins to draw.
*/
class EqComponent : public juce::Component,
                    public juce::Timer
{
public:
    /** One band of the equaliser: a peak filter at a frequency (Hz) with a gain (dB) and a quality. */
    struct Band
    {
        float frequency = 1000.0f;
        float gain = 0.0f;
        float quality = 1.0f;
    };

    static constexpr int numBands = 10;
    static constexpr int numFilterChains = 3;
    static constexpr int refreshRateHz = 30;
    static constexpr float maxBandGain = 48.0f;

    /** Ten flat bands at 31.5 Hz to 16 kHz (octaves), sample rate 0, no background; the view is
        not opaque.
    */
    EqComponent();
    ~EqComponent() override;

    //==============================================================================
    /** Reads the source's audio from now on (null: none), on the message thread. The view claims the
        source (MagicEqSource::claim) and releases the one it had; a source another view holds is not
        taken, and the view then reads none. The source must outlive the view or be changed before it
        goes, as the GUI state's objects outlive its builder's items.
    */
    void setSource (MagicEqSource* newSource);

    /** The source the view reads, or null. */
    MagicEqSource* getSource() const noexcept       { return source; }

    /** The source's sample rate; 0 without a source. */
    double getSampleRate() const noexcept;

    /** Runs the analysis as a job on the thread, or on the message thread when null; message thread.
        The thread is started, if it is not running, only once the view has a source: a view with
        nothing to analyse (one made only to ask what it reads) starts no thread. Taking the analysis off a thread analyses what was queued
        for it at once, so the timer's ticks show the blocks pushed after. The thread must outlive the
        view or be changed before it goes; the view takes its job off the thread when it is destroyed.
    */
    void setAnalysisThread (juce::TimeSliceThread* newThread);

    /** Sets a band and its filter in every chain, on the message thread; an index outside 0 to 9 is ignored. */
    void setBand (int index, Band band);

    /** The band at the index (0 to 9); a flat band at 1 kHz for any other index. */
    Band getBand (int index) const noexcept;

    //==============================================================================
    /** The grid's frame: the bounds without 30 pixels left, 20 right, 12 at top and bottom (never negative). */
    juce::Rectangle<int> getFrameArea() const noexcept      { return frameAreaFor (getLocalBounds()); }

    /** The curves' area: the frame without 15 pixels left and right, 4 at top and bottom (never negative). */
    juce::Rectangle<int> getPlotArea() const noexcept       { return plotAreaFor (getLocalBounds()); }

    /** The pre-rendered picture under the analysers: the grid, its labels and the response curve,
        rendered again when the size, a band or the sample rate changes; null while the view has no
        area or is too large for one (the curve is then drawn at each paint).
    */
    const juce::Image& getBackground() const noexcept       { return background; }

    /** The analyser at 0 or 1. */
    const EqAnalyser& getAnalyser (int index) const noexcept     { return analysers[index == 0 ? 0 : 1]; }

    static juce::Rectangle<int> frameAreaFor (juce::Rectangle<int> bounds) noexcept;
    static juce::Rectangle<int> plotAreaFor (juce::Rectangle<int> bounds) noexcept;

    /** The x of a frequency in the plot area: 20 Hz at its left edge, 20 kHz at its right edge, logarithmic. */
    static float xForFrequency (juce::Rectangle<int> plotArea, double frequency) noexcept;

    /** The y of a level in the plot area: -12 dB at its bottom edge, +12 dB at its top edge. */
    static float yForDecibels (juce::Rectangle<int> plotArea, double decibels) noexcept;

    /** The magnitude of a filter's response at a frequency, for any frequency (above half the rate
        it is the response the digital filter really has there); 0 when the rate or the frequency
        is not a finite number or the rate is not above 0.
    */
    static double magnitudeAt (const juce::dsp::IIR::Coefficients<float>& coefficients, double frequency, double sampleRate) noexcept;

    /** A response magnitude in decibels for the curve: at least -100, and -100 when the magnitude is
        not above 0 or not a number.
    */
    static double curveDecibels (double magnitude) noexcept;

    /** The band's peak filter at the rate; identity coefficients when the rate is not above 0, the
        frequency not between 0 and half the rate (both excluded), the quality not above 0 or any value
        not finite. The gain is limited to +/-48 dB.
    */
    static juce::dsp::IIR::Coefficients<float>::Ptr coefficientsFor (Band band, double sampleRate);

    /** A frequency label: "20Hz", "500Hz", "1kHz", "20kHz". */
    static juce::String frequencyLabel (int frequency);

    /** A decibel label: "-12db", "0db", "+6db". */
    static juce::String decibelLabel (int decibels);

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;

private:
    /** The analysis of both analysers as a job for a time-slice thread. */
    class AnalysisJob : public juce::TimeSliceClient
    {
    public:
        explicit AnalysisJob (EqComponent& owner) noexcept;

        /** One pass over both analysers; asks again after 5 ms when there was audio, else after 10 ms. */
        int useTimeSlice() override;

    private:
        EqComponent& owner;
    };

    bool analyseBoth();

    /** Starts the analysis thread when the view has one and a source to analyse. */
    void startAnalysisThreadWhenNeeded();
    void storePlotSize() noexcept;
    using Filter = juce::dsp::IIR::Filter<float>;
    using FilterChain = juce::dsp::ProcessorChain<Filter, Filter, Filter, Filter, Filter,
                                                  Filter, Filter, Filter, Filter, Filter>;

    void updateTimer();
    void updateFilters (double rate);
    void setChainFilter (int index, const juce::dsp::IIR::Coefficients<float>::Ptr& coefficients);
    juce::Path makeResponseCurve (juce::Rectangle<int> plotArea, juce::Rectangle<int> clip) const;
    juce::Image renderBackground() const;
    void drawResponseCurve (juce::Graphics& g, juce::Rectangle<int> clip) const;
    void updateBackground();

    std::array<FilterChain, numFilterChains> filterChains;
    double filterSampleRate = 0.0;
    juce::Image background;
    bool backgroundIsStale = true;
    MagicEqSource* source = nullptr;
    std::array<EqAnalyser, 2> analysers;
    std::array<Band, numBands> bands;

    // The plot area's width and height, as the high and low 32 bits, for the analysis thread.
    std::atomic<juce::int64> plotSize { 0 };
    AnalysisJob analysisJob { *this };
    juce::TimeSliceThread* analysisThread = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EqComponent)
};

} // namespace vantor
