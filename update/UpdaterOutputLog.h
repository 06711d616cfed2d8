#pragma once

#include <juce_core/juce_core.h>

/** Writes what a running updater prints on its standard output and error to the diagnostic log, one
    line at a time, from a thread of its own, so the updater never waits on a full pipe and the
    message thread never waits on the updater. The lines end when the updater's streams close: when
    it ends or is ended.
*/
class UpdaterOutputLog : private juce::Thread
{
public:
    UpdaterOutputLog();

    /** Waits for the followed updater's streams to close: end the updater first. */
    ~UpdaterOutputLog() override;

    /** Follows a process started with its output streams (ChildProcess::wantStdOut and wantStdErr).
        A process followed before must have ended.
    */
    void follow (juce::ChildProcess& process);

    /** Waits until the followed process's streams have closed; call it once the process has ended. */
    void finish();

    /** The text each line of the updater's output is logged with in front of it. */
    static constexpr const char* linePrefix = "updater: ";

private:
    void run() override;

    juce::ChildProcess* followed = nullptr;

    JUCE_DECLARE_NON_COPYABLE (UpdaterOutputLog)
};
