#pragma once

#include <juce_events/juce_events.h>

#include <csignal>
#include <functional>

/** The session's requests to end the program: SIGTERM (a logout, a shutdown, kill) and SIGHUP (the
    terminal or session went away). While an object exists, each such signal calls its function on
    the message thread, where the program can quit as its close button does; without it the signals'
    default ends the process on the spot. One object at a time; destruction restores the handlers
    that were there before.
*/
class QuitSignalHandler
{
public:
    /** Installs the handlers; onQuitRequest runs on the message thread, once per signal received. */
    explicit QuitSignalHandler (std::function<void()> onQuitRequest);

    /** Restores the previous handlers and stops listening. */
    ~QuitSignalHandler();

    /** The signals that are handled. */
    static constexpr int handledSignals[] = { SIGTERM, SIGHUP };

private:
    void drain();

    std::function<void()> onQuit;
    int readEnd = -1;
    struct sigaction previous[std::size (handledSignals)] {};

    JUCE_DECLARE_NON_COPYABLE (QuitSignalHandler)
};
