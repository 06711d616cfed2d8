#include "../PixelProbe.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <vantor_gui_magic/Builder/vantor_MagicGUIBuilder.h>
#include <vantor_gui_magic/Items/vantor_LevelMeterItem.h>
#include <vantor_gui_magic/Items/vantor_PlotItem.h>
#include <vantor_gui_magic/Visualisers/vantor_MagicResponseSource.h>
#include <vantor_gui_magic/Visualisers/vantor_MagicSpectrumSource.h>
#include <vantor_gui_magic/Visualisers/vantor_MagicWaveformSource.h>

#include <cmath>
#include <iterator>
#include <utility>

// A window holding a "Plot" of each source kind and a "Meter", fed with known signals: a 1 kHz sine
// at -6 dB and 48 kHz for the waveform and the spectrum, a low-pass response, and three constant
// levels (0, -6 and -20 dB). Each view is pinned with pixel probes and written as a PNG under the
// build folder (test-output/visualisers); the spectrum's "Plot" and the "Meter", each as its item
// draws it, also go to test-output/items as Plot.png and Meter.png.

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr double sineFrequency = 1000.0;
    const float sineAmplitude = juce::Decibels::decibelsToGain (-6.0f);
    const juce::Colour curveColour (0xffffa500);
    const juce::Colour meterFill (0xff006400);
    constexpr float meterDecibels[] { 0.0f, -6.0f, -20.0f };

    const char* const layout = R"(<magic><View id="root" flex-direction="column" background-color="ff202020">
        <View flex-direction="row">
          <Plot id="wave" source="wave" background-color="ff000000" margin="4"/>
          <Plot id="spectrum" source="spectrum" background-color="ff000000" margin="4"/>
        </View>
        <View flex-direction="row">
          <Plot id="response" source="response" background-color="ff000000" margin="4"/>
          <Meter id="meter" source="level" background-color="ff000000" margin="4"/>
        </View>
      </View></magic>)";

    juce::AudioBuffer<float> sineBlock (int numSamples, int firstSample)
    {
        juce::AudioBuffer<float> block (2, numSamples);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < numSamples; ++i)
                block.setSample (c, i, sineAmplitude * static_cast<float> (std::sin (juce::MathConstants<double>::twoPi * sineFrequency
                                                                                     * (firstSample + i) / sampleRate)));

        return block;
    }

    /** The topmost row holding the colour, and the mean x of its pixels there. */
    juce::Point<float> topmostOf (const juce::Image& image, juce::Colour colour)
    {
        for (int y = 0; y < image.getHeight(); ++y)
        {
            int count = 0;
            long sum = 0;

            for (int x = 0; x < image.getWidth(); ++x)
                if (PixelProbe::isNear (image.getPixelAt (x, y), colour, 8))
                {
                    ++count;
                    sum += x;
                }

            if (count > 0)
                return { static_cast<float> (sum) / static_cast<float> (count), static_cast<float> (y) };
        }

        return { -1.0f, -1.0f };
    }

    struct VisualiserWindow : public ::testing::Test
    {
        VisualiserWindow()
        {
            wave = state.createAndAddObject<vantor::MagicWaveformSource> ("wave");
            spectrum = state.createAndAddObject<vantor::MagicSpectrumSource> ("spectrum");
            response = state.createAndAddObject<vantor::MagicResponseSource> ("response", 12.0f);
            level = state.createAndAddObject<vantor::MagicLevelSource> ("level");

            builder.registerJUCELookAndFeels();
            builder.registerJUCEFactories();
            state.setGuiValueTree (layout);
            parent.setSize (800, 420);
            builder.setParent (&parent);
            builder.updateComponents();
            builder.updateLayout();
        }

        ~VisualiserWindow() override
        {
            parent.removeFromDesktop();
        }

        void feed()
        {
            wave->prepare (sampleRate);
            spectrum->prepare (sampleRate);
            level->prepare (sampleRate);

            for (int start = 0; start < 8192; start += 512)
            {
                const auto block = sineBlock (512, start);
                wave->pushAudio (block);
                spectrum->pushAudio (block);
            }

            std::vector<double> frequencies, magnitudes;

            for (int i = 0; i < 100; ++i)
            {
                const auto frequency = 20.0 * std::pow (1000.0, i / 99.0);
                frequencies.push_back (frequency);
                magnitudes.push_back (1.0 / std::sqrt (1.0 + std::pow (frequency / 2000.0, 4.0)));
            }

            response->setResponse (frequencies, magnitudes);

            juce::AudioBuffer<float> levels (static_cast<int> (std::size (meterDecibels)), 480);

            for (int c = 0; c < levels.getNumChannels(); ++c)
                juce::FloatVectorOperations::fill (levels.getWritePointer (c), juce::Decibels::decibelsToGain (meterDecibels[c]), 480);

            level->pushAudio (levels);

            // The visualiser thread analyses the spectrum; wait for its first analysis, but never for ever.
            const auto giveUp = juce::Time::getMillisecondCounter() + 20000;

            while (spectrum->getLastUpdateMs() == 0 && juce::Time::getMillisecondCounter() < giveUp)
                juce::Thread::sleep (5);
        }

        template <typename View, typename Item>
        View& view (const char* id, View& (Item::*get)())
        {
            auto* item = dynamic_cast<Item*> (builder.findGuiItemWithId (id));
            EXPECT_NE (item, nullptr) << id;
            return (item->*get)();
        }

        vantor::MagicPlotComponent& plot (const char* id)   { return view (id, &vantor::PlotItem::getPlotComponent); }
        vantor::MagicLevelMeter& meter()                     { return view ("meter", &vantor::LevelMeterItem::getLevelMeter); }

        /** The item with that id painted on its own, and the area its view covers in that picture. */
        std::pair<juce::Image, juce::Rectangle<int>> itemPicture (const char* id, juce::Component& itemView)
        {
            auto* item = builder.findGuiItemWithId (id);
            EXPECT_NE (item, nullptr) << id;

            if (item == nullptr)
                return {};

            return { PixelProbe::snapshot (*item), item->getLocalArea (&itemView, itemView.getLocalBounds()) };
        }

        static void write (const juce::Image& image, const char* name, const char* folderName = "visualisers")
        {
            saveTestPicture (image, folderName, name);
        }

        juce::Component parent;
        vantor::MagicGUIState state;
        vantor::MagicGUIBuilder builder { state };
        vantor::MagicWaveformSource* wave = nullptr;
        vantor::MagicSpectrumSource* spectrum = nullptr;
        vantor::MagicResponseSource* response = nullptr;
        vantor::MagicLevelSource* level = nullptr;
    };
}

