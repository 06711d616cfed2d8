/*
 * Builds small XML layouts or bare views, paints them into off-screen images and checks single
 * pixels, colour bounds and the afterglow image. Audio or a curve goes into a source, the source
 * marks itself as updated, and the next snapshot makes the view fetch its paths or levels and draw
 * them. The order matters: sources are added to the state before the layout that names them is
 * built, and a snapshot uses up the new-data flag, so expectations before and after one differ. A
 * hand-set source with a build counter stands in for real signals where the caching of paths and
 * the fading are tested.
 */
#include "../EngineFixture.h"
#include "../PixelProbe.h"

#include <vantor_gui_magic/Core/vantor_Identifiers.h>
#include <vantor_gui_magic/Items/vantor_LevelMeterItem.h>
#include <vantor_gui_magic/Items/vantor_PlotItem.h>
#include <vantor_gui_magic/Visualisers/vantor_MagicResponseSource.h>
#include <vantor_gui_magic/Visualisers/vantor_MagicWaveformSource.h>
#include <vantor_gui_magic/Visualisers/vantor_PlotScales.h>

#include <cmath>
#include <limits>

// The "Plot" and "Meter" items and their views, painted into off-screen images.

namespace
{
    struct VisualiserFixture : public EngineFixture
    {
        VisualiserFixture()
        {
            // Runs before each test body, so the factories are in place when a test builds its
            // layout.
            builder->registerJUCEFactories();
        }

        // Gives null both for an unknown id and for an item of another kind, so callers assert on
        // the result before using it. The first test looks the view up again after each build
        // instead of keeping the pointer.
        vantor::MagicPlotComponent* plotView (const char* id) const
        {
            auto* item = dynamic_cast<vantor::PlotItem*> (builder->findGuiItemWithId (id));
            return item != nullptr ? &item->getPlotComponent() : nullptr;
        }

        vantor::MagicLevelMeter* meterView (const char* id) const
        {
            auto* item = dynamic_cast<vantor::LevelMeterItem*> (builder->findGuiItemWithId (id));
            return item != nullptr ? &item->getLevelMeter() : nullptr;
        }
    };

    /** A source whose curve is a horizontal line at a height set by the test; counts its builds. */
    class LineSource : public vantor::MagicPlotSource
    {
    public:
        void prepare (double) override {}
        void pushAudio (const juce::AudioBuffer<float>&) override {}

        // y grows downwards, so a height of 0 is the top edge and 1 the bottom: in bounds 40 high
        // starting at 0, a height of 0.25 puts the line at y = 10. The filled path is derived from
        // the open one, so the line has to be complete before it is closed along the bottom.
        void buildPaths (juce::Path& path, juce::Path& filledPath, juce::Rectangle<float> bounds, juce::Component&) override
        {
            ++builds;
            // The view hands in the same path again on later builds; without clearing it, the old
            // line would stay next to the new one.
            path.clear();
            path.startNewSubPath (bounds.getX(), bounds.getY() + height * bounds.getHeight());
            path.lineTo (bounds.getRight(), bounds.getY() + height * bounds.getHeight());
            vantor::PlotScales::closeAlongBottom (path, filledPath, bounds);
        }

        void moveTo (float newHeight)
        {
            // The height is set before the update is announced, so whoever reacts to the
            // announcement builds from the new value.
            height = newHeight;
            markUpdated();
        }

        float height = 0.5f;
        int builds = 0;
    };

    // One channel per value: { 0.1f } gives a single channel of 64 samples at 0.1. Peak and RMS of
    // a constant, non-negative block are equal, which keeps the expected level simple.
    juce::AudioBuffer<float> constantBlock (const std::vector<float>& channelValues, int numSamples = 64)
    {
        juce::AudioBuffer<float> block (static_cast<int> (channelValues.size()), numSamples);

        // A new AudioBuffer leaves its samples uninitialised, so each channel is filled over its
        // full length.
        for (int c = 0; c < block.getNumChannels(); ++c)
            juce::FloatVectorOperations::fill (block.getWritePointer (c), channelValues[static_cast<size_t> (c)], numSamples);

        return block;
    }

