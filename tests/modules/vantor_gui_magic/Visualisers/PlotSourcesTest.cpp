/*
 * Feeds hand-made blocks to the plot sources and compares what they keep and draw with numbers
 * worked out beforehand. A test usually plays both sides itself: it calls prepare and pushAudio as
 * the audio side would, then reads the getters or calls buildPaths as the GUI would. Spectrum
 * analysis needs one more step between the two, so the tests call the source's background job by
 * hand, except where the GUI state's own thread is under test. Small helpers at the top build the
 * blocks and turn a finished path back into points that can be counted and compared.
 */
#include <gtest/gtest.h>

#include <vantor_gui_magic/State/vantor_MagicGUIState.h>
#include <vantor_gui_magic/Visualisers/vantor_ColumnDecimator.h>
#include <vantor_gui_magic/Visualisers/vantor_MagicLevelSource.h>
#include <vantor_gui_magic/Visualisers/vantor_MagicResponseSource.h>
#include <vantor_gui_magic/Visualisers/vantor_MagicSpectrumSource.h>
#include <vantor_gui_magic/Visualisers/vantor_MagicWaveformSource.h>
#include <vantor_gui_magic/Visualisers/vantor_PlotScales.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

// The plot sources' buffers, ring indexes and scales, fed and drawn on one thread.

namespace
{
    using SampleAt = std::function<float (int channel, int index)>;

    juce::AudioBuffer<float> makeBlock (int numChannels, int numSamples, const SampleAt& sampleAt)
    {
        // A count of 0 is allowed and gives an empty block; the trigger search test relies on this
        // for its write position of 0.
        juce::AudioBuffer<float> block (numChannels, numSamples);

        for (int c = 0; c < numChannels; ++c)
            for (int i = 0; i < numSamples; ++i)
                block.setSample (c, i, sampleAt (c, i));

        return block;
    }

    /** A sine wave from the sample position (plus a phase in samples) on. */
    juce::AudioBuffer<float> sineBlock (double frequency, double sampleRate, int numSamples, int firstSample = 0, double phase = 0.0)
    {
        return makeBlock (1, numSamples, [=] (int, int i)
        {
            // firstSample lets a later block carry on where the one before stopped: blocks of 1500
            // samples with firstSample 0 and 1500 join without a jump. The angle is worked out in
            // double and only the result is narrowed to float.
            return static_cast<float> (std::sin (juce::MathConstants<double>::twoPi * frequency * (firstSample + i + phase) / sampleRate));
        });
    }

    std::vector<juce::Point<float>> pointsOf (const juce::Path& path)
    {
        std::vector<juce::Point<float>> points;

        // Only elements that start or extend a line count as points. A closing element adds none,
        // and curve elements would be passed over, so the size of the result is the number of
        // straight-line vertices.
        for (juce::Path::Iterator it (path); it.next();)
            if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
                points.emplace_back (it.x1, it.y1);

        return points;
    }

    /** True when no two points of the curve lie in one pixel column (the floor of their x). */
    bool hasAtMostOnePointPerColumn (const std::vector<juce::Point<float>>& points)
    {
        std::vector<float> columns;

        for (const auto& point : points)
            columns.push_back (std::floor (point.x));

        // Sorting brings equal columns together even when their points are far apart in the curve,
        // so one look at neighbours finds each repeat. An empty curve passes.
        std::sort (columns.begin(), columns.end());
        return std::adjacent_find (columns.begin(), columns.end()) == columns.end();
    }

    // A path with known, non-empty bounds. Handing it to buildPaths shows whether the source left
    // it alone, cleared it or replaced it, which an empty path could not show.
    juce::Path markerPath()
    {
        juce::Path marker;
        marker.addRectangle (1.0f, 2.0f, 3.0f, 4.0f);
        return marker;
    }

}

//==============================================================================
struct WaveformPushCase
{
    const char* name;
    // 0 means that prepare is not called at all for this case.
    double sampleRate;
    // Goes to the source's constructor; a negative number selects the mean of all channels.
    int channel;
    // Pushed in this order. Each case is stored with an empty list first and its blocks are
    // appended afterwards.
    std::vector<juce::AudioBuffer<float>> blocks;
    int expectedWritePosition;
    // Pairs of ring index and the exact value expected there once all blocks are in.
    std::vector<std::pair<int, float>> expectedSamples;
};

