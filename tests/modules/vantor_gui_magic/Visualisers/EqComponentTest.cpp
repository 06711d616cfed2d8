/*
 * Checks an equaliser view from its arithmetic up to its pixels and threads. Static functions for
 * geometry, labels, filter magnitudes and outlines are compared with worked values; whole views
 * are fed through a source, advanced by calling timerCallback directly, and then painted or asked
 * for their analysers' paths. A fed test sets the view's size and the source's sample rate first,
 * pushes samples next and ticks last, because the tick turns queued samples into outlines. With an
 * analysis thread set, that work moves to the thread and the tick only fetches its results, which
 * the last threaded tests cover along with the way back.
 */
#include <gtest/gtest.h>

#include "../PixelProbe.h"

#include <vantor_gui_magic/Visualisers/vantor_EqComponent.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace
{
    using vantor::EqAnalyser;
    using vantor::EqComponent;
    using Coefficients = juce::dsp::IIR::Coefficients<float>;

    // The grid is compared exactly, the curve with a tolerance of 40, since the curve's edge
    // pixels can be blended with what lies beneath.
    const juce::Colour grid (0xff008000);
    const juce::Colour curve (0xffd3d3d3);

    // Starts at phase 0 and works out the phase in double, so that long runs keep their frequency;
    // an amplitude of 1 is full scale.
    std::vector<float> sine (double frequency, double sampleRate, int length, float amplitude = 1.0f)
    {
        std::vector<float> samples ((size_t) length);

        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * (double) i / sampleRate);

        return samples;
    }

    // Cuts the samples into blocks, the last one as short as what remains: 2048 samples in blocks
    // of 3000 give one block of 2048, in blocks of 64 they give 32. The results of pushBlock are
    // not looked at, and nothing drains the queues in between, so the blocks of one call have to
    // fit into them.
    void pushMono (vantor::MagicEqSource& source, const std::vector<float>& samples, int blockSize)
    {
        for (size_t start = 0; start < samples.size(); start += (size_t) blockSize)
        {
            const float* channels[] { samples.data() + start };
            source.pushBlock (channels, 1, (int) juce::jmin ((size_t) blockSize, samples.size() - start));
        }
    }

    /** A view reading an equaliser source of its own, as a layout's view reads one of the GUI state. */
    struct FedView
    {
        // The view is declared after the source and so is destroyed before it, which keeps the
        // pointer given here valid for the view's whole life.
        FedView()    { view.setSource (&source); }

        vantor::MagicEqSource source;
        EqComponent view;
    };

    /** The x of the outline's highest point (smallest y), leaving out its closing edges along the bottom. */
    float xOfPeak (const juce::Path& outline, float height)
    {
        // Starting at the bottom edge with a strict comparison means a point on that edge never
        // wins: an outline without a peak returns -1, which is no column of the plot. Of equally
        // high points the first counts.
        float bestX = -1.0f, bestY = height;

        for (juce::Path::Iterator point (outline); point.next();)
            if (point.elementType != juce::Path::Iterator::closePath && point.y1 < bestY)
            {
                bestX = point.x1;
                bestY = point.y1;
            }

        return bestX;
    }

    // The axis labels are drawn in the same grey, so callers must keep the label areas out of the
    // region they search.
    bool isCurvePixel (juce::Colour colour)
    {
        return PixelProbe::isNear (colour, curve, 40);
    }
}

