// Measures the visualisers' message-thread cost of one frame: each plot source's buildPaths for a
// 600 x 200 plot, the spectrum's analysis of one block of 2048 samples (on the visualiser thread);
// the pieces of the floor, what JUCE's software renderer costs for bare drawing on a 600 x 200 image
// (an opaque fill, a 2 px stroke of a 600-point curve, a translucent area under it, the fade and blit
// of an afterglow image); then a layout built as the program builds one, holding a "Plot" of each
// source kind, a "Meter" and an "EqComponent", each 600 pixels wide: one frame of each view (its new
// audio pushed first, untimed), a plot with a gradient fill and with an afterglow, and whole frames
// against their floors. A frame's floor is the same areas filled and the same paths filled and
// stroked, in the views' own colours and taken from the views themselves (the equaliser's cached
// picture drawn as it is), by bare JUCE calls: what is left of a frame once our code does nothing
// but draw. Two frames: the whole layout, and a plug-in editor's as the example's (a waveform plot,
// a level meter and an equaliser), against the goal of 1 ms of message-thread time per 33 ms frame.
//
// A frame's floor can itself be above the goal: JUCE's software renderer alone may spend more than
// 1 ms on three 600 x 200 views with these pictures, and the pieces show where it goes.

#include <vantor_gui_magic/Builder/vantor_MagicGUIBuilder.h>
#include <vantor_gui_magic/Items/vantor_LevelMeterItem.h>
#include <vantor_gui_magic/Visualisers/vantor_MagicPlotComponent.h>
#include <vantor_gui_magic/Visualisers/vantor_EqComponent.h>
#include <vantor_gui_magic/Visualisers/vantor_MagicResponseSource.h>
#include <vantor_gui_magic/Visualisers/vantor_MagicSpectrumSource.h>
#include <vantor_gui_magic/Visualisers/vantor_MagicWaveformSource.h>

#include "EmbeddedTypefaces.h"
#include "StepTimer.h"

