#include <gtest/gtest.h>

#include <vantor_gui_magic/State/vantor_MagicGUIState.h>
#include <vantor_gui_magic/Visualisers/vantor_MagicLevelSource.h>
#include <vantor_gui_magic/Visualisers/vantor_MagicResponseSource.h>
#include <vantor_gui_magic/Visualisers/vantor_MagicSpectrumSource.h>
#include <vantor_gui_magic/Visualisers/vantor_MagicWaveformSource.h>

#include <atomic>
#include <cmath>
#include <thread>

// A producer thread prepares and feeds every source while this thread draws them and the GUI
// state's visualiser thread analyses the spectrum, as an audio callback and the GUI would. Run under
// ThreadSanitizer and AddressSanitizer: what counts is that nothing races or leaves its buffers.

TEST (PlotProducerThread, SourcesPreparedAndFedOnTheirOwnThreadWhileTheyAreDrawn)
{
    vantor::MagicGUIState state;
    auto* wave = state.createAndAddObject<vantor::MagicWaveformSource> ("wave");
    auto* spectrum = state.createAndAddObject<vantor::MagicSpectrumSource> ("spectrum");
    auto* response = state.createAndAddObject<vantor::MagicResponseSource> ("response");
    auto* level = state.createAndAddObject<vantor::MagicLevelSource> ("level");
    ASSERT_TRUE (state.getVisualiserThread().isThreadRunning());

    std::atomic<bool> done { false };

    std::thread producer ([&]
    {
        // Each rate change re-prepares every source while the other threads use them.
        for (const auto rate : { 48000.0, 44100.0, 96000.0, 8000.0, 48000.0 })
        {
            wave->prepare (rate);
            spectrum->prepare (rate);
            response->prepare (rate);
            level->prepare (rate);

            juce::AudioBuffer<float> block (2, 512);

            for (int n = 0; n < 200; ++n)
            {
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < block.getNumSamples(); ++i)
                        block.setSample (c, i, 0.5f * static_cast<float> (std::sin (0.05 * (n * 512 + i) + c)));

                wave->pushAudio (block);
                spectrum->pushAudio (block);
                response->pushAudio (block);
                level->pushAudio (block);
                wave->setActive (n % 2 == 0);
            }
        }

        done = true;
    });

    int frames = 0;

    while (! done || frames < 10)
    {
        juce::Component view;
        juce::Path path, filled;
        const juce::Rectangle<float> bounds { 0.0f, 0.0f, 300.0f, 100.0f };

        wave->buildPaths (path, filled, bounds, view);
        EXPECT_TRUE (path.isEmpty() || bounds.expanded (0.0f, 100.0f).contains (path.getBounds()));
        spectrum->buildPaths (path, filled, bounds, view);
        response->setResponse ({ 100.0, 1000.0, 10000.0 }, { 1.0, 0.5 + 0.01 * (frames % 10), 0.25 });
        response->buildPaths (path, filled, bounds, view);

        for (int c = 0; c < 3; ++c)
            EXPECT_LE (level->barLevel (c), 1.0f);

        EXPECT_LE (level->numChannels(), 2);
        ++frames;
    }

    producer.join();

    // The visualiser thread analyses what is left in the FIFO; wait for it, but never for ever.
    const auto giveUp = juce::Time::getMillisecondCounter() + 20000;

    while (spectrum->getLastUpdateMs() == 0 && juce::Time::getMillisecondCounter() < giveUp)
        std::this_thread::yield();

    EXPECT_GT (spectrum->getLastUpdateMs(), 0);

    EXPECT_GT (wave->getLastUpdateMs(), 0);
    EXPECT_EQ (level->numChannels(), 2);
}
