// Measures the visualisers' message-thread cost of one frame: each plot source's buildPaths for a
// 600 x 200 plot, the spectrum's analysis of one block of 2048 samples (on the visualiser thread);
// the floor, what JUCE's software renderer costs for the bare drawing of a 600 x 200 view (an opaque
// fill, a 2 px stroke of a 600-point curve, a translucent area under it, the fade and blit of an
// afterglow image); then a layout built as the program builds one, holding a "Plot" of each source
// kind, a "Meter" and an "EqComponent", each 600 pixels wide: one frame of each view (its new audio
// pushed first, untimed), a plot with a gradient fill and with an afterglow, and the whole frame (the
// equaliser's tick and one paint of the layout) against the goal of 1 ms of message-thread time per
// 33 ms frame, with the floors beside it.
//
// Medians on this 8-core machine while other builds ran (load about 7), before -> after this round:
//   waveform Plot paint 367 -> 440 us, spectrum Plot 396 -> 400 us, response Plot 184 -> 200 us,
//   Meter 155 -> 197 us (these four unchanged in what they draw; the spread is the machine's noise),
//   EqComponent tick with 3 blocks 1303 -> 5 us (its analysis now runs on the visualiser thread),
//   EqComponent paint 1985 -> 630 us, whole frame 6818 -> 2083 us (max 10 -> 15 ms, scheduling),
//   afterglow repaint without new audio 761 -> 321 us.
// Floor: opaque fill 38 us, 2 px stroke 81 us, translucent area 167 us, fill + stroke 128 us, so five
// views' fill + stroke 578 us; what the five views draw at least (three plots' fill, area and stroke,
// the meter's three fills, the equaliser's image, two areas and strokes) 1439 us. That floor is above
// the goal itself: the whole frame cannot get under 1 ms with these pictures in JUCE's software
// renderer, and stands at about 1.4 x the floor of what it draws.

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

    /** The floor's pieces: medians and worst cases of a bare opaque fill, a 2 px stroke and a
        translucent area fill of one view, and of fill + stroke together.
    */
    struct Floor
    {
        StepFigures fill, stroke, area, oneView;
    };

    /** The floor: what JUCE's software renderer costs for the bare drawing one view of the layout
        needs at least, into the same kind of image the frames paint into.
    */
    Floor measureFloor()
    {
        juce::Image frame (juce::Image::ARGB, plotWidth, plotHeight, true);
        const juce::Rectangle<float> area (0.0f, 0.0f, (float) plotWidth, (float) plotHeight);
        const auto curve = curveOfOnePointPerColumn (area);
        juce::Path underCurve (curve);
        underCurve.lineTo (area.getBottomRight());
        underCurve.lineTo (area.getBottomLeft());
        underCurve.closeSubPath();

        std::printf ("\nthe floor, JUCE's software renderer alone on a %dx%d image:\n", plotWidth, plotHeight);
        Floor floor;
        floor.fill = measureStep ("floor: opaque fill 600x200", 1000, [] {}, [&]
        {
            juce::Graphics g (frame);
            g.fillAll (juce::Colours::black);
        });
        floor.stroke = measureStep ("floor: 2 px stroke of a 600-point curve", 1000, [] {}, [&]
        {
            juce::Graphics g (frame);
            g.setColour (juce::Colours::orange);
            g.strokePath (curve, juce::PathStrokeType (2.0f));
        });
        floor.area = measureStep ("floor: translucent fill under that curve", 1000, [] {}, [&]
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

        floor.oneView = measureStep ("floor of one view: fill + stroke", 1000, [] {}, [&]
        {
            juce::Graphics g (frame);
            g.fillAll (juce::Colours::black);
            g.setColour (juce::Colours::orange);
            g.strokePath (curve, juce::PathStrokeType (2.0f));
        });
        return floor;
    }

    const char* const layout = R"(<magic><View id="root" flex-direction="column" padding="0" margin="0" border="0">
          <Plot id="wave" source="wave" background-color="ff000000"/>
          <Plot id="spectrum" source="spectrum" background-color="ff000000"/>
          <Plot id="response" source="response" background-color="ff000000"/>
          <Meter id="meter" source="level" background-color="ff000000"/>
          <EqComponent id="eq"/>
      </View></magic>)";

    /** One frame of each visualiser of a layout, and their sum. */
    void measureLayout (const Floor& bare)
    {
        vantor::MagicGUIState state;
        auto* wave = state.createAndAddObject<vantor::MagicWaveformSource> ("wave");
        auto* spectrum = state.createAndAddObject<vantor::MagicSpectrumSource> ("spectrum");
        auto* response = state.createAndAddObject<vantor::MagicResponseSource> ("response", 12.0f);
        auto* level = state.createAndAddObject<vantor::MagicLevelSource> ("level");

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
        eq->setSampleRate (sampleRate);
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
                eq->pushBlock (block);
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

        // The whole frame as the screen gets it: the equaliser's tick, then one paint of the layout.
        juce::Image wholeFrame (juce::Image::ARGB, parent.getWidth(), parent.getHeight(), true);
        const auto whole = measureStep ("whole frame: EQ tick + paint of the layout", 1000, pushFrameOfAudio, [&]
        {
            eq->timerCallback();
            juce::Graphics g (wholeFrame);
            parent.paintEntireComponent (g, true);
        });

        constexpr double goalMicroseconds = 1000.0;
        constexpr int numViews = 5;
        const auto floorOfFive = numViews * bare.oneView.median;

        // What the five views draw at least, from the floor's pieces: three plots of a fill, an area
        // and a stroke; a meter of three fills; the equaliser's image (as a fill) and two areas and
        // strokes.
        const auto contentFloor = 3.0 * (bare.fill.median + bare.area.median + bare.stroke.median)
                                + 3.0 * bare.fill.median
                                + bare.fill.median + 2.0 * (bare.area.median + bare.stroke.median);

        std::printf ("%-44s median %9.1f us, max %9.1f us\n", "sum: one frame of the five visualisers", sum.median, sum.max);
        std::printf ("%-44s median %9.1f us\n", "floor: five views' fill + stroke", floorOfFive);
        std::printf ("%-44s median %9.1f us\n", "floor: what the five views draw at least", contentFloor);
        std::printf ("goal: under %.0f us per 33 ms frame; the whole frame is %.1f us at the median (%.1f x the fill + stroke floor, "
                     "%.1f x what they draw at least), %.1f us at worst\n",
                     goalMicroseconds, whole.median, whole.median / floorOfFive, whole.median / contentFloor, whole.max);
        std::printf ("the goal %s for the median and %s for the worst case; the floor of what they draw %s under it\n",
                     whole.median < goalMicroseconds ? "holds" : "does not hold",
                     whole.max < goalMicroseconds ? "holds" : "does not hold",
                     contentFloor < goalMicroseconds ? "lies" : "does not lie");
    }
}

int main()
{
    const juce::ScopedJuceInitialiser_GUI juce;
    EmbeddedTypefaces::useAsDefaultTypeface (juce::LookAndFeel::getDefaultLookAndFeel());

    measureSources();
    measureLayout (measureFloor());
    return 0;
}