#include <cmath>
#include <cstdio>
#include <tuple>
#include <vector>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 480;
    constexpr int plotWidth = 600, plotHeight = 200;



    /** Stereo blocks of a 1 kHz sine at -6 dB over quiet noise, continuing where the last ended. */
    class Signal
    {
    public:
        const juce::AudioBuffer<float>& next()
        {
            for (int i = 0; i < block.getNumSamples(); ++i, ++position)
            {
                const auto sine = 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0 * (double) position / sampleRate);

                for (int c = 0; c < block.getNumChannels(); ++c)
                    block.setSample (c, i, sine + 0.01f * (random.nextFloat() - 0.5f));
            }

            return block;
        }

    private:
        juce::AudioBuffer<float> block { 2, blockSize };
        juce::Random random { 3 };
        juce::int64 position = 0;
    };

    /** A response of the frequencies: a low-pass at 2 kHz at 512 points from 20 Hz to 20 kHz. */
    void setLowPass (vantor::MagicResponseSource& source)
    {
        std::vector<double> frequencies, magnitudes;

        for (int i = 0; i < 512; ++i)
        {
            const auto frequency = 20.0 * std::pow (1000.0, i / 511.0);
            frequencies.push_back (frequency);
            magnitudes.push_back (1.0 / std::sqrt (1.0 + std::pow (frequency / 2000.0, 4.0)));
        }

        source.setResponse (frequencies, magnitudes);
    }

    /** Each source's buildPaths alone, and the spectrum's analysis. */
    void measureSources()
    {
        Signal signal;
        juce::Component view;
        view.setSize (plotWidth, plotHeight);
        const juce::Rectangle<float> bounds (0.0f, 0.0f, (float) plotWidth, (float) plotHeight);
        juce::Path path, filledPath;

        vantor::MagicWaveformSource wave;
        wave.prepare (sampleRate);

        for (int i = 0; i < 100; ++i)
            wave.pushAudio (signal.next());

        measureStep ("waveform buildPaths 600x200", 2000, [&] { wave.pushAudio (signal.next()); },
                 [&] { wave.buildPaths (path, filledPath, bounds, view); });

        vantor::MagicSpectrumSource spectrum;
        spectrum.prepare (sampleRate);
        auto& analysis = *spectrum.getBackgroundJob();
        const auto feedOneAnalysis = [&]
        {
            for (int pushed = 0; pushed < vantor::MagicSpectrumSource::fftSize; pushed += blockSize)
                spectrum.pushAudio (signal.next());
        };

        measureStep ("spectrum analysis of 2048 samples", 1000, feedOneAnalysis, [&] { analysis.useTimeSlice(); });
        measureStep ("spectrum buildPaths 600x200", 2000, [] {}, [&] { spectrum.buildPaths (path, filledPath, bounds, view); });

        vantor::MagicResponseSource response (12.0f);
        setLowPass (response);
        measureStep ("response buildPaths 600x200 (512 points)", 2000, [] {}, [&] { response.buildPaths (path, filledPath, bounds, view); });
    }

    /** A curve across the area with one point per pixel column, as the plots draw: two periods of a sine. */
    juce::Path curveOfOnePointPerColumn (juce::Rectangle<float> area)
    {
        juce::Path curve;
        curve.startNewSubPath (area.getX(), area.getCentreY());

        for (int column = 1; column < (int) area.getWidth(); ++column)
            curve.lineTo (area.getX() + (float) column,
                          area.getCentreY() - 0.4f * area.getHeight() * (float) std::sin (juce::MathConstants<double>::twoPi * 2.0 * column / area.getWidth()));

        return curve;
    }

    /** What one view of a layout draws, as bare JUCE calls in the same place and colours: its
        area filled (or its cached picture drawn), then the areas and bars it fills and the paths it
        strokes, taken from the view itself.
    */
    struct BareView
    {
        juce::Rectangle<int> area;
        juce::Colour background;
        juce::Image picture;
        std::vector<std::pair<juce::Path, juce::Colour>> fills;
        std::vector<std::pair<juce::Rectangle<float>, juce::Colour>> bars;
        std::vector<std::tuple<juce::Path, float, juce::Colour>> strokes;
    };

    /** Draws the views as bare fills and strokes, each in its own area. */
    void drawBare (juce::Graphics& g, const std::vector<BareView>& views)
    {
        for (const auto& view : views)
        {
            const juce::Graphics::ScopedSaveState saved (g);
            g.reduceClipRegion (view.area);
            g.setOrigin (view.area.getPosition());
            g.setColour (view.background);
            g.fillRect (view.area.withZeroOrigin());

            if (view.picture.isValid())
                g.drawImageAt (view.picture, 0, 0);

            for (const auto& [fill, colour] : view.fills)
            {
                g.setColour (colour);
                g.fillPath (fill);
            }

            for (const auto& [bar, colour] : view.bars)
            {
                g.setColour (colour);
                g.fillRect (bar);
            }

            for (const auto& [stroke, width, colour] : view.strokes)
            {
                g.setColour (colour);
                g.strokePath (stroke, juce::PathStrokeType (width));
            }
        }
    }

    /** The pieces of the floor: what JUCE's software renderer costs for the bare drawing of one view,
        into the same kind of image the frames paint into.
    */
    void measureFloorPieces()
    {
        juce::Image frame (juce::Image::ARGB, plotWidth, plotHeight, true);
        const juce::Rectangle<float> area (0.0f, 0.0f, (float) plotWidth, (float) plotHeight);
        const auto curve = curveOfOnePointPerColumn (area);
        juce::Path underCurve (curve);
        underCurve.lineTo (area.getBottomRight());
        underCurve.lineTo (area.getBottomLeft());
        underCurve.closeSubPath();

        std::printf ("\nthe floor, JUCE's software renderer alone on a %dx%d image:\n", plotWidth, plotHeight);
        measureStep ("floor: opaque fill 600x200", 1000, [] {}, [&]
        {
            juce::Graphics g (frame);
            g.fillAll (juce::Colours::black);
        });
        measureStep ("floor: 2 px stroke of a 600-point curve", 1000, [] {}, [&]
        {
            juce::Graphics g (frame);
            g.setColour (juce::Colours::orange);
            g.strokePath (curve, juce::PathStrokeType (2.0f));
        });
        measureStep ("floor: translucent fill under that curve", 1000, [] {}, [&]
        {
            juce::Graphics g (frame);
            g.setColour (juce::Colours::orange.withAlpha (0.5f));
            g.fillPath (underCurve);
        });
        juce::Image glow (juce::Image::ARGB, plotWidth, plotHeight, true);
        {
            juce::Graphics g (glow);
            g.setColour (juce::Colours::orange.withAlpha (0.5f));
            g.fillPath (underCurve);
        }
        measureStep ("floor: fade of a 600x200 ARGB image", 1000, [] {}, [&] { glow.multiplyAllAlphas (0.999f); });
        measureStep ("floor: blit of a 600x200 ARGB image", 1000, [] {}, [&]
        {
            juce::Graphics g (frame);
            g.drawImageAt (glow, 0, 0);
        });

        measureStep ("floor of one view: fill + stroke", 1000, [] {}, [&]
        {
            juce::Graphics g (frame);
            g.fillAll (juce::Colours::black);
            g.setColour (juce::Colours::orange);
            g.strokePath (curve, juce::PathStrokeType (2.0f));
        });
    }

    const char* const layout = R"(<magic><View id="root" flex-direction="column" padding="0" margin="0" border="0">
          <Plot id="wave" source="wave" background-color="ff000000"/>
          <Plot id="spectrum" source="spectrum" background-color="ff000000"/>
          <Plot id="response" source="response" background-color="ff000000"/>
          <Meter id="meter" source="level" background-color="ff000000"/>
          <EqComponent id="eq" source="eq"/>
      </View></magic>)";

    /** One frame of each visualiser of a layout, and their sum. */
    void measureLayout()
    {
        vantor::MagicGUIState state;
        auto* wave = state.createAndAddObject<vantor::MagicWaveformSource> ("wave");
        auto* spectrum = state.createAndAddObject<vantor::MagicSpectrumSource> ("spectrum");
        auto* response = state.createAndAddObject<vantor::MagicResponseSource> ("response", 12.0f);
        auto* level = state.createAndAddObject<vantor::MagicLevelSource> ("level");
        auto* equaliser = state.createAndAddObject<vantor::MagicEqSource> ("eq");

        vantor::MagicGUIBuilder builder (state);
        builder.registerJUCELookAndFeels();
        builder.registerJUCEFactories();
        state.setGuiValueTree (layout);

        juce::Component parent;
        parent.setSize (plotWidth, 5 * plotHeight);
        builder.setParent (&parent);
        builder.updateComponents();
        builder.updateLayout();

        auto* eq = dynamic_cast<vantor::EqComponent*> (builder.findWidgetWithId ("eq"));
        const auto* meterItem = dynamic_cast<vantor::LevelMeterItem*> (builder.findGuiItemWithId ("meter"));

        if (eq == nullptr || meterItem == nullptr)
        {
            std::printf ("the layout did not build its equaliser and meter\n");
            return;
        }

        wave->prepare (sampleRate);
        spectrum->prepare (sampleRate);
        level->prepare (sampleRate);
        equaliser->setSampleRate (sampleRate);
        eq->setBand (5, { 1000.0f, -9.0f, 2.0f });
        setLowPass (*response);

        Signal signal;
        const auto pushFrameOfAudio = [&]
        {
            // About 33 ms of audio between two frames: three blocks of 10 ms.
            for (int i = 0; i < 3; ++i)
            {
                const auto& block = signal.next();
                wave->pushAudio (block);
                spectrum->pushAudio (block);
                level->pushAudio (block);
                equaliser->pushBlock (block);
            }
        };

        for (int i = 0; i < 100; ++i)
            pushFrameOfAudio();

        eq->timerCallback();

        // Let the visualiser thread analyse the spectrum once, so its plot has a curve to draw.
        const auto giveUp = juce::Time::getMillisecondCounter() + 5000;

        while (spectrum->getLastUpdateMs() == 0 && juce::Time::getMillisecondCounter() < giveUp)
            juce::Thread::sleep (5);

        // The visualiser thread's pass over new blocks, which runs every 5 to 10 ms.
        const auto waitForAnalysis = [] { juce::Thread::sleep (12); };

        // As on screen, each frame paints into an image that already exists.
        juce::Image frame (juce::Image::ARGB, plotWidth, plotHeight, true);
        const auto paintItem = [&frame] (juce::Component& item)
        {
            juce::Graphics g (frame);
            item.paintEntireComponent (g, true);
        };
        const auto item = [&builder] (const char* id) -> juce::Component& { return *builder.findGuiItemWithId (id); };

        std::printf ("\none frame of a layout's visualisers, each %d pixels wide:\n", plotWidth);
        const StepFigures frames[] {
            measureStep ("waveform Plot item paint 600x200", 1000, pushFrameOfAudio, [&] { paintItem (item ("wave")); }),
            measureStep ("spectrum Plot item paint 600x200", 1000, pushFrameOfAudio, [&] { paintItem (item ("spectrum")); }),
            // The response counts as changed each frame (setActive marks it so), so its paths are rebuilt.
            measureStep ("response Plot item paint 600x200", 1000, [&] { pushFrameOfAudio(); response->setActive (true); },
                     [&] { paintItem (item ("response")); }),
            // The meter's timer only asks for a repaint: its frame is its paint.
            measureStep ("Meter item paint 600x200", 1000, pushFrameOfAudio, [&] { paintItem (item ("meter")); }),
            // The item's analysis runs on the visualiser thread: the tick takes the outlines it handed over.
            measureStep ("EqComponent tick with 3 blocks analysed", 300, [&] { pushFrameOfAudio(); waitForAnalysis(); },
                         [&] { eq->timerCallback(); }),
            measureStep ("EqComponent item paint 600x200", 1000, [&] { pushFrameOfAudio(); eq->timerCallback(); }, [&] { paintItem (item ("eq")); }),
        };

        // Not in the layout: a waveform plot with a gradient fill, and one with an afterglow.
        std::printf ("\nthe waveform's view alone, each paint after new audio:\n");

        for (const auto* gradientText : { "linear-gradient(0,0% 80ff0000,100% 800000ff)", "radial-gradient(0% 80ff0000,100% 800000ff)" })
        {
            vantor::MagicPlotComponent view;
            view.setSize (plotWidth, plotHeight);
            view.setSource (wave);
            view.setGradientFromText (gradientText, builder.getStylesheet());
            measureStep (juce::String (juce::String (gradientText).upToFirstOccurrenceOf ("(", false, false) + " fill paint 600x200").toRawUTF8(),
                         1000, pushFrameOfAudio, [&] { paintItem (view); });
        }

        {
            vantor::MagicPlotComponent view;
            view.setSize (plotWidth, plotHeight);
            view.setSource (wave);
            view.setDecay (0.5f);
            measureStep ("afterglow (decay 0.5) paint 600x200", 1000, pushFrameOfAudio, [&] { paintItem (view); });
            measureStep ("afterglow paint without new audio", 1000, [] {}, [&] { paintItem (view); });
        }

        StepFigures sum;

        for (const auto& figures : frames)
        {
            sum.median += figures.median;
            sum.max += figures.max;
        }

        std::printf ("%-44s median %9.1f us, max %9.1f us\n", "sum: one frame of the five visualisers", sum.median, sum.max);

        // The floor of a frame: the same areas filled and the same paths filled and stroked, the
        // views' own paths as they stand now, by bare JUCE calls into the same image.
        const auto areaOf = [&parent, &builder] (const char* id)
        {
            auto* widget = builder.findWidgetWithId (id);
            return parent.getLocalArea (widget, widget->getLocalBounds());
        };
        const auto plotView = [&] (const char* id, vantor::MagicPlotSource& source)
        {
            auto* widget = builder.findWidgetWithId (id);
            BareView view { areaOf (id), juce::Colours::black, {}, {}, {}, {} };
            juce::Path stroked, filled;
            source.buildPaths (stroked, filled, view.area.withZeroOrigin().toFloat(), *widget);

            if (const auto fill = widget->findColour (vantor::MagicPlotComponent::plotFillColourId); fill.getAlpha() != 0)
                view.fills.emplace_back (filled, fill);

            view.strokes.emplace_back (stroked, 2.0f, widget->findColour (vantor::MagicPlotComponent::plotColourId));
            return view;
        };

        auto* meter = builder.findWidgetWithId ("meter");
        BareView meterView { areaOf ("meter"), juce::Colours::black, {}, {}, {}, {} };

        for (const auto& [bar, inner] : vantor::MagicLevelMeter::barAreas (meterView.area.withZeroOrigin().toFloat(), 2))
        {
            juce::Path outline;
            outline.addRectangle (bar);
            meterView.bars.emplace_back (bar, meter->findColour (vantor::MagicLevelMeter::barBackgroundColourId));
            meterView.bars.emplace_back (inner.withTrimmedTop (0.3f * inner.getHeight()), meter->findColour (vantor::MagicLevelMeter::barFillColourId));
            meterView.strokes.emplace_back (outline, 1.0f, meter->findColour (vantor::MagicLevelMeter::outlineColourId));
        }

        // The equaliser: its cached picture of the grid and response curve, then both analysers'
        // outlines filled and stroked in its translucent analyser colour.
        BareView eqView { areaOf ("eq"), juce::Colours::black, eq->getBackground(), {}, {}, {} };
        const auto eqPlot = eq->getPlotArea().toFloat();
        const juce::Colour analyserColour (0x6687ceeb);

        for (int index = 0; index < 2; ++index)
        {
            auto outline = eq->getAnalyser (index).getCurrentPath();
            outline.applyTransform (juce::AffineTransform::translation (eqPlot.getX(), eqPlot.getY()));
            eqView.fills.emplace_back (outline, analyserColour);
            eqView.strokes.emplace_back (outline, 1.0f, analyserColour);
        }

        const std::vector<BareView> fiveViews { plotView ("wave", *wave), plotView ("spectrum", *spectrum),
                                                plotView ("response", *response), meterView, eqView };
        const std::vector<BareView> pluginViews { fiveViews[0], meterView, eqView };

        // The whole frame as the screen gets it: the equaliser's tick, then one paint of the layout.
        juce::Image wholeFrame (juce::Image::ARGB, parent.getWidth(), parent.getHeight(), true);
        const auto drawFloor = [&wholeFrame] (const std::vector<BareView>& views)
        {
            juce::Graphics g (wholeFrame);
            drawBare (g, views);
        };

        std::printf ("\nwhole frames against their floors (the same areas and paths, bare fills and strokes):\n");
        const auto whole = measureStep ("whole frame: EQ tick + paint of the layout", 1000, pushFrameOfAudio, [&]
        {
            eq->timerCallback();
            juce::Graphics g (wholeFrame);
            parent.paintEntireComponent (g, true);
        });
        const auto wholeFloor = measureStep ("floor of the whole frame", 1000, [] {}, [&] { drawFloor (fiveViews); });

        // A plug-in editor's frame as the example's: a waveform plot, a level meter and an equaliser.
        const auto paintInPlace = [&wholeFrame, &parent] (juce::Component& component)
        {
            juce::Graphics g (wholeFrame);
            g.setOrigin (parent.getLocalPoint (&component, juce::Point<int>()));
            component.paintEntireComponent (g, true);
        };
        const auto plugin = measureStep ("plug-in frame: EQ tick + plot, meter, EQ", 1000, pushFrameOfAudio, [&]
        {
            eq->timerCallback();

            for (const auto* id : { "wave", "meter", "eq" })
                paintInPlace (item (id));
        });
        const auto pluginFloor = measureStep ("floor of the plug-in frame", 1000, [] {}, [&] { drawFloor (pluginViews); });

        constexpr double goalMicroseconds = 1000.0;
        std::printf ("whole frame %.1f us at the median, %.1f x its floor of %.1f us\n",
                     whole.median, whole.median / wholeFloor.median, wholeFloor.median);
        std::printf ("plug-in frame %.1f us at the median (%.1f us at worst), %.1f x its floor of %.1f us; "
                     "the goal of under %.0f us per 33 ms frame %s for the median and %s for the worst case\n",
                     plugin.median, plugin.max, plugin.median / pluginFloor.median, pluginFloor.median, goalMicroseconds,
                     plugin.median < goalMicroseconds ? "holds" : "does not hold",
                     plugin.max < goalMicroseconds ? "holds" : "does not hold");
    }
}

int main()
{
    const juce::ScopedJuceInitialiser_GUI juce;
    EmbeddedTypefaces::useAsDefaultTypeface (juce::LookAndFeel::getDefaultLookAndFeel());

    measureSources();
    measureFloorPieces();
    measureLayout();
    return 0;
}
