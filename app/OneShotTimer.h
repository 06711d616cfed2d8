#pragma once

#include <juce_events/juce_events.h>

#include <functional>

/** Calls a function once on the message thread, never before its delay has passed. JUCE's timer
    thread counts a new timer's period from its own last wake-up, so a plain juce::Timer can fire up
    to a period early; this one waits out what is left. Destroying or cancelling it drops the call.
*/
class OneShotTimer : private juce::Timer
{
public:
    /** Calls the function once, milliseconds from now at the earliest; replaces a call still pending. */
    void callAfter (int milliseconds, std::function<void()> function);

    /** Drops a pending call. */
    void cancel();

private:
    void timerCallback() override;

    double dueMs = 0;
    std::function<void()> pending;
};