// The prepared cases run at 100 Hz, where the ring is 100 samples long, so each expected index can
// be worked out by hand as a position modulo 100.
TEST (WaveformSource, BlocksLandInTheRingAndNeverOutsideIt)
{
    // Sample i holds first + i, so a value read from the ring tells which sample of which block
    // landed there.
    const auto ramp = [] (float first) { return [first] (int, int i) { return first + static_cast<float> (i); }; };

    std::vector<WaveformPushCase> cases;
    // The expected samples stay empty because there is no ring to read; only the write position is
    // checked.
    cases.push_back ({ "before prepare nothing is kept", 0.0, 0, {}, 0, {} });
    cases.back().blocks.push_back (makeBlock (1, 64, ramp (1.0f)));

    cases.push_back ({ "one block from 0", 100.0, 0, {}, 30, { { 0, 1.0f }, { 29, 30.0f }, { 30, 0.0f } } });
    cases.back().blocks.push_back (makeBlock (1, 30, ramp (1.0f)));

    // The second block starts at index 80. Its first 20 samples (1000 to 1019) fill 80 to 99, the
    // other 20 (1020 to 1039) go to 0 to 19, and the write position ends at 120 - 100 = 20. Index
    // 79 still holds the first block's last sample.
    cases.push_back ({ "a block past the end wraps to 0", 100.0, 0, {}, 20, { { 79, 80.0f }, { 80, 1000.0f }, { 99, 1019.0f }, { 0, 1020.0f }, { 19, 1039.0f } } });
    cases.back().blocks.push_back (makeBlock (1, 80, ramp (1.0f)));
    cases.back().blocks.push_back (makeBlock (1, 40, ramp (1000.0f)));

    // Of the samples 0 to 249 only the last 100, from 150 on, are kept. They are written from
    // index 30, where the first block ended: 150 at 30, 219 at 99, 220 at 0 and 249 at 29. The
    // position moves by the 100 samples kept, once round the ring and back to 30.
    cases.push_back ({ "a block longer than the ring keeps its last ring-length samples", 100.0, 0, {}, 30,
                       { { 30, 150.0f }, { 99, 219.0f }, { 0, 220.0f }, { 29, 249.0f } } });
    cases.back().blocks.push_back (makeBlock (1, 30, ramp (-1.0f)));
    cases.back().blocks.push_back (makeBlock (1, 250, ramp (0.0f)));

    // Channel 3 exists in the first block only. The second block still moves the write position by
    // its 10 samples and writes zeros, so the trace keeps time when the channel layout shrinks.
    cases.push_back ({ "a channel the block lacks is silence", 100.0, 3, {}, 30, { { 19, 3.0f }, { 20, 0.0f }, { 29, 0.0f } } });
    cases.back().blocks.push_back (makeBlock (4, 20, [] (int c, int) { return static_cast<float> (c); }));
    cases.back().blocks.push_back (makeBlock (2, 10, [] (int, int) { return 7.0f; }));

    cases.push_back ({ "a block without channels or samples is skipped", 100.0, 0, {}, 5, { { 4, 5.0f }, { 5, 0.0f } } });
    cases.back().blocks.push_back (makeBlock (1, 5, ramp (1.0f)));
    cases.back().blocks.push_back (juce::AudioBuffer<float> (0, 64));
    cases.back().blocks.push_back (juce::AudioBuffer<float> (1, 0));

    // The channels hold 1, 2 and 3, and (1 + 2 + 3) / 3 = 2.
    cases.push_back ({ "channel -1 is the mean of the block's channels", 100.0, -1, {}, 3, { { 0, 2.0f }, { 2, 2.0f } } });
    cases.back().blocks.push_back (makeBlock (3, 3, [] (int c, int) { return static_cast<float> (c + 1); }));

    cases.push_back ({ "a negative channel other than -1 also means the mean", 100.0, -7, {}, 1, { { 0, 0.5f } } });
    cases.back().blocks.push_back (makeBlock (2, 1, [] (int c, int) { return c == 0 ? 1.0f : 0.0f; }));

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.name);
        vantor::MagicWaveformSource source (testCase.channel);

        if (testCase.sampleRate > 0.0)
            source.prepare (testCase.sampleRate);

        for (const auto& block : testCase.blocks)
            source.pushAudio (block);

        EXPECT_EQ (source.getWritePosition(), testCase.expectedWritePosition);

        // Exact comparison works here because the values are whole numbers or halves, which a
        // float holds without rounding.
        for (const auto& [index, value] : testCase.expectedSamples)
            EXPECT_EQ (source.getRingSample (index), value) << "index " << index;
    }
}