    // Reads the first property only, so the list must not be empty and its first entry must be the
    // one with the source menu. Each entry becomes "id text", such as "1 a", which checks
    // numbering and order together.
    juce::StringArray menuTexts (const std::vector<vantor::SettableProperty>& properties)
    {
        juce::ComboBox comboBox;
        properties.front().menuCreator (comboBox);

        juce::StringArray texts;

        // The iterator stands before the first item, so next() has to run before getItem();
        // submenus are not entered.
        for (juce::PopupMenu::MenuItemIterator it (*comboBox.getRootMenu()); it.next();)
            texts.add (juce::String (it.getItem().itemID) + " " + it.getItem().text);

        return texts;
    }
}

//==============================================================================
TEST_F (VisualiserFixture, ASourceIsFoundByItsNameOnlyWhenItIsOfTheViewsKind)
{
    auto* wave = state.createAndAddObject<vantor::MagicWaveformSource> ("wave");
    auto* level = state.createAndAddObject<vantor::MagicLevelSource> ("level");

    // Each name goes to both a Plot and a Meter. An object of the wrong kind has to give null just
    // like a name that does not exist.
    const std::vector<std::tuple<const char*, vantor::MagicPlotSource*, vantor::MagicLevelSource*>> cases
    {
        { "wave", wave, nullptr }, { "level", nullptr, level }, { "absent", nullptr, nullptr },
    };

    for (const auto& [name, plotSource, meterSource] : cases)
    {
        SCOPED_TRACE (name);
        // The temporary string lives until the end of this full expression, so its raw pointer
        // stays valid during the build.
        EngineHarness::build (juce::String ("<magic><View><Plot id=\"plot\" source=\"" + juce::String (name) + "\"/>"
                                            "<Meter id=\"meter\" source=\"" + juce::String (name) + "\"/></View></magic>").toRawUTF8());
        ASSERT_NE (plotView ("plot"), nullptr);
        ASSERT_NE (meterView ("meter"), nullptr);
        EXPECT_EQ (plotView ("plot")->getSource(), plotSource);
        EXPECT_EQ (meterView ("meter")->getSource(), meterSource);
    }
}

TEST_F (VisualiserFixture, AnEmptySourceKeepsTheViewsSourceAndAnUnknownOneClearsIt)
{
    auto* wave = state.createAndAddObject<vantor::MagicWaveformSource> ("wave");
    EngineHarness::build ("<magic><View><Plot id=\"plot\" source=\"wave\"/></View></magic>");
    // A ValueTree is a handle to shared data, so setting a property here changes the item's own
    // node and its listeners are told at once.
    auto node = builder->findGuiItemWithId ("plot")->getConfigNode();

    node.setProperty (vantor::IDs::source, "", nullptr);
    // The waveform is still set at this point, so the null expected after the unknown name shows a
    // real clearing.
    EXPECT_EQ (plotView ("plot")->getSource(), wave);

    node.setProperty (vantor::IDs::source, "nothing here", nullptr);
    EXPECT_EQ (plotView ("plot")->getSource(), nullptr);
}

TEST_F (VisualiserFixture, WithAnEmptyObjectMapAPlotPaintsNothingAndAMeterOnlyItsBackground)
{
    // No object was added to the state, so neither name can be found. The decay asks for an
    // afterglow as well, which must not leave anything in the plot's picture either.
    EngineHarness::build ("<magic><View><Plot id=\"plot\" source=\"wave\" plot-decay=\"0.5\"/>"
                          "<Meter id=\"meter\" source=\"level\" background-color=\"ff0000ff\"/></View></magic>", 200, 100);

    auto* plot = plotView ("plot");
    auto* meter = meterView ("meter");
    ASSERT_NE (plot, nullptr);
    ASSERT_NE (meter, nullptr);
    // On an empty meter the pixel count below would be 0 without anything having been painted.
    ASSERT_FALSE (meter->getLocalBounds().isEmpty());

    EXPECT_TRUE (PixelProbe::isBlank (PixelProbe::snapshot (*plot)));

    const auto picture = PixelProbe::snapshot (*meter);
    EXPECT_EQ (PixelProbe::countPixels (picture, picture.getBounds(), [] (juce::Colour c) { return c != juce::Colour (0xff0000ff); }), 0);
}

