/*
 * Draws an equaliser's response curve over a cached grid, with live spectrum outlines on top.
 * Bands become filter coefficients at the source's sample rate, and the curve is computed from
 * those coefficients, not from audio. Analysis runs either on the time-slice thread or in the
 * timer callback, never in both at once; the timer then collects the finished outlines and asks
 * for a repaint. A change of band, size or sample rate rebuilds the background before it is next
 * drawn, so other paints reuse it.
 */
#include "vantor_EqComponent.h"

#include <cmath>
#include <complex>
#include <utility>

namespace vantor
{

namespace
{
    const juce::Colour backgroundColour (0xff403b58);
    const juce::Colour gridColour (0xff008000);
    const juce::Colour frequencyLabelColour (0xffd3d3d3);
    const juce::Colour decibelLabelColour (0xffffffff);
    const juce::Colour curveColour (0xffd3d3d3);
    const juce::Colour analyserColour (0x6687ceeb);

    constexpr float bandFrequencies[EqComponent::numBands] { 31.5f, 63.0f, 125.0f, 250.0f, 500.0f,
                                                             1000.0f, 2000.0f, 4000.0f, 8000.0f, 16000.0f };
    constexpr int gridFrequencies[] { 20, 30, 40, 50, 60, 70, 80, 90, 100, 200, 300, 400, 500, 600, 700,
                                      800, 900, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000,
                                      10000, 20000 };
    constexpr int labelledFrequencies[] { 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000 };
    constexpr int gridDecibels[] { -12, -9, -6, -3, 0, 3, 6, 9, 12 };
    constexpr int labelledDecibels[] { -12, -6, 0, 6, 12 };

    /** The largest background the view renders, in pixels: beyond it the grid is left out. */
    constexpr juce::int64 maxBackgroundPixels = juce::int64 (1) << 23;

    /** The widest and tallest view that draws its curves: far beyond any screen, and small enough
        that every point of a curve stays well inside the range JUCE's rasteriser works in.
    */
    constexpr int maxDrawnSide = 16384;

    const auto logLowest = std::log10 (20.0);
    const auto logRange = std::log10 (20000.0) - logLowest;

    constexpr double lowestCurveDecibels = -100.0;

    // The chain's get takes its index as a template argument, so the fold expression expands to
    // one call per filter; a caller that wants a single filter compares the index it is passed.
    template <typename Chain, typename Function, int... indices>
    void forEachFilterIn (Chain& chain, Function&& function, std::integer_sequence<int, indices...>)
    {
        (function (indices, chain.template get<indices>(), chain.template isBypassed<indices>()), ...);
    }

    template <typename Chain, typename Function>
    void forEachFilter (Chain& chain, Function&& function)
    {
        forEachFilterIn (chain, std::forward<Function> (function), std::make_integer_sequence<int, EqComponent::numBands>());
    }