TEST (EqComponentGeometry, AreasAndAxesFollowTheViewSize)
{
    // The frame is the view less 50 in width and 24 in height, the plot less 80 and 32, both from
    // a fixed corner. A view 80 wide therefore has a plot of width 0, and for smaller views the
    // sizes stop at 0 instead of turning negative.
    const struct { int width, height; juce::Rectangle<int> frame, plot; } cases[] =
    {
        { 500, 300, { 30, 12, 450, 276 }, { 45, 16, 420, 268 } },
        { 80,  300, { 30, 12, 30, 276 },  { 45, 16, 0, 268 } },
        { 10,  10,  { 30, 12, 0, 0 },     { 45, 16, 0, 0 } },
        { 0,   0,   { 30, 12, 0, 0 },     { 45, 16, 0, 0 } },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testing::Message() << testCase.width << " x " << testCase.height);
        EqComponent view;
        view.setSize (testCase.width, testCase.height);
        EXPECT_EQ (view.getFrameArea(), testCase.frame);
        EXPECT_EQ (view.getPlotArea(), testCase.plot);
    }

    // The 24 dB range covers 268 pixels, so 0 dB lies at 16 + 134 = 150. Frequencies run over
    // three decades on a logarithmic axis: 1 kHz lies at 45 + 420 * log10 (50) / 3 = 282.9, which
    // the cast cuts to 282.
    const juce::Rectangle<int> plot (45, 16, 420, 268);
    EXPECT_EQ ((int) EqComponent::yForDecibels (plot, 0.0), 150);
    EXPECT_EQ ((int) EqComponent::yForDecibels (plot, 12.0), 16);
    EXPECT_EQ ((int) EqComponent::yForDecibels (plot, -12.0), 284);
    EXPECT_EQ ((int) EqComponent::xForFrequency (plot, 1000.0), 282);
    EXPECT_FLOAT_EQ (EqComponent::xForFrequency (plot, 20.0), 45.0f);
    EXPECT_FLOAT_EQ (EqComponent::xForFrequency (plot, 20000.0), 465.0f);
}

TEST (EqComponentGeometry, Labels)
{
    // The unit changes exactly at 1000, with 999 and 1000 as the two sides of the boundary.
    const struct { int frequency; const char* text; } frequencies[] =
        { { 20, "20Hz" }, { 500, "500Hz" }, { 999, "999Hz" }, { 1000, "1kHz" }, { 2000, "2kHz" }, { 10000, "10kHz" }, { 20000, "20kHz" } };

    for (const auto& label : frequencies)
        EXPECT_EQ (EqComponent::frequencyLabel (label.frequency), label.text);

    // Only levels above zero carry a written plus sign; 0 has no sign at all.
    const struct { int decibels; const char* text; } levels[] =
        { { -12, "-12db" }, { -6, "-6db" }, { 0, "0db" }, { 6, "+6db" }, { 12, "+12db" } };

    for (const auto& label : levels)
        EXPECT_EQ (EqComponent::decibelLabel (label.decibels), label.text);
}

TEST (EqComponentResponse, OurMagnitudeMatchesJucesWhereJuceAllowsItAndStaysDefinedElsewhere)
{
    const auto peak = Coefficients::makePeakFilter (48000.0, 1000.0f, 2.0f, 4.0f);
    const auto lowPass = Coefficients::makeLowPass (44100.0, 3000.0f);
    const auto firstOrder = Coefficients::makeFirstOrderHighPass (48000.0, 200.0f);

    // The table holds raw pointers, so the reference-counted filters above must live until the
    // loop is done. The first-order filter has fewer coefficients than the other two, which shows
    // that the order is taken from the filter and not assumed.
    const struct { const char* name; const Coefficients* coefficients; double rate; } filters[] =
    {
        { "peak", peak.get(), 48000.0 },
        { "low-pass", lowPass.get(), 44100.0 },
        { "first-order high-pass", firstOrder.get(), 48000.0 },
    };

    for (const auto& filter : filters)
    {
        SCOPED_TRACE (filter.name);

        // JUCE's own function accepts frequencies from 0 to half the rate, both included, so the
        // comparison ends there.
        for (const auto frequency : { 0.0, 20.0, 440.0, 1000.0, 2999.0, 12000.0, filter.rate / 2.0 })
            EXPECT_NEAR (EqComponent::magnitudeAt (*filter.coefficients, frequency, filter.rate),
                         filter.coefficients->getMagnitudeForFrequency (frequency, filter.rate), 1.0e-9) << frequency << " Hz";

        // Above half the rate the digital filter's response mirrors the one below it.
        for (const auto frequency : { 100.0, 1000.0, 5000.0 })
            EXPECT_NEAR (EqComponent::magnitudeAt (*filter.coefficients, filter.rate - frequency, filter.rate),
                         EqComponent::magnitudeAt (*filter.coefficients, frequency, filter.rate), 1.0e-9) << frequency << " Hz";

        // A rate that is zero, negative, infinite or not a number gives magnitude 0 rather than a
        // result that is not a number.
        for (const auto rate : { 0.0, -48000.0, std::nan (""), HUGE_VAL })
            EXPECT_EQ (EqComponent::magnitudeAt (*filter.coefficients, 1000.0, rate), 0.0) << rate;

        EXPECT_EQ (EqComponent::magnitudeAt (*filter.coefficients, std::nan (""), filter.rate), 0.0);
    }

    // The curve has a floor at -100 dB: 1.0e-5 reaches it exactly, 1.0e-9 would be -180 dB and is
    // held there. Zero, negative and undefined magnitudes, which have no logarithm to draw, land
    // on the same floor.
    const struct { double magnitude, decibels; } levels[] =
        { { 1.0, 0.0 }, { 10.0, 20.0 }, { 1.0e-5, -100.0 }, { 1.0e-9, -100.0 }, { 0.0, -100.0 }, { -1.0, -100.0 }, { std::nan (""), -100.0 } };

    for (const auto& level : levels)
        EXPECT_NEAR (EqComponent::curveDecibels (level.magnitude), level.decibels, 1.0e-9) << level.magnitude;
}

