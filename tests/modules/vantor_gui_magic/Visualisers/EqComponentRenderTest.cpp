#include <gtest/gtest.h>

#include "../PixelProbe.h"
#include "support/MessagePump.h"
#include "support/TestPictures.h"

#include <vantor_gui_magic/Builder/vantor_MagicGUIBuilder.h>
#include <vantor_gui_magic/Items/vantor_EqComponentItem.h>
#include <vantor_gui_magic/Visualisers/vantor_EqAnalyser.h>

#include "EmbeddedTypefaces.h"

#include <cmath>
#include <thread>
#include <utility>
#include <vector>

// Builds a layout holding an "EqComponent" on a window, sets a few bands, feeds it audio from a
// producer thread as an audio callback would, lets its own timer advance it, and writes what it
// draws into PNGs under the build folder (test-output/visualisers, and test-output/items for the
// picture of the item fed with noise).

namespace
{
    using vantor::EqComponent;

    constexpr auto layout = "<magic><View display=\"flexbox\" padding=\"0\" margin=\"0\" border=\"0\">"
                            "<EqComponent id=\"eq\" source=\"eq\"/></View></magic>";
    constexpr int width = 640, height = 360;
    constexpr double sampleRate = 48000.0;

    const juce::Colour curve (0xffd3d3d3);

    struct EqScreen
    {
        EqScreen()
        {
            builder.registerJUCELookAndFeels();
            builder.registerJUCEFactories();
            state.setGuiValueTree (layout);
            parent.setSize (width, height);
            builder.setParent (&parent);
            builder.updateComponents();
            builder.updateLayout();
        }

        ~EqScreen()
        {
            parent.removeFromDesktop();
        }

        EqComponent& view()
        {
            auto* eq = dynamic_cast<EqComponent*> (builder.findWidgetWithId ("eq"));
            EXPECT_NE (eq, nullptr);
            return *eq;
        }

        juce::Image render()
        {
            juce::Image image (juce::Image::ARGB, width, height, true);
            juce::Graphics g (image);
            parent.paintEntireComponent (g, true);
            return image;
        }

        juce::Component parent;
        vantor::MagicGUIState state;
        vantor::MagicEqSource& source { *state.createAndAddObject<vantor::MagicEqSource> ("eq") };
        vantor::MagicGUIBuilder builder { state };
    };

    /** A quarter second of a stereo programme in blocks of 480, as a 10 ms audio callback would
        deliver them. The blocks fit the view's queues, so none is dropped however the view's ticks
        fall, and its analysers end on the programme's last 2048 samples.
    */
    class Programme
    {
    public:
        static constexpr int blockSize = 480, numBlocks = 25;
        static_assert (numBlocks < vantor::EqAudioSource::numSlots);

        /** Channel 0 a 440 Hz tone over quiet noise, channel 1 a 3 kHz tone. */
        static Programme tones()
        {
            juce::Random random (7);
            return Programme ([&random] (int i, float& leftSample, float& rightSample)
            {
                const auto phase = juce::MathConstants<double>::twoPi * i / sampleRate;
                leftSample = 0.5f * (float) std::sin (440.0 * phase) + 0.05f * (random.nextFloat() - 0.5f);
                rightSample = 0.25f * (float) std::sin (3000.0 * phase);
            });
        }

        /** White noise, uniform between -0.1 and 0.1 (-24.8 dB RMS), on both channels. */
        static Programme noise()
        {
            juce::Random random (11);
            return Programme ([&random] (int, float& leftSample, float& rightSample)
            {
                leftSample = 0.2f * random.nextFloat() - 0.1f;
                rightSample = 0.2f * random.nextFloat() - 0.1f;
            });
        }

        /** Feeds the source from a producer thread, as an audio callback would, and waits for it. */
        void feedFromAnotherThread (vantor::MagicEqSource& source) const
        {
            source.setSampleRate (sampleRate);
            std::thread producer ([this, &source]
            {
                feed ([&source] (const float* const* channels) { source.pushBlock (channels, 2, blockSize); });
            });
            producer.join();
        }

