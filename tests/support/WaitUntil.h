#pragma once

#include <juce_core/juce_core.h>

/** Checks the condition every 50 ms, without running a message loop (for what other processes do),
    until it holds or timeoutMs has passed; returns whether it held.
*/
template <typename Condition>
bool waitUntil (Condition&& holds, int timeoutMs = 10000)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! holds())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;

        juce::Thread::sleep (50);
    }

    return true;
}