TEST (EqComponentResponse, BandsThatNoFilterCanMakeStayFlat)
{
    const auto nan = std::nanf ("");
    // The first three rows are usable bands, two of them with a gain beyond the limit of 48 dB
    // either way. In the others one value rules out a filter, and the band must come out at 0 dB.
    const struct { EqComponent::Band band; double rate; double expectedPeakDecibels; } cases[] =
    {
        { { 1000.0f, 6.0f, 1.0f },     48000.0, 6.0 },
        { { 1000.0f, 100.0f, 1.0f },   48000.0, 48.0 },      // the gain is limited
        { { 1000.0f, -100.0f, 1.0f },  48000.0, -48.0 },
        { { 1000.0f, 6.0f, 1.0f },     0.0,     0.0 },
        { { 16000.0f, 6.0f, 1.0f },    22050.0, 0.0 },       // above half the rate
        { { 11025.0f, 6.0f, 1.0f },    22050.0, 0.0 },       // at half the rate
        { { 0.0f, 6.0f, 1.0f },        48000.0, 0.0 },
        { { -50.0f, 6.0f, 1.0f },      48000.0, 0.0 },
        { { 1000.0f, 6.0f, 0.0f },     48000.0, 0.0 },
        { { 1000.0f, 6.0f, -2.0f },    48000.0, 0.0 },
        { { nan, 6.0f, 1.0f },         48000.0, 0.0 },
        { { 1000.0f, nan, 1.0f },      48000.0, 0.0 },
        { { 1000.0f, 6.0f, nan },      48000.0, 0.0 },
        { { 1000.0f, 6.0f, 1.0f },     std::nan (""), 0.0 },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testing::Message() << testCase.band.frequency << " Hz, " << testCase.band.gain << " dB, Q "
                                         << testCase.band.quality << " at " << testCase.rate);
        // Even an unusable band yields coefficients, those of a flat filter, so a caller can
        // evaluate each band without a null check.
        const auto coefficients = EqComponent::coefficientsFor (testCase.band, testCase.rate);
        ASSERT_NE (coefficients, nullptr);
        // magnitudeAt returns 0 for an unusable rate or frequency, which would hide whether the
        // filter is flat. Such rows are measured at 48000 Hz or 1000 Hz instead; a rate that is
        // not a number fails the comparison and takes the fallback too.
        const auto probeRate = testCase.rate > 0.0 ? testCase.rate : 48000.0;
        const auto atPeak = std::isfinite (testCase.band.frequency) && testCase.band.frequency > 0.0f ? testCase.band.frequency : 1000.0;
        EXPECT_NEAR (juce::Decibels::gainToDecibels (EqComponent::magnitudeAt (*coefficients, atPeak, probeRate)),
                     testCase.expectedPeakDecibels, 0.01);
    }
}