        /** Whether both of the view's analysers show the whole programme: the outlines an analysis of
            the same blocks outside the view gives (analyser 0 shows channel 1, analyser 1 channel 0).
        */
        bool isShownWhole (const EqComponent& view) const
        {
            const auto plot = view.getPlotArea();
            vantor::EqAudioSource channelOne (1), channelZero (0);
            vantor::EqAnalyser first, second;
            feed ([&] (const float* const* channels)
            {
                channelOne.push (channels, 2, blockSize);
                channelZero.push (channels, 2, blockSize);
            });
            first.analyse (channelOne, plot.getWidth(), plot.getHeight(), sampleRate);
            second.analyse (channelZero, plot.getWidth(), plot.getHeight(), sampleRate);
            first.takeNewestOutline();
            second.takeNewestOutline();
            return view.getAnalyser (0).getCurrentPath() == first.getCurrentPath()
                && view.getAnalyser (1).getCurrentPath() == second.getCurrentPath();
        }

    private:
        template <typename Sample>
        explicit Programme (Sample&& sample)
        {
            for (int i = 0; i < blockSize * numBlocks; ++i)
                sample (i, left.emplace_back(), right.emplace_back());
        }

        /** Pushes the blocks in order, as the producer of the view's source or of its own queues. */
        template <typename Destination>
        void feed (Destination&& push) const
        {
            for (int block = 0; block < numBlocks; ++block)
            {
                const float* channels[] { left.data() + block * blockSize, right.data() + block * blockSize };
                push (channels);
            }
        }

        std::vector<float> left, right;
    };

    struct EqRenderTest : public ::testing::Test
    {
        EqRenderTest()
        {
            EmbeddedTypefaces::useAsDefaultTypeface (juce::LookAndFeel::getDefaultLookAndFeel());
        }

        static void write (const juce::Image& image, const char* name, const char* folderName = "visualisers")
        {
            saveTestPicture (image, folderName, name);
        }
    };

    bool isAnalyserPixel (juce::Colour colour)
    {
        return colour.getBlue() > colour.getRed() + 25 && colour.getBlue() > 60;
    }
}

TEST_F (EqRenderTest, BandsAndAudioOnAWindow)
{
    EqScreen screen;
    auto& view = screen.view();
    ASSERT_EQ (view.getBounds(), juce::Rectangle<int> (0, 0, width, height)) << "the view fills its layout";

    view.setBand (1, { 63.0f, 6.0f, 1.0f });
    view.setBand (5, { 1000.0f, -9.0f, 2.0f });
    view.setBand (8, { 8000.0f, 4.0f, 1.5f });

    screen.parent.setVisible (true);
    screen.parent.addToDesktop (0);
    ASSERT_TRUE (view.isTimerRunning()) << "on a window the view runs its own timer";

    // The view's own ticks drain the queues: wait until both analysers show the whole programme.
    const auto programme = Programme::tones();
    programme.feedFromAnotherThread (screen.source);
    ASSERT_TRUE (pumpUntil ([&] { return programme.isShownWhole (view); }, 30000)) << "the analysers never showed the whole programme";

    const auto image = screen.render();
    write (image, "eq_bands_audio.png");

    const auto plot = view.getPlotArea();
    const auto curveTopAt = [&image, plot] (double frequency)
    {
        const auto x = (int) EqComponent::xForFrequency (plot, frequency);
        return PixelProbe::boundsOfColour (image.getClippedImage (plot.withX (x).withWidth (1)), curve, 40).getY() + plot.getY();
    };

    EXPECT_NEAR (curveTopAt (63.0), (int) EqComponent::yForDecibels (plot, 6.0), 3) << "the 63 Hz boost";
    EXPECT_NEAR (curveTopAt (1000.0), (int) EqComponent::yForDecibels (plot, -9.0), 3) << "the 1 kHz cut";
    EXPECT_NEAR (curveTopAt (8000.0), (int) EqComponent::yForDecibels (plot, 4.0), 3) << "the 8 kHz boost";

    // Each tone's analyser area reaches up at its frequency, and the two areas fill part of the plot.
    for (const auto frequency : { 440.0, 3000.0 })
    {
        const auto x = (int) EqComponent::xForFrequency (plot, frequency);
        const auto upperHalf = plot.withX (x - 1).withWidth (3).withHeight (plot.getHeight() / 2);
        EXPECT_GT (PixelProbe::countPixels (image, upperHalf, isAnalyserPixel), 0) << frequency << " Hz";
    }

    const auto betweenTones = plot.withX ((int) EqComponent::xForFrequency (plot, 1200.0)).withWidth (3).withHeight (plot.getHeight() / 2);
    EXPECT_EQ (PixelProbe::countPixels (image, betweenTones, isAnalyserPixel), 0) << "quiet between the tones";

    EXPECT_GT (PixelProbe::countPixels (image, plot, isAnalyserPixel), plot.getWidth() * 5);

    screen.parent.removeFromDesktop();
    EXPECT_TRUE (pumpUntil ([&view] { return ! view.isTimerRunning(); })) << "off the window the timer stops";
}

