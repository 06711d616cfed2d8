#pragma once

#include <juce_events/juce_events.h>

/** Runs the message loop on this thread for the given time. */
inline void pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

/** Runs the message loop until the predicate holds or timeoutMs has passed; returns whether it held. */
template <typename Predicate>
bool pumpUntil (Predicate&& done, int timeoutMs = 3000)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;

        pump (10);
    }

    return true;
}
