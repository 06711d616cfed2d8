// JUCE's timers as we patch them (see patches/): a timer still running when JUCE shuts down counts as
// stopped once JUCE's timer thread is gone. JUCE's shutdown deletes its objects in the reverse order
// of their making, so a window that is made before the timer thread (an alert left open in JUCE's
// modal manager, a menu) is deleted after it, with its peer's vblank timer still queued. That timer
// used to keep its place in the queue that was gone: once a timer started meanwhile had made a new
// timer thread, stopping the old one took the new one's place in the new queue, and the next stop
// read outside the queue. A host that unloaded a plug-in with an alert still open crashed so. The
// test starts and ends JUCE itself (the program has GoogleTest's own main).

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "support/MessagePump.h"

namespace
{
    class CountingTimer : public juce::Timer
    {
    public:
        ~CountingTimer() override   { stopTimer(); }

        void timerCallback() override   { ++calls; }

        int calls = 0;
    };
}

TEST (TimerShutdown, ATimerThatOutlivesTheTimerThreadCountsAsStoppedAndLeavesTheNextThreadsTimersAlone)
{
    CountingTimer outliving;

    {
        const juce::ScopedJuceInitialiser_GUI juce;
        outliving.startTimer (1000);
        ASSERT_TRUE (outliving.isTimerRunning());
    }

    EXPECT_FALSE (outliving.isTimerRunning());

    // JUCE again, with a timer of its own in a new timer thread's queue: stopping the old timer, and
    // starting and stopping it again, leaves that one running.
    const juce::ScopedJuceInitialiser_GUI juceAgain;
    CountingTimer next;
    next.startTimer (10);
    outliving.stopTimer();
    outliving.startTimer (5000);
    outliving.stopTimer();

    EXPECT_TRUE (next.isTimerRunning());
    EXPECT_TRUE (pumpUntil ([&next] { return next.calls >= 3; })) << "the new thread's timer was dropped from its queue";
    EXPECT_EQ (outliving.calls, 0);
}