TEST_F (VisualiserFixture, TheSourceChoicesListOnlyObjectsOfTheItemsKind)
{
    state.createAndAddObject<vantor::MagicResponseSource> ("a");
    state.createAndAddObject<vantor::MagicLevelSource> ("b");
    state.createAndAddObject<vantor::MagicWaveformSource> ("c");
    EngineHarness::build ("<magic><View><Plot id=\"plot\"/><Meter id=\"meter\"/></View></magic>");

    // Ids are given after the filtering: "c" is the third object added but the second plot source,
    // so it gets 2.
    EXPECT_EQ (menuTexts (builder->findGuiItemWithId ("plot")->getSettableProperties()), juce::StringArray ({ "1 a", "2 c" }));
    EXPECT_EQ (menuTexts (builder->findGuiItemWithId ("meter")->getSettableProperties()), juce::StringArray ({ "1 b" }));
}

//==============================================================================
// A gradient that could not be drawn would leave the fill transparent; the view uses its fill colour instead.
TEST_F (VisualiserFixture, AGradientThatCannotBeDrawnFallsBackToTheFillColour)
{
    const juce::Colour green (0xff00ff00), blue (0xff0000ff);
    // Only the last text gives a gradient. Both its stops are blue, so the probed pixel is blue
    // wherever it lies along the gradient.
    const std::vector<std::pair<const char*, juce::Colour>> cases
    {
        { "", green }, { "nonsense", green }, { "none(0% ff0000ff,100% ff0000ff)", green }, { "linear-gradient(0)", green },
        { "radial-gradient(red, blue)", green }, { "linear-gradient(0,0% ff0000ff,100% ff0000ff)", blue },
    };

    LineSource source;
    source.moveTo (0.5f);

    for (const auto& [text, expected] : cases)
    {
        SCOPED_TRACE (text);
        // A new view for each case, so no gradient carries over from the case before.
        vantor::MagicPlotComponent view;
        view.setSize (100, 50);
        view.setColour (vantor::MagicPlotComponent::plotFillColourId, green);
        // With the curve invisible, the probes see the fill alone.
        view.setColour (vantor::MagicPlotComponent::plotColourId, juce::Colours::transparentBlack);
        view.setGradientFromText (text, builder->getStylesheet());
        view.setSource (&source);

        const auto picture = PixelProbe::snapshot (view);
        // The line lies at y = 25 of 50, so row 45 is inside the fill and row 5 above it.
        EXPECT_EQ (picture.getPixelAt (50, 45), expected) << PixelProbe::describe (picture.getPixelAt (50, 45));
        EXPECT_EQ (picture.getPixelAt (50, 5).getAlpha(), 0);
    }
}

TEST_F (VisualiserFixture, AnotherSourceDropsTheOldCurveAndADestroyedSourceDrawsNothing)
{
    vantor::MagicPlotComponent view;
    view.setSize (60, 40);

    // Held by pointer so that it can be destroyed while the view still refers to it.
    auto first = std::make_unique<LineSource>();
    first->moveTo (0.5f);
    view.setSource (first.get());
    EXPECT_TRUE (view.hasNewData());
    EXPECT_FALSE (PixelProbe::isBlank (PixelProbe::snapshot (view)));
    // Painting has used up the new data; the flag rises again with the next update of the source.
    EXPECT_FALSE (view.hasNewData());

    first->moveTo (0.25f);
    EXPECT_TRUE (view.hasNewData());

    // An unprepared waveform never rewrites the paths: without the reset the old curve would stay.
    vantor::MagicWaveformSource unprepared;
    view.setSource (&unprepared);
    EXPECT_TRUE (PixelProbe::isBlank (PixelProbe::snapshot (view)));

    view.setSource (first.get());
    EXPECT_TRUE (view.hasNewData());
    // The source goes while its data is still unpainted, so the pending flag must vanish with it.
    first.reset();
    EXPECT_EQ (view.getSource(), nullptr);
    EXPECT_FALSE (view.hasNewData());
    EXPECT_TRUE (PixelProbe::isBlank (PixelProbe::snapshot (view)));
}