TEST (EqComponentView, FlatBandsDrawTheResponseOnTheZeroDecibelLineOverTheGrid)
{
    FedView fed;
    auto& view = fed.view;
    view.setSize (500, 300);
    fed.source.setSampleRate (48000.0);
    const auto image = PixelProbe::snapshot (view);

    // Row 60 lies between the +12 dB line at 16 and the +6 dB line at 83, so these pixels can only
    // get their colour from vertical lines.
    EXPECT_TRUE (PixelProbe::isNear (image.getPixelAt (282, 60), grid, 0)) << "the 1 kHz grid line";
    EXPECT_TRUE (PixelProbe::isNear (image.getPixelAt (30, 60), grid, 0)) << "the frame's left line";
    EXPECT_TRUE (PixelProbe::isNear (image.getPixelAt (480, 60), grid, 0)) << "the frame's right line";
    EXPECT_TRUE (PixelProbe::isNear (image.getPixelAt (100, 83), grid, 0)) << "the +6 dB line";

    // Clipping to the plot leaves out the labels, and the rows found are relative to the clip,
    // hence the 16 added back. A line two pixels thick around y = 150 covers rows 149 and 150, and
    // getBottom is the row after them.
    const auto curveRows = PixelProbe::boundsOfColour (image.getClippedImage ({ 45, 16, 420, 268 }), curve, 40);
    EXPECT_EQ (curveRows.getY() + 16, 149);
    EXPECT_EQ (curveRows.getBottom() + 16, 151);
    EXPECT_GE (curveRows.getWidth(), 418) << "the curve crosses the whole plot";
}

TEST (EqComponentView, ABoostedBandLiftsTheCurveAtItsFrequencyAlone)
{
    FedView fed;
    auto& view = fed.view;
    view.setSize (500, 300);
    fed.source.setSampleRate (48000.0);
    view.setBand (5, { 1000.0f, 9.0f, 2.0f });
    EXPECT_FLOAT_EQ (view.getBand (5).gain, 9.0f);

    const auto image = PixelProbe::snapshot (view);
    // Finds the highest curve pixel in a slice one pixel wide. That is the stroke's upper edge, so
    // a flat curve gives 149, one above the 0 dB position of 150.
    const auto columnTop = [&image] (int x)
    {
        return PixelProbe::boundsOfColour (image.getClippedImage ({ x, 16, 1, 268 }), curve, 40).getY() + 16;
    };

    EXPECT_NEAR (columnTop (282), (int) EqComponent::yForDecibels (view.getPlotArea(), 9.0), 2) << "the peak at 1 kHz";
    // Column 60 stands for about 26 Hz and column 450 for about 15.6 kHz, each several octaves
    // from the band.
    EXPECT_NEAR (columnTop (60), 149, 1) << "far below the band the curve is flat";
    EXPECT_NEAR (columnTop (450), 149, 1) << "far above the band the curve is flat";
}

// The plot reaches 20 kHz whatever the rate: above half the rate the curve shows what the digital
// filters do there (a band above half the rate stays flat) instead of leaving the plot.
TEST (EqComponentView, AtLowSampleRatesTheCurveStillCrossesTheWholePlot)
{
    // At 8000 Hz the 1 kHz band is below half the rate and bends the curve; at 1000 Hz it is above
    // and stays flat. The plot's right end is 5 and 40 times half the rate.
    for (const auto rate : { 8000.0, 1000.0 })
    {
        SCOPED_TRACE (rate);
        FedView fed;
        auto& view = fed.view;
        view.setSize (500, 300);
        fed.source.setSampleRate (rate);
        view.setBand (5, { 1000.0f, 9.0f, 2.0f });
        const auto image = PixelProbe::snapshot (view);

        for (int x = 45; x < 464; ++x)    // the last point of the curve is where its butt end stops
            ASSERT_GT (PixelProbe::countPixels (image, { x, 16, 1, 268 }, isCurvePixel), 0) << "column " << x;
    }
}