    // Passes the signal through unchanged, so a band that cannot be built multiplies the curve by
    // 1.
    juce::dsp::IIR::Coefficients<float>::Ptr identityCoefficients()
    {
        return new juce::dsp::IIR::Coefficients<float> (1.0f, 0.0f, 1.0f, 0.0f);
    }
}

//==============================================================================
EqComponent::EqComponent()
{
    for (int index = 0; index < numBands; ++index)
        bands[(size_t) index] = { bandFrequencies[index], 0.0f, 1.0f };

    setOpaque (false);
}

EqComponent::~EqComponent()
{
    // Removal waits for a running pass, so it comes before the source is released and the
    // analysers are destroyed.
    if (analysisThread != nullptr)
        analysisThread->removeTimeSliceClient (&analysisJob);

    if (source != nullptr)
        source->release (this);
}

EqComponent::AnalysisJob::AnalysisJob (EqComponent& ownerToUse) noexcept
    : owner (ownerToUse)
{
}

int EqComponent::AnalysisJob::useTimeSlice()
{
    // The result is the wait in milliseconds before the next slice: shorter while blocks are
    // arriving, longer when the queues were empty.
    return owner.analyseBoth() ? 5 : 10;
}

void EqComponent::setAnalysisThread (juce::TimeSliceThread* newThread)
{
    if (newThread == analysisThread)
        return;

    // Removing waits for a pass in progress, so the old thread never analyses again.
    if (analysisThread != nullptr)
        analysisThread->removeTimeSliceClient (&analysisJob);

    const auto leavesAThread = analysisThread != nullptr;
    analysisThread = newThread;

    if (analysisThread == nullptr)
    {
        // What was queued for the thread is analysed now: left waiting, it could fill the queues so
        // that the blocks pushed from here on were dropped, and the timer showed old audio for new.
        if (leavesAThread)
            analyseBoth();

        return;
    }

    analysisThread->addTimeSliceClient (&analysisJob);
    startAnalysisThreadWhenNeeded();
}

// Both setters call this, so the thread starts once it has a source to read, whichever of the two
// was set first.
void EqComponent::startAnalysisThreadWhenNeeded()
{
    if (analysisThread != nullptr && source != nullptr && ! analysisThread->isThreadRunning())
        analysisThread->startThread();
}

void EqComponent::setSource (MagicEqSource* newSource)
{
    if (newSource != nullptr && ! newSource->claim (this))
        newSource = nullptr;

    if (newSource == source)
        return;

    // Off the thread while the source changes: removing waits for a pass in progress, so no pass
    // reads the old source after this.
    if (analysisThread != nullptr)
        analysisThread->removeTimeSliceClient (&analysisJob);

    if (source != nullptr)
        source->release (this);

    source = newSource;

    if (analysisThread != nullptr)
        analysisThread->addTimeSliceClient (&analysisJob);

    startAnalysisThreadWhenNeeded();
    repaint();
}

double EqComponent::getSampleRate() const noexcept
{
    // Without a source the rate is 0, for which magnitudeAt gives 0, so the curve sits at the -100
    // dB floor, below the plot.
    return source != nullptr ? source->getSampleRate() : 0.0;
}

bool EqComponent::analyseBoth()
{
    if (source == nullptr)
        return false;

    // A single load keeps width and height from the same resize, even while the message thread
    // stores a new size.
    const auto size = plotSize.load();
    const auto width = (int) (size >> 32);
    const auto height = (int) (size & 0xffffffff);
    const auto rate = source->getSampleRate();
    auto any = false;

    // analyse stands to the left of || so that it runs for every analyser; the other way round,
    // the first success would leave later queues undrained.
    for (int index = 0; index < (int) analysers.size(); ++index)
        any = analysers[(size_t) index].analyse (source->getQueue (index), width, height, rate) || any;

    return any;
}

void EqComponent::storePlotSize() noexcept
{
    const auto plot = getPlotArea();
    // Width takes the upper 32 bits and height the lower; the unsigned cast keeps a negative
    // height from spilling sign bits into the width.
    plotSize.store (((juce::int64) plot.getWidth() << 32) | (juce::int64) (juce::uint32) plot.getHeight());
}

//==============================================================================
void EqComponent::setBand (int index, Band band)
{
    if (! juce::isPositiveAndBelow (index, numBands))
        return;

    bands[(size_t) index] = band;
    setChainFilter (index, coefficientsFor (band, filterSampleRate));
    backgroundIsStale = true;
    repaint();
}

EqComponent::Band EqComponent::getBand (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, numBands) ? bands[(size_t) index] : Band();
}

//==============================================================================
juce::Rectangle<int> EqComponent::frameAreaFor (juce::Rectangle<int> bounds) noexcept
{
    // A 400 by 200 view gives a frame from x 30 to 380 and y 12 to 188; plotAreaFor then narrows
    // it to x 45 to 365 and y 16 to 184.
    return bounds.withTrimmedLeft (30).withTrimmedRight (20).withTrimmedTop (12).withTrimmedBottom (12);
}