TEST_F (VisualiserFixture, PathsAreBuiltOncePerUpdateAndAgainAfterAResize)
{
    LineSource source;
    source.moveTo (0.5f);

    vantor::MagicPlotComponent view;
    view.setSize (60, 40);
    view.setSource (&source);

    PixelProbe::snapshot (view);
    PixelProbe::snapshot (view);
    // The second snapshot reuses the paths of the first.
    EXPECT_EQ (source.builds, 1);

    // Paths are in view coordinates, so a new size needs a new build although the source has not
    // changed.
    view.setSize (80, 40);
    PixelProbe::snapshot (view);
    EXPECT_EQ (source.builds, 2);

    source.moveTo (0.2f);
    PixelProbe::snapshot (view);
    EXPECT_EQ (source.builds, 3);
}

TEST_F (VisualiserFixture, DecayFadesTheAfterglowByItsFactorPerPaint)
{
    LineSource source;
    vantor::MagicPlotComponent view;
    view.setSize (40, 20);
    view.setColour (vantor::MagicPlotComponent::plotColourId, juce::Colours::white);
    view.setColour (vantor::MagicPlotComponent::plotFillColourId, juce::Colours::transparentBlack);
    view.setSource (&source);

    // NaN compares false with every number, so a plain test for "zero or less" would let it
    // through.
    for (const auto decay : { 0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN() })
    {
        view.setDecay (decay);
        EXPECT_FALSE (view.getGlowImage().isValid()) << decay;
    }

    view.setDecay (0.5f);
    // The image exists as soon as the decay is set, before any paint.
    ASSERT_TRUE (view.getGlowImage().isValid());
    EXPECT_EQ (view.getGlowImage().getBounds(), view.getLocalBounds());

    source.moveTo (0.5f);
    PixelProbe::snapshot (view);
    // A height of 0.5 in a view 20 high puts the line at y = 10, right on the probe.
    EXPECT_EQ (view.getGlowImage().getPixelAt (20, 10).getAlpha(), 255);

    // Moves the line to y = 1, so the probe sees only the old trace: 255 * 0.5 = 127.5, with a
    // tolerance of 2 for rounding.
    source.moveTo (0.05f);
    PixelProbe::snapshot (view);
    EXPECT_NEAR (view.getGlowImage().getPixelAt (20, 10).getAlpha(), 128, 2);

    // A decay of 1 keeps every picture as it is.
    view.setDecay (1.0f);
    PixelProbe::snapshot (view);
    // Changing the decay keeps the image; a fresh one would have nothing in this row.
    EXPECT_NEAR (view.getGlowImage().getPixelAt (20, 10).getAlpha(), 128, 2);

    // A view too large for an afterglow image draws without one.
    view.setSize (5000, 5000);
    // The decay is still 1, so the size alone switches the afterglow off, and it does so on the
    // resize, without a paint.
    EXPECT_FALSE (view.getGlowImage().isValid());
}

// The afterglow moves on with new pictures only: repaints without new data (an exposed window, a
// repaint of the parent) neither fade it nor draw over it again.
TEST_F (VisualiserFixture, TheAfterglowStaysAsItIsWhenARepaintBringsNoNewData)
{
    LineSource source;
    vantor::MagicPlotComponent view;
    view.setSize (40, 20);
    view.setColour (vantor::MagicPlotComponent::plotColourId, juce::Colours::white);
    view.setColour (vantor::MagicPlotComponent::plotFillColourId, juce::Colours::transparentBlack);
    view.setSource (&source);
    view.setDecay (0.5f);

    source.moveTo (0.5f);
    PixelProbe::snapshot (view);
    ASSERT_EQ (view.getGlowImage().getPixelAt (20, 10).getAlpha(), 255);

    // A fade by 0.5 on its own would bring the probe down to about 128 at the first repaint.
    for (int paint = 0; paint < 3; ++paint)
    {
        const auto picture = PixelProbe::snapshot (view);
        EXPECT_EQ (view.getGlowImage().getPixelAt (20, 10).getAlpha(), 255) << "repaint " << paint;
        EXPECT_EQ (picture.getPixelAt (20, 10), juce::Colours::white) << "the glow is still drawn";
    }

    EXPECT_EQ (source.builds, 1);

    // A new size starts a new, empty glow, which the next paint draws the paths into.
    view.setSize (30, 20);
    PixelProbe::snapshot (view);
    // The height is unchanged, so the line stays at y = 10; only the probe's x follows the
    // narrower view.
    EXPECT_EQ (view.getGlowImage().getPixelAt (15, 10).getAlpha(), 255);
}