TEST (EqComponentView, WithoutASampleRateOrWithANarrowPlotNoCurveIsDrawn)
{
    // The first row lacks a rate. In the other two the plot has width 0, since 80 pixels of the
    // view's width go to the margins, so a valid rate alone is not enough.
    const struct { int width; double rate; } cases[] = { { 500, 0.0 }, { 80, 48000.0 }, { 60, 48000.0 } };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testing::Message() << testCase.width << " wide at " << testCase.rate);
        FedView fed;
        auto& view = fed.view;
        view.setSize (testCase.width, 300);
        fed.source.setSampleRate (testCase.rate);
        view.setBand (2, { 125.0f, 6.0f, 1.0f });
        const auto image = PixelProbe::snapshot (view);

        // Right of the decibel labels and above the frequency labels, which share the curve's grey.
        EXPECT_EQ (PixelProbe::countPixels (image, { 31, 0, testCase.width - 31, 284 }, isCurvePixel), 0);
    }
}

TEST (EqComponentView, TheBackgroundExistsOnlyForSizesItCanBeRenderedAt)
{
    // Besides empty views, very long and very large ones get no background image. For the last row
    // width times height is 2 to the power of 60, which does not fit an int, so the limit must not
    // depend on such a product.
    const struct { int width, height; bool hasBackground; } cases[] =
    {
        { 500, 300, true }, { 1, 1, true }, { 0, 0, false }, { 0, 300, false }, { 500, 0, false },
        { 20000, 300, false }, { 4000, 4000, false }, { 1 << 30, 1 << 30, false },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testing::Message() << testCase.width << " x " << testCase.height);
        FedView fed;
        auto& view = fed.view;
        // Each case starts from a view that has a background, so the resize has to replace or drop
        // an existing image, not merely fail to make one.
        view.setSize (500, 300);
        ASSERT_TRUE (view.getBackground().isValid());

        view.setSize (testCase.width, testCase.height);
        EXPECT_EQ (view.getBackground().isValid(), testCase.hasBackground);

        // Painting a corner of it stays bounded however large the view is.
        fed.source.setSampleRate (48000.0);
        // Something must be drawn even when there is no background image, so paint cannot rely on
        // having one.
        const auto corner = PixelProbe::paint (64, 64, [&view] (juce::Graphics& g) { view.paint (g); });
        EXPECT_FALSE (PixelProbe::isBlank (corner));
    }
}

TEST (EqAnalyserTest, TheWindowTableSumsToItsLength)
{
    // A window whose values average 1 leaves the level of a steady tone unchanged, which is why
    // the sum has to equal the length.
    const auto table = EqAnalyser::makeWindowTable();
    ASSERT_EQ (table.size(), (size_t) EqAnalyser::windowSize);
    EXPECT_NEAR (std::accumulate (table.begin(), table.end(), 0.0), 2048.0, 0.01);
    EXPECT_LT (table.front(), 0.001f);
    // With an even length the middle falls between entries 1023 and 1024, so these two match and
    // both lie close to the peak of 1 / 0.35875 = 2.79.
    EXPECT_NEAR (table[1023], table[1024], 0.001f) << "symmetric around the middle";
    EXPECT_NEAR (table[1024], 1.0f / 0.35875f, 0.01f) << "the unit peak, scaled by 2048 over the sum";
}

TEST (EqAnalyserTest, ASineShowsItsPeakAtItsFrequency)
{
    const struct { double frequency; int blockSize; } cases[] = { { 1000.0, 512 }, { 1000.0, 2048 }, { 5000.0, 3000 }, { 200.0, 64 } };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testing::Message() << testCase.frequency << " Hz in blocks of " << testCase.blockSize);
        FedView fed;
        auto& view = fed.view;
        view.setSize (500, 300);
        fed.source.setSampleRate (48000.0);
        // The 2048 samples fill one analysis window exactly, however they are cut into blocks, so
        // a single tick is enough for a complete spectrum.
        pushMono (fed.source, sine (testCase.frequency, 48000.0, 2048), testCase.blockSize);
        view.timerCallback();

        const auto plot = view.getPlotArea();
        // Outlines start at x = 0 at the plot's left edge while xForFrequency gives view
        // coordinates, so the plot's x is taken off.
        const auto expectedX = EqComponent::xForFrequency (plot, testCase.frequency) - (float) plot.getX();

        // A mono block reaches both analysers. The tolerance covers the spacing of the bins, 48000
        // / 2048 = 23.4 Hz: 200 Hz falls between bins 8 and 9, and the nearer one, at 210.9 Hz, is
        // drawn 3.2 pixels to the right.
        for (int index = 0; index < 2; ++index)
            EXPECT_NEAR (xOfPeak (view.getAnalyser (index).getCurrentPath(), (float) plot.getHeight()), expectedX, 4.0f) << "analyser " << index;
    }
}