juce::Rectangle<int> EqComponent::plotAreaFor (juce::Rectangle<int> bounds) noexcept
{
    return frameAreaFor (bounds).reduced (15, 4);
}

float EqComponent::xForFrequency (juce::Rectangle<int> plotArea, double frequency) noexcept
{
    // The axis spans three decades, 20 Hz at the left edge and 20 kHz at the right: in a plot at x
    // 45 and 320 wide, 200 Hz lands a third of the way along, near 151.7.
    return (float) (plotArea.getX() + plotArea.getWidth() * (std::log10 (frequency) - logLowest) / logRange);
}

float EqComponent::yForDecibels (juce::Rectangle<int> plotArea, double decibels) noexcept
{
    // The last factor is negative because y grows downwards: between y 16 and 184, 0 dB gives 184
    // - 84 = 100 and +6 dB gives 58. Decibels beyond 12 either way fall outside the plot.
    return (float) (plotArea.getBottom() + (decibels + 12.0) / 24.0 * (plotArea.getY() - plotArea.getBottom()));
}

double EqComponent::magnitudeAt (const juce::dsp::IIR::Coefficients<float>& coefficients, double frequency, double rate) noexcept
{
    if (! (std::isfinite (rate) && rate > 0.0 && std::isfinite (frequency)))
        return 0.0;

    const auto order = coefficients.getFilterOrder();
    const auto* values = coefficients.coefficients.begin();

    // The list holds order + 1 numerator values, then order denominator values whose leading 1 is
    // implied, so order 2 needs 5. A shorter list gives 0 and is not read past its end.
    if (values == nullptr || (size_t) coefficients.coefficients.size() < 2 * order + 1)
        return 0.0;

    // This is one sample of delay at the given frequency; its successive powers are the delays of
    // the later coefficients.
    const auto z = std::polar (1.0, -juce::MathConstants<double>::twoPi * frequency / rate);
    std::complex<double> numerator = 0.0, denominator = 1.0, power = 1.0;

    for (size_t n = 0; n <= order; ++n)
    {
        numerator += (double) values[n] * power;
        power *= z;
    }

    // Restarts at one delay because the undelayed denominator term is the 1 it was initialised
    // with.
    power = z;

    for (size_t n = order + 1; n <= 2 * order; ++n)
    {
        denominator += (double) values[n] * power;
        power *= z;
    }

    return std::abs (numerator / denominator);
}

double EqComponent::curveDecibels (double magnitude) noexcept
{
    // The test sends 0 and NaN to the floor, which keeps the y coordinate finite; a magnitude of
    // 0.5 gives about -6 dB.
    return magnitude > 0.0 ? juce::jmax (lowestCurveDecibels, 20.0 * std::log10 (magnitude)) : lowestCurveDecibels;
}

juce::dsp::IIR::Coefficients<float>::Ptr EqComponent::coefficientsFor (Band band, double rate)
{
    // The frequency must lie below half the rate: at 32 kHz a 16 kHz band fails this test and has
    // no effect.
    const auto usable = std::isfinite (rate) && rate > 0.0
                     && std::isfinite (band.frequency) && band.frequency > 0.0f && band.frequency < rate / 2.0
                     && std::isfinite (band.quality) && band.quality > 0.0f
                     && std::isfinite (band.gain);

    if (! usable)
        return identityCoefficients();

    const auto gain = juce::jlimit (-maxBandGain, maxBandGain, band.gain);
    // decibelsToGain returns 0 at or below its floor, and the peak filter divides by the square
    // root of the gain; a floor of -1000 dB keeps the factor for a deep cut such as -100 dB above
    // 0.
    return juce::dsp::IIR::Coefficients<float>::makePeakFilter (rate, band.frequency, band.quality,
                                                                juce::Decibels::decibelsToGain (gain, -1000.0f));
}

