/*
 * Keeps one pending function with its due time; a tick that comes early re-arms the timer for the
 * remainder.
 */
#include "OneShotTimer.h"

void OneShotTimer::callAfter (int milliseconds, std::function<void()> function)
{
    dueMs = juce::Time::getMillisecondCounterHiRes() + milliseconds;
    pending = std::move (function);
    startTimer (juce::jmax (1, milliseconds));
}

void OneShotTimer::cancel()
{
    stopTimer();
    pending = nullptr;
}

void OneShotTimer::timerCallback()
{
    // Rounded up, so 0.3 ms left gives 1 and waits again rather than firing early.
    const auto remainingMs = (int) std::ceil (dueMs - juce::Time::getMillisecondCounterHiRes());

    if (remainingMs > 0)
    {
        startTimer (remainingMs);
        return;
    }

    stopTimer();

    // Emptied before the call, so the function can schedule a new one through callAfter without
    // losing it.
    if (auto function = std::exchange (pending, nullptr))
        function();
}