// Zero, negative, non-finite, very low and very high rates must all end the same way: pushing
// audio does no harm and buildPaths changes neither path.
TEST (WaveformSource, RatesItCannotTakeLeaveItUnpreparedAndItsPathsUntouched)
{
    juce::Component anyView;
    // 250 Hz gives a one-point trace, which cannot be drawn.
    for (const auto rate : { 0.0, 10.0, 19.9, 250.0, -48000.0, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(), 1.0e9 })
    {
        SCOPED_TRACE (rate);
        vantor::MagicWaveformSource source;
        source.prepare (rate);
        source.pushAudio (sineBlock (10.0, 250.0, 4096));

        // The markers stand for a plot from an earlier frame. If buildPaths cleared them or added
        // a trace, their bounds would change.
        auto path = markerPath();
        auto filled = markerPath();
        source.buildPaths (path, filled, { 0.0f, 0.0f, 100.0f, 100.0f }, anyView);

        EXPECT_EQ (path.getBounds(), markerPath().getBounds());
        EXPECT_EQ (filled.getBounds(), markerPath().getBounds());
    }

    // A refused rate also undoes an earlier good one. After 48000 Hz and then 5 Hz the ring length
    // is 0 and a pushed block leaves the write position at 0, so no old ring stays in use at the
    // wrong rate.
    vantor::MagicWaveformSource source;
    source.prepare (48000.0);
    source.prepare (5.0);
    EXPECT_EQ (source.getRingLength(), 0);
    source.pushAudio (sineBlock (10.0, 250.0, 512));
    EXPECT_EQ (source.getWritePosition(), 0);
}

// An all-negative ring makes the trigger search use its whole budget; each sample is told apart by
// its value, so the drawn points show exactly where the trace starts, across both ends of the ring.
TEST (WaveformSource, TheTraceStartsWhereTheTriggerSearchStopsWrappingBothWays)
{
    juce::Component anyView;
    constexpr double rate = 48000.0;
    constexpr int length = 48000;
    constexpr int points = 479;
    // The furthest the search may step back, one less than a twentieth of the rate: 48000 / 20 - 1
    // = 2399. The 479 points above are likewise one less than a hundredth of the rate.
    constexpr int budgetSteps = 2399;
    // The height of a million makes neighbouring ring samples distinguishable: they differ by 1 /
    // 48001, which is about 10.4 in y, so the tolerance of 2 below cannot accept a trace that
    // starts one sample off.
    const juce::Rectangle<float> bounds { 0.0f, 0.0f, 1000.0f, 1.0e6f };
    // Runs from just below 0 to just above -1, so there is no rising zero crossing to stop at, and
    // no two ring positions share a value.
    const auto valueAt = [] (int ringIndex) { return -static_cast<float> (ringIndex + 1) / static_cast<float> (length + 1); };
    // Maps a sample of -1 to the bottom edge and +1 to the top edge.
    const auto yOf = [&] (float v) { return bounds.getBottom() + (v + 1.0f) / 2.0f * (bounds.getY() - bounds.getBottom()); };

    // 0: the start index wraps below 0; 1000: the search wraps below 0; 2600: the trace runs past the end.
    for (const auto writePosition : { 0, 1000, 2600 })
    {
        SCOPED_TRACE (writePosition);
        vantor::MagicWaveformSource source;
        source.prepare (rate);
        // The zeros only move the write position. The block after them is exactly one ring long,
        // so it overwrites all of them and leaves the position where it was.
        source.pushAudio (makeBlock (1, writePosition, [] (int, int) { return 0.0f; }));
        source.pushAudio (makeBlock (1, length, [&] (int, int i) { return valueAt ((writePosition + i) % length); }));
        ASSERT_EQ (source.getWritePosition(), writePosition);

        juce::Path path, filled;
        source.buildPaths (path, filled, bounds, anyView);
        const auto drawn = pointsOf (path);
        ASSERT_EQ (drawn.size(), static_cast<size_t> (points));

        // For a write position of 0 this is -2878, wrapped to 45122. For 2600 it is -278, wrapped
        // to 47722, and 479 points from there pass index 47999 and go on at 0. The % operator
        // keeps the sign of a negative left side, hence the added length and the second modulo.
        const auto start = ((writePosition - points - budgetSteps) % length + length) % length;

        for (int i = 0; i < points; ++i)
            ASSERT_NEAR (drawn[static_cast<size_t> (i)].y, yOf (valueAt ((start + i) % length)), 2.0f) << "point " << i;

        // Point i lies at i / 479 of the width, so the last one stops a step short of the right
        // edge, at about 997.9.
        EXPECT_FLOAT_EQ (drawn.back().x, 1000.0f * (points - 1) / points);
        EXPECT_EQ (filled.getBounds().getBottom(), bounds.getBottom());
    }
}