//==============================================================================
TEST (LevelMeterBars, ThreeChannelsOnSixtySixPixelsGiveTwentyPixelSlicesAndSixteenPixelBars)
{
    // The expected numbers fit a margin of 3 at each side, leaving 60 pixels or 20 per channel.
    // One pixel off each side of a slice gives the bar of 18, and one more the inner area of 16;
    // the height goes 50, 44, 42, 40.
    const auto areas = vantor::MagicLevelMeter::barAreas ({ 0.0f, 0.0f, 66.0f, 50.0f }, 3);
    ASSERT_EQ (areas.size(), 3u);

    for (size_t i = 0; i < areas.size(); ++i)
    {
        EXPECT_EQ (areas[i].bar, juce::Rectangle<float> (4.0f + 20.0f * static_cast<float> (i), 4.0f, 18.0f, 42.0f));
        EXPECT_EQ (areas[i].inner, juce::Rectangle<float> (5.0f + 20.0f * static_cast<float> (i), 5.0f, 16.0f, 40.0f));
    }

    // The margins use up the whole width of 6, so nothing is left for two bars.
    for (const auto& area : vantor::MagicLevelMeter::barAreas ({ 0.0f, 0.0f, 6.0f, 50.0f }, 2))
        EXPECT_TRUE (area.inner.isEmpty());

    EXPECT_TRUE (vantor::MagicLevelMeter::barAreas ({ 0.0f, 0.0f, 66.0f, 50.0f }, 0).empty());
}

TEST_F (VisualiserFixture, AMeterFillsItsBarUpToTheLevelAndDrawsTheLine)
{
    auto* level = state.createAndAddObject<vantor::MagicLevelSource> ("level");
    level->prepare (48000.0);
    EngineHarness::build ("<magic><View><Meter id=\"meter\" source=\"level\"/></View></magic>", 30, 100);
    auto* meter = meterView ("meter");
    ASSERT_NE (meter, nullptr);
    ASSERT_EQ (meter->getLocalBounds(), juce::Rectangle<int> (0, 0, 30, 100));

    // The layout sets no colours, so these are the ones the meter has without any settings.
    const juce::Colour fill (0xff006400), barBackground (0xff555555), outline (0xffc0c0c0);

    // Inner bar: (5, 5, 20, 90).
    level->pushAudio (constantBlock ({ 1.0f }));
    auto picture = PixelProbe::snapshot (*meter);
    EXPECT_EQ (PixelProbe::boundsOfColour (picture, fill), juce::Rectangle<int> (5, 5, 20, 90));
    // x = 4 is the one-pixel ring between the bar's edge at 4 and its inner area at 5.
    EXPECT_EQ (picture.getPixelAt (4, 50), outline);

    // Preparing again starts the reading afresh; otherwise the louder block before could still
    // show in the next picture.
    level->prepare (48000.0);
    level->pushAudio (constantBlock ({ 0.0f }));
    picture = PixelProbe::snapshot (*meter);
    EXPECT_EQ (picture.getPixelAt (15, 50), barBackground);
    // The level line has the fill's colour. In silence the bar is empty and only the line is left,
    // in row 95, where the inner area ends (5 + 90).
    EXPECT_EQ (PixelProbe::boundsOfColour (picture, fill), juce::Rectangle<int> (5, 95, 20, 1));

    // -20 dB: 80 % of the inner height.
    level->prepare (48000.0);
    level->pushAudio (constantBlock ({ 0.1f }));
    picture = PixelProbe::snapshot (*meter);
    // A gain of 0.1 is -20 dB, and 80 % of 90 is 72 pixels, so the top lies at 95 - 72 = 23.
    EXPECT_EQ (PixelProbe::boundsOfColour (picture, fill), juce::Rectangle<int> (5, 23, 20, 72));

    // Six pixels or narrower: nothing but the background.
    meter->setColour (vantor::MagicLevelMeter::backgroundColourId, juce::Colours::red);
    meter->setSize (6, 100);
    picture = PixelProbe::snapshot (*meter);
    EXPECT_EQ (PixelProbe::countPixels (picture, picture.getBounds(), [] (juce::Colour c) { return c != juce::Colours::red; }), 0);
}