TEST_F (VisualiserWindow, EachViewShowsItsSignal)
{
    feed();
    ASSERT_GT (spectrum->getLastUpdateMs(), 0);

    juce::Image window (juce::Image::ARGB, parent.getWidth(), parent.getHeight(), true);
    {
        juce::Graphics g (window);
        parent.paintEntireComponent (g, true);
    }
    write (window, "window.png");

    // The waveform: a trace across the whole width, reaching half the way up and down, starting
    // on the centre line at a rising zero crossing.
    auto& waveView = plot ("wave");
    const auto wavePicture = PixelProbe::snapshot (waveView);
    write (wavePicture, "waveform.png");
    const auto height = static_cast<float> (waveView.getHeight());
    const auto trace = PixelProbe::boundsOfColour (wavePicture, curveColour, 8);
    EXPECT_LE (trace.getX(), 1);
    EXPECT_GE (trace.getRight(), waveView.getWidth() - 4);
    EXPECT_NEAR (static_cast<float> (trace.getY()), height * 0.25f, 3.0f);
    EXPECT_NEAR (static_cast<float> (trace.getBottom()), height * 0.75f, 3.0f);
    EXPECT_GT (PixelProbe::countPixels (wavePicture, { 0, waveView.getHeight() / 2 - 3, 2, 6 },
                                        [] (juce::Colour c) { return PixelProbe::isNear (c, curveColour); }), 0);

    // The spectrum, probed in the item's picture: its highest point lies at 1 kHz on the ten-octave
    // axis, 56.7 % of the width.
    auto& spectrumView = plot ("spectrum");
    write (PixelProbe::snapshot (spectrumView), "spectrum.png");
    const auto [plotItemPicture, spectrumArea] = itemPicture ("spectrum", spectrumView);
    write (plotItemPicture, "Plot.png", "items");
    ASSERT_EQ (spectrumArea.getWidth(), spectrumView.getWidth());
    const auto spectrumPicture = plotItemPicture.getClippedImage (spectrumArea);
    const auto peak = topmostOf (spectrumPicture, curveColour);
    EXPECT_NEAR (peak.x, static_cast<float> (spectrumView.getWidth()) * std::log2 (1020.0f / 20.0f) / 10.0f, 4.0f);
    // The Hann window keeps a quarter of the sine's amplitude in its bin (-12 dB), and 1 kHz lies a
    // third of a bin off the nearest bin, which costs about 0.6 dB more: -6 dB in, about -18.7 dB
    // drawn, 18.7 % of the height down.
    EXPECT_NEAR (peak.y, static_cast<float> (spectrumView.getHeight()) * 0.187f, 4.0f);

    // The response: flat at unity (the centre) on the left; at 65 % of the width (point 65 of 100,
    // 1.87 kHz, magnitude 0.754) it lies 20.4 % of the height lower, where the curve is steep; towards
    // 20 kHz it leaves the view through the bottom.
    auto& responseView = plot ("response");
    const auto responsePicture = PixelProbe::snapshot (responseView);
    write (responsePicture, "response.png");
    const auto columnAt = [&] (float fraction)
    {
        const auto x = juce::roundToInt (fraction * static_cast<float> (responseView.getWidth()));
        return PixelProbe::boundsOfColour (responsePicture.getClippedImage ({ x, 0, 3, responseView.getHeight() }), curveColour, 8);
    };
    const auto centre = static_cast<float> (responseView.getHeight()) / 2.0f;
    EXPECT_NEAR (static_cast<float> (columnAt (0.02f).getCentreY()), centre, 2.0f);
    EXPECT_NEAR (static_cast<float> (columnAt (0.65f).getCentreY()), centre + 0.204f * static_cast<float> (responseView.getHeight()), 6.0f);
    EXPECT_TRUE (columnAt (0.97f).isEmpty());

    // The meter, probed in the item's picture: 0 dB fills the first bar, -6 dB 94 % of the second,
    // -20 dB 80 % of the third.
    auto& meterView = meter();
    write (PixelProbe::snapshot (meterView), "meter.png");
    const auto [meterItemPicture, meterArea] = itemPicture ("meter", meterView);
    write (meterItemPicture, "Meter.png", "items");
    ASSERT_EQ (meterArea.withZeroOrigin(), meterView.getLocalBounds());
    const auto meterPicture = meterItemPicture.getClippedImage (meterArea);
    const auto areas = vantor::MagicLevelMeter::barAreas (meterView.getLocalBounds().toFloat(), static_cast<int> (std::size (meterDecibels)));
    ASSERT_EQ (areas.size(), std::size (meterDecibels));

    for (size_t index = 0; index < areas.size(); ++index)
    {
        const auto decibels = meterDecibels[index];
        const auto inner = areas[index].inner;
        const auto filled = PixelProbe::boundsOfColour (meterPicture.getClippedImage (inner.toNearestInt()), meterFill);
        const auto expectedTop = inner.getHeight() * (-decibels / 100.0f);
        EXPECT_NEAR (static_cast<float> (filled.getY()), expectedTop, 1.5f) << "channel " << index;
        EXPECT_EQ (filled.getBottom(), inner.toNearestInt().getHeight()) << "channel " << index;
    }
}

// On screen, nothing but the plot's container repaints the plot: new data must reach it by the
// container's repaint timer, which has to find the plot view among its children.
TEST_F (VisualiserWindow, TheContainerRepaintsAPlotWhenItsSourceHasNewData)
{
    ASSERT_TRUE (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr) << "needs a display";
    feed();
    parent.setVisible (true);
    parent.addToDesktop (0);

    auto& waveView = plot ("wave");
    const auto giveUp = juce::Time::getMillisecondCounter() + 20000;

    for (int round = 0; round < 3; ++round)
    {
        wave->pushAudio (sineBlock (480, round * 480));
        EXPECT_TRUE (waveView.hasNewData());

        while (waveView.hasNewData() && juce::Time::getMillisecondCounter() < giveUp)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

        EXPECT_FALSE (waveView.hasNewData()) << "round " << round;
    }
}