juce::String EqComponent::frequencyLabel (int frequency)
{
    return frequency > 999 ? juce::String (frequency / 1000) + "kHz" : juce::String (frequency) + "Hz";
}

juce::String EqComponent::decibelLabel (int decibels)
{
    return (decibels > 0 ? "+" : "") + juce::String (decibels) + "db";
}

//==============================================================================
void EqComponent::updateFilters (double rate)
{
    // Stored even when the rate is 0, because paint compares against it and would otherwise
    // rebuild on every call.
    filterSampleRate = rate;

    for (int index = 0; index < numBands; ++index)
        setChainFilter (index, coefficientsFor (bands[(size_t) index], rate));
}

void EqComponent::setChainFilter (int index, const juce::dsp::IIR::Coefficients<float>::Ptr& coefficients)
{
    // Every chain gets the same coefficients object, so makeResponseCurve can read the first chain
    // alone.
    for (auto& chain : filterChains)
        forEachFilter (chain, [&] (int filterIndex, Filter& filter, bool)
        {
            if (filterIndex == index)
                filter.coefficients = coefficients;
        });
}

juce::Path EqComponent::makeResponseCurve (juce::Rectangle<int> plotArea, juce::Rectangle<int> clip) const
{
    juce::Path curve;
    const auto width = plotArea.getWidth();

    if (width <= 0)
        return curve;

    // Only the columns that can show (and one beyond each side, so the stroke's ends lie outside).
    const auto firstColumn = juce::jlimit (0, width - 1, clip.getX() - plotArea.getX() - 2);
    const auto lastColumn = juce::jlimit (0, width - 1, clip.getRight() - plotArea.getX() + 2);
    const auto rate = filterSampleRate;
    auto& chain = filterChains[0];

    for (int column = firstColumn; column <= lastColumn; ++column)
    {
        // The inverse of xForFrequency: column 160 of 320 lies halfway along the logarithmic axis,
        // at about 632 Hz.
        const auto frequency = std::pow (10.0, logLowest + (double) column / width * logRange);
        auto magnitude = 1.0;

        forEachFilter (chain, [&] (int, const Filter& filter, bool bypassed)
        {
            // Filters in series multiply: two that each double the level give 4, about +12 dB.
            if (! bypassed && filter.coefficients != nullptr)
                magnitude *= magnitudeAt (*filter.coefficients, frequency, rate);
        });

        const auto x = (float) (plotArea.getX() + column);
        const auto y = yForDecibels (plotArea, curveDecibels (magnitude));

        if (column == firstColumn)
            curve.startNewSubPath (x, y);
        else
            curve.lineTo (x, y);
    }

    return curve;
}

juce::Image EqComponent::renderBackground() const
{
    const auto width = getWidth();
    const auto height = getHeight();

    // A null image makes paint draw without a grid. The product is taken in 64 bits; 4096 by 2048
    // is exactly the pixel limit and still renders.
    if (width <= 0 || height <= 0 || width > maxDrawnSide || height > maxDrawnSide
        || (juce::int64) width * height > maxBackgroundPixels)
        return {};

    juce::Image image (juce::Image::RGB, width, height, true);
    juce::Graphics g (image);

    const auto frame = getFrameArea();
    const auto plot = getPlotArea();
    const auto plotTop = (float) plot.getY();
    const auto plotBottom = (float) plot.getBottom();

    g.setColour (gridColour);
    g.drawVerticalLine (frame.getX(), plotTop, plotBottom);

    for (const auto frequency : gridFrequencies)
        g.drawVerticalLine ((int) xForFrequency (plot, frequency), plotTop, plotBottom);

    g.drawVerticalLine (frame.getRight(), plotTop, plotBottom);

    for (const auto decibels : gridDecibels)
    {
        const auto y = (int) yForDecibels (plot, decibels);
        const std::pair<int, int> pieces[] { { frame.getX(), plot.getX() },
                                             { plot.getX(), plot.getRight() },
                                             { plot.getRight(), frame.getRight() } };

        for (const auto& [left, right] : pieces)
        {
            g.setColour (gridColour);
            g.drawHorizontalLine (y, (float) left, (float) right);
        }
    }

    const juce::Font font (10.0f);
    g.setFont (font);
    g.setColour (frequencyLabelColour);

    for (const auto frequency : labelledFrequencies)
    {
        const auto text = frequencyLabel (frequency);
        const auto x = (int) xForFrequency (plot, frequency);
        const auto textWidth = (int) std::ceil (font.getStringWidthFloat (text));
        g.drawText (text, x - textWidth / 2, plot.getBottom() + 3, textWidth, 10, juce::Justification::centred, false);
    }

    g.setColour (decibelLabelColour);

    for (const auto decibels : labelledDecibels)
        g.drawText (decibelLabel (decibels), 0, (int) yForDecibels (plot, decibels) - 5, 30, 10, juce::Justification::centred, false);

    drawResponseCurve (g, getLocalBounds());
    return image;
}