// After the four blocks the write position stands 0, 33, 29 and 6 samples into a period of 100.
// Without the trigger search the traces would begin at different phases and the curve would jump
// sideways between frames.
TEST (WaveformSource, ASteadySineLinesUpOnItsRisingZeroCrossing)
{
    juce::Component anyView;
    constexpr double rate = 44100.0;
    vantor::MagicWaveformSource source;
    source.prepare (rate);

    std::vector<float> firstY;
    int written = 0;

    for (const auto blockSize : { 1000, 333, 4096, 77 })
    {
        // A third of a sample off, so no sample lies on a zero crossing.
        source.pushAudio (sineBlock (441.0, rate, blockSize, written, 0.3));
        written += blockSize;

        juce::Path path, filled;
        source.buildPaths (path, filled, { 0.0f, 0.0f, 440.0f, 200.0f }, anyView);
        const auto drawn = pointsOf (path);
        ASSERT_EQ (drawn.size(), 440u);

        // The first point is at or below the centre line (sample <= 0), the second above it.
        EXPECT_GE (drawn[0].y, 100.0f);
        EXPECT_LT (drawn[1].y, 100.0f);
        firstY.push_back (drawn[0].y);
    }

    // 441 Hz at 44.1 kHz: exactly 100 samples a period, so every trace starts on the same sample value.
    for (const auto y : firstY)
        EXPECT_NEAR (y, firstY.front(), 0.01f);
}