TEST (EqAnalyserTest, OutlinesWithoutUsableBinsAreOnlyTheirClosingEdges)
{
    // Levels of 0 dB lie at the top, y = 0. At rate 0 there is no frequency axis to spread the
    // bins over, so one point remains next to the corners.
    std::vector<float> levels ((size_t) EqAnalyser::numBins, 0.0f);
    const auto atZeroRate = EqAnalyser::makeOutline (levels.data(), 420.0f, 268.0f, 0.0);
    EXPECT_EQ (atZeroRate.getBounds(), juce::Rectangle<float> (0.0f, 0.0f, 420.0f, 268.0f)) << "bin 0 at 0 dB, then the bottom corners";

    // Levels that are not numbers add no points, which leaves the two bottom corners and bounds of
    // height 0 at y = 268.
    std::fill (levels.begin(), levels.end(), std::nanf (""));
    const auto notNumbers = EqAnalyser::makeOutline (levels.data(), 420.0f, 268.0f, 48000.0);
    EXPECT_EQ (notNumbers.getBounds(), juce::Rectangle<float> (0.0f, 268.0f, 420.0f, 0.0f));

    // Samples that are not numbers give a flat frame at the bottom, not an outline that is not a number.
    FedView fed;
    auto& view = fed.view;
    view.setSize (500, 300);
    fed.source.setSampleRate (48000.0);
    auto samples = sine (1000.0, 48000.0, 2048);
    // Each output of a Fourier transform depends on every input sample, so one bad sample is
    // enough to spoil all the bins of the frame.
    samples[100] = std::nanf ("");
    samples[200] = HUGE_VALF;
    pushMono (fed.source, samples, 2048);
    view.timerCallback();
    const auto bounds = view.getAnalyser (0).getCurrentPath().getBounds();
    EXPECT_TRUE (std::isfinite (bounds.getY()) && std::isfinite (bounds.getHeight()));
    EXPECT_EQ (bounds.getBottom(), 268.0f);
}

// The producer side from another thread while the message thread advances and paints: run in the
// thread sanitizer build, this shows the hand-over is free of data races.
TEST (EqComponentView, AProducerThreadFeedsTheViewWhileItPaints)
{
    FedView fed;
    auto& view = fed.view;
    view.setSize (300, 200);
    std::atomic<bool> done { false };

    std::thread producer ([&fed, &done]
    {
        // 480 samples hold exactly 10 cycles of 1 kHz and 30 of 3 kHz, so pushing the same block
        // again continues the tone without a jump.
        const auto left = sine (1000.0, 48000.0, 480);
        const auto right = sine (3000.0, 48000.0, 480);
        const float* channels[] { left.data(), right.data() };

        for (int block = 0; block < 3000; ++block)
        {
            // Changing the rate between blocks makes the producer write it while the view may be
            // reading it, so the rate is part of the hand-over under test.
            fed.source.setSampleRate (block % 2 == 0 ? 48000.0 : 44100.0);
            fed.source.pushBlock (channels, 2, 480);
        }

        done = true;
    });

    juce::Image image (juce::Image::ARGB, 300, 200, true);
    int rounds = 0;

    // The producer can finish before the loop has begun; the minimum of three rounds makes sure
    // the view ticks and paints anyway.
    while (! done || rounds < 3)
    {
        view.timerCallback();
        juce::Graphics g (image);
        view.paint (g);
        ++rounds;
    }

    producer.join();
    // With the producer gone, this tick takes whatever is still queued before the outlines are
    // examined.
    view.timerCallback();
    EXPECT_FALSE (view.getAnalyser (0).getCurrentPath().isEmpty());
    EXPECT_FALSE (view.getAnalyser (1).getCurrentPath().isEmpty());
}