void EqComponent::drawResponseCurve (juce::Graphics& g, juce::Rectangle<int> clip) const
{
    const auto curve = makeResponseCurve (getPlotArea(), clip);

    if (curve.isEmpty())
        return;

    g.setColour (curveColour);
    g.strokePath (curve, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void EqComponent::updateBackground()
{
    const auto rate = getSampleRate();

    if (rate != filterSampleRate)
        updateFilters (rate);

    background = renderBackground();
    // Cleared even when no image was made, so an oversized view does not try again at each paint.
    backgroundIsStale = false;
}

//==============================================================================
void EqComponent::paint (juce::Graphics& g)
{
    if (backgroundIsStale || getSampleRate() != filterSampleRate)
        updateBackground();

    if (background.isValid())
    {
        g.drawImageAt (background, 0, 0);
    }
    else
    {
        g.fillAll (backgroundColour);

        if (getWidth() > maxDrawnSide || getHeight() > maxDrawnSide)
            return;

        // With no cached image the curve is traced again on each paint, so it is limited to the
        // columns near the clip.
        drawResponseCurve (g, g.getClipBounds());
    }

    const auto plot = getPlotArea();
    const auto toPlot = juce::AffineTransform::translation ((float) plot.getX(), (float) plot.getY());
    g.setColour (analyserColour);

    for (const auto& analyser : analysers)
    {
        const auto& outline = analyser.getCurrentPath();
        g.strokePath (outline, juce::PathStrokeType (1.0f), toPlot);

        if (! outline.isEmpty())
            g.fillPath (outline, toPlot);
    }
}

void EqComponent::resized()
{
    // The new size is published first; an outline already made keeps the old size until another
    // block arrives.
    storePlotSize();
    updateBackground();
}

void EqComponent::timerCallback()
{
    // With a thread attached the timer only collects outlines; analysing here too would give the
    // queues two consumers.
    if (analysisThread == nullptr)
        analyseBoth();

    auto anyNew = false;

    for (auto& analyser : analysers)
        anyNew = analyser.takeNewestOutline() || anyNew;

    // A changed rate asks for a repaint even when no audio arrives, and paint then rebuilds the
    // filters and the curve.
    if (anyNew || getSampleRate() != filterSampleRate)
        repaint();

    // Taking a window off the desktop tells its children nothing: the first tick without one stops.
    if (getPeer() == nullptr)
        stopTimer();
}

void EqComponent::visibilityChanged()
{
    updateTimer();
}

void EqComponent::parentHierarchyChanged()
{
    updateTimer();
}

// Visibility and hierarchy changes both end here. Putting the window back on the desktop counts as
// a hierarchy change, so a timer stopped by timerCallback starts again.
void EqComponent::updateTimer()
{
    if (isVisible() && getPeer() != nullptr)
        startTimerHz (refreshRateHz);
    else
        stopTimer();
}

} // namespace vantor