//==============================================================================
TEST (SpectrumSource, AHeldBinFallsByAFifthPerAnalysisAndDropsBelowMinus99Decibels)
{
    // The new value is compared with the held one before that falls, not after. In the eighth step
    // 0.1 is below the held 0.1048576, so the bin falls to 0.08388608, under the measured value;
    // only in the ninth step is 0.1 the larger and taken over.
    const std::vector<float> expected { 0.4f, 0.32f, 0.256f, 0.2048f, 0.16384f, 0.131072f, 0.1048576f, 0.08388608f, 0.1f };
    auto held = 0.5f;

    for (const auto value : expected)
    {
        held = vantor::MagicSpectrumSource::holdMagnitude (held, 0.1f);
        EXPECT_FLOAT_EQ (held, value);
    }

    // 1.0e-5 is -100 dB, so the bin goes straight to 0 instead of falling to 0.4. A louder value
    // is taken at once, and a value that is not a number clears the bin, so it cannot stay there
    // for good.
    EXPECT_EQ (vantor::MagicSpectrumSource::holdMagnitude (0.5f, 1.0e-5f), 0.0f);
    EXPECT_EQ (vantor::MagicSpectrumSource::holdMagnitude (0.5f, 0.7f), 0.7f);
    EXPECT_EQ (vantor::MagicSpectrumSource::holdMagnitude (0.5f, std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

// The size is the rate cut to a whole number and kept between 4096 and 1048576: 44100.7 gives
// 44100, 100 gives 4096 and 1.0e9 gives 1048576. Rates that are zero, negative or not finite get
// the smallest size.
TEST (SpectrumSource, TheFifoNeverGetsASizeOfZeroNorOneWithoutRoomForAnAnalysis)
{
    const std::vector<std::pair<double, int>> cases
    {
        { 0.0, 4096 }, { -1.0, 4096 }, { std::numeric_limits<double>::quiet_NaN(), 4096 },
        { std::numeric_limits<double>::infinity(), 4096 }, { 100.0, 4096 }, { 48000.0, 48000 },
        { 44100.7, 44100 }, { 1.0e9, 1 << 20 },
    };

    for (const auto& [rate, size] : cases)
    {
        SCOPED_TRACE (rate);
        vantor::MagicSpectrumSource source;
        source.prepare (rate);
        EXPECT_EQ (source.getFifoSize(), size);
    }
}

TEST (SpectrumSource, ASineShowsItsPeakAtItsFrequencyAndBlocksThatDoNotFitAreDropped)
{
    juce::Component anyView;
    constexpr double rate = 48000.0;
    vantor::MagicSpectrumSource source;
    source.prepare (rate);
    // No thread runs the job in this test, so each analysis happens exactly when useTimeSlice is
    // called. It returns the milliseconds to wait before the next call: 10 when there was too
    // little to analyse, 1 after an analysis.
    auto& job = *source.getBackgroundJob();

    EXPECT_EQ (job.useTimeSlice(), 10);
    source.pushAudio (juce::AudioBuffer<float> (0, 4096));
    // 100000 samples are more than the whole FIFO of 48000. The block is dropped entirely rather
    // than in part, so the job still finds nothing and the update time stays 0.
    source.pushAudio (sineBlock (1000.0, rate, 100000));
    EXPECT_EQ (job.useTimeSlice(), 10);
    EXPECT_EQ (source.getLastUpdateMs(), 0);

    // Neither block alone fills a 2048-point analysis. Together they hold 3000 samples, enough for
    // one but not for a second, so the next call returns 1 and the one after it 10.
    source.pushAudio (sineBlock (1000.0, rate, 1500));
    source.pushAudio (sineBlock (1000.0, rate, 1500, 1500));
    EXPECT_EQ (job.useTimeSlice(), 1);
    EXPECT_GT (source.getLastUpdateMs(), 0);
    EXPECT_EQ (job.useTimeSlice(), 10);

    int peak = 0;

    for (int bin = 0; bin < vantor::MagicSpectrumSource::numHeldBins; ++bin)
        if (source.getHeldValue (bin) > source.getHeldValue (peak))
            peak = bin;

    // 1 kHz lies between bins 42 and 43 of a 2048-point analysis at 48 kHz; a full-scale sine
    // through a Hann window reads at most a quarter.
    EXPECT_TRUE (peak == 42 || peak == 43) << peak;
    EXPECT_GT (source.getHeldValue (peak), 0.15f);
    EXPECT_LE (source.getHeldValue (peak), 0.26f);
    // Bin 200 is at about 4690 Hz, far from the tone, and shows that the window keeps the sine's
    // energy near its own bins.
    EXPECT_LT (source.getHeldValue (200), 0.001f);

    juce::Path path, filled;
    const juce::Rectangle<float> bounds { 0.0f, 0.0f, 1000.0f, 100.0f };
    source.buildPaths (path, filled, bounds, anyView);
    const auto drawn = pointsOf (path);
    ASSERT_FALSE (drawn.empty());
    EXPECT_EQ (drawn.front().x, 0.0f);

    // y grows downwards, so the highest point is the one with the smallest y.
    auto highest = drawn.front();

    for (const auto& point : drawn)
        if (point.y < highest.y)
            highest = point;

    EXPECT_NEAR (highest.x, vantor::MagicSpectrumSource::binToX (peak, rate, bounds), 1.0f);
    // The axis starts at 20 Hz and gives each octave a tenth of the width, here 100 pixels. log2
    // (1020 / 20) is about 5.67 octaves, which puts the peak near x = 567.
    EXPECT_NEAR (highest.x, 1000.0f / 10.0f * std::log2 (1020.0f / 20.0f), 5.0f);

    // Preparing again clears the held bins even when the rate has not changed.
    source.prepare (rate);
    EXPECT_EQ (source.getHeldValue (peak), 0.0f);
}

// No audio is pushed, so the whole curve is silence and only the choice of bins shows. At this
// width bins 65 and 66 are still about 2 pixels apart, so none of the compared points share a
// column and none are merged away.
TEST (SpectrumSource, TheFirstSixtySixPointsTakeOneBinEachThenGroupsGrow)
{
    juce::Component anyView;
    constexpr double rate = 48000.0;
    vantor::MagicSpectrumSource source;
    source.prepare (rate);

    juce::Path path, filled;
    const juce::Rectangle<float> bounds { 0.0f, 0.0f, 1000.0f, 100.0f };
    source.buildPaths (path, filled, bounds, anyView);
    const auto drawn = pointsOf (path);

    std::vector<int> bins { 0 };

    for (int bin = 1; bin <= 66; ++bin)
        bins.push_back (bin);

    // Past bin 66 the points advance two bins at a time.
    for (const auto bin : { 68, 70, 72 })
        bins.push_back (bin);

    // There must be points beyond the ones listed, as the curve goes on to higher frequencies;
    // this also keeps the indexing below within range.
    ASSERT_GT (drawn.size(), bins.size());

    for (size_t i = 0; i < bins.size(); ++i)
    {
        EXPECT_FLOAT_EQ (drawn[i].x, vantor::MagicSpectrumSource::binToX (bins[i], rate, bounds)) << "point " << i;
        EXPECT_EQ (drawn[i].y, 100.0f) << "silence lies on the bottom edge";
    }
}

//==============================================================================
TEST (PlotScales, GainsMapToHeightsThatStayFinite)
{
    // The height runs from 0 dB at y 0 to -100 dB at y 100, so 0.1 (-20 dB) lands at 20. Quieter,
    // negative and non-finite gains rest on the bottom edge. 1.0e30 would be +600 dB but stops at
    // -100, one plot height above the top.
    const std::vector<std::pair<float, float>> cases
    {
        { 1.0f, 0.0f }, { 0.1f, 20.0f }, { 1.0e-5f, 100.0f }, { 1.0e-9f, 100.0f }, { 0.0f, 100.0f }, { -1.0f, 100.0f },
        { std::numeric_limits<float>::quiet_NaN(), 100.0f }, { std::numeric_limits<float>::infinity(), 100.0f },
        { 1.0e30f, -100.0f },
    };

    for (const auto& [gain, y] : cases)
        EXPECT_NEAR (vantor::PlotScales::gainToY (gain, 0.0f, 100.0f), y, 1.0e-3f) << gain;

    // A sample that is not a number is drawn as silence and a huge one is limited to 3 in size, so
    // neither can put a useless coordinate into a path.
    EXPECT_EQ (vantor::PlotScales::drawableSample (std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ (vantor::PlotScales::drawableSample (-1.0e20f), -3.0f);
}

//==============================================================================
TEST (ResponseSource, EmptyListsClearBothPathsAndTheShorterListBoundsTheCurve)
{
    juce::Component anyView;
    // Number of frequencies, number of magnitudes and expected points, which is the smaller of the
    // two.
    const std::vector<std::tuple<const char*, size_t, size_t, size_t>> cases
    {
        { "no points", 0, 0, 0 }, { "frequencies only", 8, 0, 0 }, { "magnitudes only", 0, 8, 0 },
        { "fewer magnitudes", 8, 3, 3 }, { "fewer frequencies", 3, 8, 3 }, { "one point", 1, 1, 1 },
    };

    for (const auto& [name, numFrequencies, numMagnitudes, numPoints] : cases)
    {
        SCOPED_TRACE (name);
        vantor::MagicResponseSource source;
        source.setResponse (std::vector<double> (numFrequencies, 1000.0), std::vector<double> (numMagnitudes, 1.0));

        // The marker has four vertices, so a path that was not cleared would fail the count of 0
        // in the empty cases.
        auto path = markerPath();
        auto filled = markerPath();
        source.buildPaths (path, filled, { 0.0f, 0.0f, 80.0f, 40.0f }, anyView);

        EXPECT_EQ (pointsOf (path).size(), numPoints);
        // Even a single point must give a fill with both width and height.
        EXPECT_EQ (filled.getBounds().isEmpty(), numPoints == 0);
    }
}

TEST (ResponseSource, UnityAtTheCentreTheScaleTopAtTheTopEdgeAndNothingAtTheBottom)
{
    juce::Component anyView;
    constexpr float maxDb = 12.0f;
    const auto gain = std::pow (10.0, 0.05 * maxDb);
    vantor::MagicResponseSource source (maxDb);
    // Height follows log2 of the magnitude. With 12 dB, gain is about 3.98, and a log2 of gain / 4
    // reaches the top edge, 30 above the centre line at 50. Zero and a value that is not a number
    // go to the bottom edge.
    source.setResponse ({ 1.0, 2.0, 3.0, 4.0, 5.0 }, { 1.0, std::pow (2.0, gain / 4.0), 0.0, std::nan (""), 1.0e300 });

    juce::Path path, filled;
    source.buildPaths (path, filled, { 10.0f, 20.0f, 100.0f, 60.0f }, anyView);
    const auto drawn = pointsOf (path);
    ASSERT_EQ (drawn.size(), 5u);

    EXPECT_NEAR (drawn[0].y, 50.0f, 1.0e-3f);
    EXPECT_NEAR (drawn[1].y, 20.0f, 1.0e-3f);
    EXPECT_EQ (drawn[2].y, 80.0f);
    EXPECT_EQ (drawn[3].y, 80.0f);
    // The huge magnitude is limited to one plot height above the top: 20 - 60 = -40.
    EXPECT_EQ (drawn[4].y, -40.0f);
    // Points are spaced by their index, not by their frequency: the fifth of five lies at 10 + 100
    // * 4 / 5 = 90.
    EXPECT_EQ (drawn[4].x, 90.0f);
}

//==============================================================================
TEST (LevelSource, LevelsPerChannelWithTheirPeakFallingTwentyDecibelsASecond)
{
    vantor::MagicLevelSource source;
    EXPECT_EQ (source.numChannels(), 0);
    EXPECT_EQ (source.barLevel (0), 0.0f);

    source.prepare (48000.0);
    // Tells the two readings apart. A constant 0.5 has the same peak and RMS, while a single 1 in
    // 480 samples has a peak of 1 but an RMS of sqrt (1 / 480), about 0.046. barLevel is the RMS
    // and lineLevel the peak.
    source.pushAudio (makeBlock (2, 480, [] (int c, int i) { return c == 0 ? 0.5f : (i == 0 ? 1.0f : 0.0f); }));

    EXPECT_EQ (source.numChannels(), 2);
    EXPECT_FLOAT_EQ (source.barLevel (0), 0.5f);
    EXPECT_FLOAT_EQ (source.lineLevel (0), 0.5f);
    EXPECT_FLOAT_EQ (source.lineLevel (1), 1.0f);
    EXPECT_NEAR (source.barLevel (1), std::sqrt (1.0f / 480.0f), 1.0e-6f);

    // Below the first channel, just past the last of the two, and far outside: all read as 0.
    for (const auto outside : { -1, 2, 64, 1000 })
    {
        EXPECT_EQ (source.lineLevel (outside), 0.0f);
        EXPECT_EQ (source.barLevel (outside), 0.0f);
    }

    // Blocks without channels or samples must not reset the channel count.
    source.pushAudio (juce::AudioBuffer<float> (0, 480));
    source.pushAudio (juce::AudioBuffer<float> (2, 0));
    EXPECT_EQ (source.numChannels(), 2);

    // 48000 samples at 48000 Hz are one second of audio, so the held peak falls 20 dB, from 1 to
    // 0.1. The fall follows the length of the audio and not the clock, so the test need not wait.
    // The bar has no hold and drops to 0 at once.
    juce::AudioBuffer<float> silence (2, 48000);
    silence.clear();
    source.pushAudio (silence);
    EXPECT_NEAR (source.lineLevel (1), 0.1f, 1.0e-5f);
    EXPECT_EQ (source.barLevel (1), 0.0f);

    // More channels than the source can hold: the count stops at maxChannels, and channel 63 still
    // gets its own level.
    source.pushAudio (makeBlock (100, 8, [] (int c, int) { return static_cast<float> (c) / 100.0f; }));
    EXPECT_EQ (source.numChannels(), vantor::MagicLevelSource::maxChannels);
    EXPECT_NEAR (source.barLevel (63), 0.63f, 1.0e-6f);

    source.prepare (44100.0);
    EXPECT_EQ (source.lineLevel (63), 0.0f);
}

//==============================================================================
TEST (VisualiserThread, StartsForTheFirstSourceWithAJobAndLetsAReplacedSourceGoSafely)
{
    vantor::MagicGUIState state;
    // Neither of these sources has a background job, so adding them must not start the thread.
    state.createAndAddObject<vantor::MagicWaveformSource> ("wave");
    state.createAndAddObject<vantor::MagicLevelSource> ("level");
    EXPECT_FALSE (state.getVisualiserThread().isThreadRunning());

    auto* spectrum = state.createAndAddObject<vantor::MagicSpectrumSource> ("spectrum");
    EXPECT_EQ (state.getObjectWithType<vantor::MagicSpectrumSource> ("spectrum"), spectrum);
    EXPECT_TRUE (state.getVisualiserThread().isThreadRunning());
    EXPECT_EQ (state.getVisualiserThread().getNumClients(), 1);

    // The replaced source's job leaves the thread before the source is destroyed.
    spectrum->prepare (48000.0);
    // 4000 samples are enough for an analysis, so the thread may be busy with this source at the
    // moment it is replaced.
    spectrum->pushAudio (sineBlock (1000.0, 48000.0, 4000));
    // From here on the spectrum pointer refers to a destroyed source and must not be used.
    auto* replacement = state.createAndAddObject<vantor::MagicSpectrumSource> ("spectrum");
    EXPECT_EQ (state.getVisualiserThread().getNumClients(), 1);
    EXPECT_EQ (state.getVisualiserThread().getClient (0), replacement->getBackgroundJob());

    // Adding a null object removes the one stored under that name, along with its job.
    state.addObject ("spectrum", nullptr);
    EXPECT_EQ (state.getVisualiserThread().getNumClients(), 0);
    EXPECT_EQ (state.getObjectWithType<vantor::MagicSpectrumSource> ("spectrum"), nullptr);
}

//==============================================================================
TEST (ColumnDecimator, KeepsTheHighestPointOfEachRunInOneColumn)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();
    using Points = std::vector<juce::Point<float>>;

    // Highest means smallest y. A column is the floor of x: -0.5 and -0.2 are both in column -1
    // and merge, while 0.1 is in column 0; cutting towards zero would wrongly merge all three.
    const struct { const char* name; Points input, expected; } cases[] =
    {
        { "nothing", {}, {} },
        { "one point per column stays as it is", { { 0.0f, 5.0f }, { 1.5f, 3.0f }, { 2.0f, 4.0f } }, { { 0.0f, 5.0f }, { 1.5f, 3.0f }, { 2.0f, 4.0f } } },
        { "the highest of a column, at its own x", { { 3.1f, 5.0f }, { 3.9f, 2.0f }, { 3.5f, 4.0f } }, { { 3.9f, 2.0f } } },
        { "a column's first point when none is higher", { { 7.0f, 1.0f }, { 7.5f, 1.0f }, { 7.9f, 3.0f } }, { { 7.0f, 1.0f } } },
        { "runs in several columns", { { 0.0f, 5.0f }, { 0.5f, 1.0f }, { 1.0f, 7.0f }, { 1.2f, 6.0f }, { 2.99f, 3.0f } },
                                     { { 0.5f, 1.0f }, { 1.2f, 6.0f }, { 2.99f, 3.0f } } },
        { "columns left of 0 end at the whole number below", { { -0.5f, 1.0f }, { -0.2f, 0.0f }, { 0.1f, 3.0f } }, { { -0.2f, 0.0f }, { 0.1f, 3.0f } } },
        { "only consecutive points merge", { { 5.0f, 1.0f }, { 3.0f, 2.0f }, { 5.5f, 0.0f } }, { { 5.0f, 1.0f }, { 3.0f, 2.0f }, { 5.5f, 0.0f } } },
        { "points that are not numbers are left out", { { nan, 1.0f }, { 1.0f, inf }, { 2.0f, nan }, { 2.5f, 2.0f }, { -inf, 0.0f } }, { { 2.5f, 2.0f } } },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.name);
        juce::Path path;

        {
            vantor::ColumnDecimator columns (path);

            for (const auto& point : testCase.input)
                columns.add (point.x, point.y);

            // Until this call a further point in the same column could still be higher, so the
            // last run is only settled here.
            columns.finish();
        }

        EXPECT_EQ (pointsOf (path), testCase.expected);

        // pointsOf treats the start of a sub-path and a line alike, so the kind of the first
        // element needs its own check. With no points, next must return false at once.
        juce::Path::Iterator first (path);
        EXPECT_EQ (first.next(), ! testCase.expected.empty());

        if (! testCase.expected.empty())
        {
            EXPECT_EQ (first.elementType, juce::Path::Iterator::startNewSubPath);
        }
    }
}

// A spectrum or response with more points than its plot has columns draws one per column and keeps
// its peak: 1024 bins on narrow plots, and a response of 10 000 points.
TEST (ColumnDecimator, SourcesDrawAtMostOnePointPerColumnAndKeepTheirPeak)
{
    juce::Component anyView;
    // The fixed seed makes the noise the same in each run.
    juce::Random random (11);

    for (const auto width : { 600.0f, 300.0f, 37.5f })
    {
        SCOPED_TRACE (width);
        const juce::Rectangle<float> bounds { 10.0f, 0.0f, width, 100.0f };

        vantor::MagicSpectrumSource spectrum;
        spectrum.prepare (48000.0);
        // The noise makes neighbouring bins uneven, so a curve that picked just any point of a
        // column would differ from one that keeps the highest. The tone added to it stands well
        // above. The block is exactly one analysis long.
        auto noise = makeBlock (1, vantor::MagicSpectrumSource::fftSize, [&random] (int, int) { return random.nextFloat() - 0.5f; });
        auto tone = sineBlock (1000.0, 48000.0, vantor::MagicSpectrumSource::fftSize);
        noise.addFrom (0, 0, tone, 0, 0, tone.getNumSamples());
        spectrum.pushAudio (noise);
        ASSERT_EQ (spectrum.getBackgroundJob()->useTimeSlice(), 1);

        juce::Path path, filled;
        spectrum.buildPaths (path, filled, bounds, anyView);
        const auto drawn = pointsOf (path);
        EXPECT_TRUE (hasAtMostOnePointPerColumn (drawn));
        // The plot starts at the whole number 10, so a width of 37.5 touches the columns 10 to 47,
        // which is 38, or 37 + 1.
        EXPECT_LE (drawn.size(), static_cast<size_t> (width) + 1);

        int peak = 0;

        for (int bin = 0; bin < vantor::MagicSpectrumSource::numHeldBins; ++bin)
            if (spectrum.getHeldValue (bin) > spectrum.getHeldValue (peak))
                peak = bin;

        const auto top = std::min_element (drawn.begin(), drawn.end(), [] (auto a, auto b) { return a.y < b.y; });
        ASSERT_NE (top, drawn.end());
        EXPECT_NEAR (top->y, vantor::PlotScales::gainToY (spectrum.getHeldValue (peak), 0.0f, 100.0f), 0.01f) << "the 1 kHz peak (a bin of its own) survives";

        std::vector<double> frequencies (10000, 1000.0), magnitudes (10000, 1.0);
        // One raised point among 10000. Even at 600 pixels about 17 points share a column, so
        // taking the first or last of each column would most likely lose it.
        magnitudes[7777] = 2.0;
        vantor::MagicResponseSource response;
        response.setResponse (frequencies, magnitudes);
        response.buildPaths (path, filled, bounds, anyView);
        const auto curve = pointsOf (path);
        EXPECT_TRUE (hasAtMostOnePointPerColumn (curve));
        // There are far more points than columns, so each column must have exactly one: 37.5 gives
        // 38. The paths still held the spectrum curve, so this also shows that buildPaths starts
        // afresh.
        EXPECT_EQ (curve.size(), static_cast<size_t> (std::ceil (width)));
        // Unity gain lies on the centre line, so only the doubled magnitude can be above it.
        EXPECT_LT (std::min_element (curve.begin(), curve.end(), [] (auto a, auto b) { return a.y < b.y; })->y, bounds.getCentreY())
            << "the one raised point survives";
    }
}