TEST_F (EqRenderTest, UnfedAsTheProgramWouldLeaveIt)
{
    EqScreen screen;
    auto& view = screen.view();

    const auto image = screen.render();
    write (image, "eq_unfed.png");

    const auto plot = view.getPlotArea();
    EXPECT_EQ (PixelProbe::countPixels (image, plot.withTrimmedLeft (1), [] (juce::Colour c) { return PixelProbe::isNear (c, curve, 40); }), 0)
        << "at sample rate 0 the response lies below the drawing";
    EXPECT_EQ (PixelProbe::countPixels (image, plot, isAnalyserPixel), 0) << "no analyser areas";
    EXPECT_TRUE (PixelProbe::isNear (image.getPixelAt ((int) EqComponent::xForFrequency (plot, 100.0), plot.getCentreY() + 5), juce::Colour (0xff008000), 0))
        << "the grid";
}

// The "EqComponent" item as the builder makes it, its bands set and fed with white noise: the
// analyser areas span the whole frequency range at about the same height, and the curve shows the
// boosts above them (the 1 kHz cut lies inside the areas, whose colour tints it; the test above
// pins it). Written to test-output/items/EqComponent.png.
TEST_F (EqRenderTest, NoiseOnTheItem)
{
    EqScreen screen;
    auto& view = screen.view();
    view.setBand (1, { 63.0f, 6.0f, 1.0f });
    view.setBand (5, { 1000.0f, -9.0f, 2.0f });
    view.setBand (8, { 8000.0f, 4.0f, 1.5f });

    screen.parent.setVisible (true);
    screen.parent.addToDesktop (0);

    const auto programme = Programme::noise();
    programme.feedFromAnotherThread (screen.source);
    ASSERT_TRUE (pumpUntil ([&] { return programme.isShownWhole (view); }, 30000)) << "the analysers never showed the whole programme";

    const auto image = screen.render();
    write (image, "EqComponent.png", "items");

    const auto plot = view.getPlotArea();
    const auto curveTopAt = [&image, plot] (double frequency)
    {
        const auto x = (int) EqComponent::xForFrequency (plot, frequency);
        return PixelProbe::boundsOfColour (image.getClippedImage (plot.withX (x).withWidth (1)), curve, 40).getY() + plot.getY();
    };

    EXPECT_NEAR (curveTopAt (63.0), (int) EqComponent::yForDecibels (plot, 6.0), 3) << "the 63 Hz boost";
    EXPECT_NEAR (curveTopAt (8000.0), (int) EqComponent::yForDecibels (plot, 4.0), 3) << "the 8 kHz boost";

    // Each bin of the noise holds about -49 dB of the analyser's 80 dB range (its RMS, times the
    // root of the window's summed squares, 64, over the 1024 bins): 61 % of the way down. Single
    // bins of one frame scatter by several decibels, and towards high frequencies the outline runs
    // along the loudest of the bins under each pixel: the loudest of N bins of noise lies about
    // 10 log10 (1 + 1/2 + ... + 1/N) dB higher, +1.8 dB for the 2 bins a column holds around 4 kHz
    // (2 % of the height) and +3.9 dB for the 6 around 12 kHz (5 %). Averaged over the columns of
    // an octave, the areas' tops lie within 4 dB of that in every octave.
    const auto meanAnalyserTopAround = [&image, plot] (double frequency)
    {
        const auto left = (int) EqComponent::xForFrequency (plot, frequency / std::sqrt (2.0));
        const auto right = (int) EqComponent::xForFrequency (plot, frequency * std::sqrt (2.0));
        float sum = 0.0f;

        for (int x = left; x < right; ++x)
        {
            auto y = plot.getY();

            while (y < plot.getBottom() && ! isAnalyserPixel (image.getPixelAt (x, y)))
                ++y;

            sum += static_cast<float> (y - plot.getY()) / static_cast<float> (plot.getHeight());
        }

        return sum / static_cast<float> (juce::jmax (1, right - left));
    };

    const std::pair<double, float> expectedTops[] { { 250.0, 0.6f }, { 1000.0, 0.6f }, { 4000.0, 0.58f }, { 12000.0, 0.55f } };

    for (const auto& [frequency, top] : expectedTops)
        EXPECT_NEAR (meanAnalyserTopAround (frequency), top, 0.05f) << frequency << " Hz";
}
