/*
 * Raises each handled signal in the test process and checks that the callback runs on the message
 * thread, then that destroying the handler restores the previous signal action.
 */
#include <gtest/gtest.h>

#include "QuitSignalHandler.h"
#include "support/MessagePump.h"

TEST (QuitSignalHandler, TheSessionsSignalsReachTheMessageThreadAndTheOldHandlersReturn)
{
    for (const auto signalNumber : QuitSignalHandler::handledSignals)
    {
        struct sigaction before {};
        // With a null new action, sigaction only reads the current one.
        sigaction (signalNumber, nullptr, &before);

        {
            int requests = 0;
            const QuitSignalHandler handler ([&requests]
            {
                EXPECT_TRUE (juce::MessageManager::getInstance()->isThisTheMessageThread());
                ++requests;
            });

            ASSERT_EQ (::raise (signalNumber), 0);
            EXPECT_TRUE (pumpUntil ([&requests] { return requests == 1; }, 2000)) << signalNumber;

            // A second raise shows that the handler stays installed after its first signal.
            ASSERT_EQ (::raise (signalNumber), 0);
            EXPECT_TRUE (pumpUntil ([&requests] { return requests == 2; }, 2000)) << signalNumber;
        }

        struct sigaction after {};
        sigaction (signalNumber, nullptr, &after);
        EXPECT_EQ (after.sa_handler, before.sa_handler) << signalNumber;
    }
}