// With an analysis thread the spectra are made there and handed to the message thread, which only
// takes the newest outlines: run in the thread sanitizer build, this shows the hand-over between the
// producer, the analysis thread and the message thread is free of data races. Each analyser must
// still show its own channel, and without the thread the timer analyses again.
TEST (EqComponentView, AnAnalysisThreadHandsTheOutlinesToTheMessageThread)
{
    // Declared before the view so that it is destroyed after it, because the view is still
    // attached to the thread when the test ends.
    juce::TimeSliceThread analysisThread ("EQ analysis");
    FedView fed;
    auto& view = fed.view;
    view.setSize (500, 300);
    fed.source.setSampleRate (48000.0);
    view.setAnalysisThread (&analysisThread);
    // The test never starts the thread itself; handing it to the view does.
    ASSERT_TRUE (analysisThread.isThreadRunning());

    std::atomic<bool> done { false };

    std::thread producer ([&fed, &done]
    {
        const auto left = sine (1000.0, 48000.0, 480);
        const auto right = sine (3000.0, 48000.0, 480);
        const float* channels[] { left.data(), right.data() };

        for (int block = 0; block < 400; ++block)
        {
            fed.source.pushBlock (channels, 2, 480);
            // The pauses let the analysis thread work between the blocks, so that pushing,
            // analysing and painting really overlap.
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }

        done = true;
    });

    juce::Image image (juce::Image::ARGB, 500, 300, true);

    while (! done)
    {
        view.timerCallback();
        juce::Graphics g (image);
        view.paint (g);
    }

    producer.join();

    // The last blocks reach the outlines on the analysis thread's next pass; wait for it, not for ever.
    // The thread makes one analyser's outline after the other, so a tick can take the first alone:
    // wait for both.
    const auto plot = view.getPlotArea();
    // Reads the analyser's current path at each call, so the same lambda sees the new outline
    // after every tick.
    const auto peakOf = [&view, &plot] (int index) { return xOfPeak (view.getAnalyser (index).getCurrentPath(), (float) plot.getHeight()); };
    const auto expectedX = [&plot] (double frequency) { return EqComponent::xForFrequency (plot, frequency) - (float) plot.getX(); };
    const auto bothShown = [&]
    {
        return std::abs (peakOf (0) - expectedX (3000.0)) <= 4.0f && std::abs (peakOf (1) - expectedX (1000.0)) <= 4.0f;
    };
    // The deadline turns a hand-over that never happens into failed expectations below instead of
    // an endless loop.
    const auto giveUp = juce::Time::getMillisecondCounter() + 10000;

    while (! bothShown() && juce::Time::getMillisecondCounter() < giveUp)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
        view.timerCallback();
    }

    EXPECT_NEAR (peakOf (0), expectedX (3000.0), 4.0f) << "the first analyser shows channel 1";
    EXPECT_NEAR (peakOf (1), expectedX (1000.0), 4.0f) << "the second analyser shows channel 0";

    // Detaching comes before the push, so the thread cannot take these blocks and one tick on this
    // thread must show them. Their 2048 samples fill the whole window, leaving nothing of the
    // earlier tones.
    view.setAnalysisThread (nullptr);
    pushMono (fed.source, sine (200.0, 48000.0, 2048), 512);
    view.timerCallback();
    EXPECT_NEAR (peakOf (0), expectedX (200.0), 4.0f) << "without the thread the timer analyses";

    // Given the thread again, the view leaves it when destroyed; the thread outlives the view.
    view.setAnalysisThread (&analysisThread);
}

