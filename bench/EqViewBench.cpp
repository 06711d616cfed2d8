// Measures the equaliser view at a typical size: the producer's cost of pushing one stereo block of
// 480 samples (a 10 ms audio callback at 48 kHz); one tick of the view's timer with three blocks
// waiting (a 30 Hz tick behind 10 ms callbacks) and with its queues full (29 blocks) when the view has
// no analysis thread and so analyses in the tick, and one tick when the analysis ran on a thread of
// its own (as the "EqComponent" item runs it); one paint, and one resize, which renders the grid, its
// labels and the response curve.

#include <vantor_gui_magic/Visualisers/vantor_EqComponent.h>

#include "EmbeddedTypefaces.h"
#include "StepTimer.h"

#include <cmath>
#include <vector>

int main()
{
    const juce::ScopedJuceInitialiser_GUI juce;
    EmbeddedTypefaces::useAsDefaultTypeface (juce::LookAndFeel::getDefaultLookAndFeel());

    constexpr int width = 640, height = 360;
    vantor::MagicEqSource source;
    vantor::EqComponent view;
    view.setSource (&source);
    view.setSize (width, height);
    source.setSampleRate (48000.0);
    view.setBand (1, { 63.0f, 6.0f, 1.0f });
    view.setBand (5, { 1000.0f, -9.0f, 2.0f });
    view.setBand (8, { 8000.0f, 4.0f, 1.5f });

    std::vector<float> left (480), right (480);

    for (size_t i = 0; i < left.size(); ++i)
    {
        left[i] = (float) std::sin (0.0576 * (double) i);
        right[i] = (float) std::sin (0.392 * (double) i);
    }

    const float* channels[] { left.data(), right.data() };
    const auto push = [&] { source.pushBlock (channels, 2, 480); };
    const auto pushSome = [&] (int blocks) { for (int i = 0; i < blocks; ++i) push(); };
    const auto nothing = [] {};
    const auto drain = [&] { view.timerCallback(); };

    measureStep ("push one stereo block of 480", 2000, drain, push);
    measureStep ("tick with 3 blocks waiting (no thread)", 300, [&] { pushSome (3); }, drain);
    measureStep ("tick with full queues (29 blocks, no thread)", 100, [&] { pushSome (29); }, drain);

    {
        // As the "EqComponent" item runs it: the analysis on a thread, the tick takes its outlines.
        juce::TimeSliceThread analysisThread ("EQ analysis");
        view.setAnalysisThread (&analysisThread);
        measureStep ("tick with 3 blocks analysed on the thread", 100, [&] { pushSome (3); juce::Thread::sleep (12); }, drain);
        view.setAnalysisThread (nullptr);
    }

    juce::Image frame (juce::Image::ARGB, width, height, true);
    measureStep ("paint 640x360", 300, nothing, [&] { juce::Graphics g (frame); view.paint (g); });
    measureStep ("resize (grid and labels rendered)", 100, [&] { view.setSize (width + 1, height); }, [&] { view.setSize (width, height); });
    return 0;
}