// The thread never gets to the view's job while another client holds it: the blocks pushed for the
// thread fill the queues, as they do when a loaded thread falls behind.
TEST (EqComponentView, TakenOffAThreadItAnalysesWhatWasQueuedForItSoNewBlocksFindRoom)
{
    // A TimeSliceThread serves its clients one after another on a single thread, so a client that
    // does not return from its slice keeps the others from running. The wait has a limit of 20
    // seconds, so the thread cannot be held for ever.
    struct HoldingClient : juce::TimeSliceClient
    {
        int useTimeSlice() override
        {
            running.signal();
            release.wait (20000);
            return 1000;
        }

        juce::WaitableEvent running, release;
    };

    juce::TimeSliceThread analysisThread ("EQ analysis");
    HoldingClient holder;
    analysisThread.addTimeSliceClient (&holder);
    analysisThread.startThread();
    // The view may join only once the holder is inside its slice; otherwise the thread could serve
    // the view's job first and empty the queues.
    ASSERT_TRUE (holder.running.wait (10000));

    FedView fed;
    auto& view = fed.view;
    view.setSize (500, 300);
    fed.source.setSampleRate (48000.0);
    view.setAnalysisThread (&analysisThread);

    const auto old = sine (3000.0, 48000.0, 512);
    // The ring takes numSlots - 1 blocks, so this many pushes fill it and the last one is refused.
    for (int block = 0; block < vantor::EqAudioSource::numSlots; ++block)
        pushMono (fed.source, old, 512);

    // The holder still has the thread, so the queued blocks have to be analysed by this call. If
    // they stayed in the ring, the 200 Hz blocks pushed next would be refused and the peak would
    // remain at 3 kHz.
    view.setAnalysisThread (nullptr);
    pushMono (fed.source, sine (200.0, 48000.0, 2048), 512);
    view.timerCallback();

    const auto plot = view.getPlotArea();
    EXPECT_NEAR (xOfPeak (view.getAnalyser (0).getCurrentPath(), (float) plot.getHeight()),
                 EqComponent::xForFrequency (plot, 200.0) - (float) plot.getX(), 4.0f);

    // The release comes first because removing a client waits for its running slice to end. The
    // holder must be removed before it goes out of scope, since it is destroyed before the thread.
    holder.release.signal();
    analysisThread.removeTimeSliceClient (&holder);
}

TEST (EqAnalyserTest, AnOutlineHasAtMostOnePointPerColumnAndKeepsEachColumnsHighestBin)
{
    // A fixed seed gives the same levels in each run. They lie between -80 and -20 dB, so the bin
    // set to -1 dB below is the highest by far.
    juce::Random random (5);
    std::vector<float> levels ((size_t) EqAnalyser::numBins);

    for (auto& level : levels)
        level = -80.0f + 60.0f * random.nextFloat();

    levels[700] = -1.0f;    // 16.4 kHz at 48 kHz, in a column it shares with its neighbours
    // Three decades share 100 pixels, about 33 each, so near bin 700 neighbouring bins lie only
    // some 0.02 pixels apart and many fall into one column.
    constexpr float width = 100.0f, height = 50.0f;
    const auto outline = EqAnalyser::makeOutline (levels.data(), width, height, 48000.0);

    std::vector<float> columns;
    float highest = height;

    for (juce::Path::Iterator point (outline); point.next();)
        if (point.elementType != juce::Path::Iterator::closePath)
        {
            columns.push_back (point.x1);
            highest = juce::jmin (highest, point.y1);
        }

    // At least one point besides the two corners must exist; this also keeps the subtraction below
    // from wrapping around, as the size is unsigned.
    ASSERT_GE (columns.size(), 3u);
    // The corner at x = width could equal the last column and be mistaken for a second point
    // there, so the corners go before the search for duplicates.
    columns.resize (columns.size() - 2);    // the closing corners at (width, height) and (0, height)
    EXPECT_TRUE (std::adjacent_find (columns.begin(), columns.end()) == columns.end()) << "one point per column";
    // Columns 0 to 100 are possible, both ends included, which makes 101.
    EXPECT_LE (columns.size(), (size_t) width + 1);
    // The height stands for 80 dB, so -1 dB lies 50 / 80 = 0.625 pixels below the top. A column
    // that kept another of its bins would put the highest point much lower.
    EXPECT_NEAR (highest, height * 1.0f / 80.0f, 0.01f) << "the -1 dB bin stands for its column";
}
