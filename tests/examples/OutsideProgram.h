#pragma once

#include <juce_core/juce_core.h>

#include <optional>

#include <sys/types.h>

/** An outside program a test runs, such as a plug-in host or an audio server: started with an
    environment of the test's choosing, its output and errors kept in a file, and its end told apart
    from a crash (juce::ChildProcess reports 0 for a child that a signal ended). A program still
    running when the object goes is asked to stop (SIGTERM), and after 5 s ended (SIGKILL).
*/
class OutsideProgram
{
public:
    /** How the program ended. */
    struct End
    {
        bool exited = false;    ///< true: it returned `code`; false: the signal `signal` ended it
        int code = 0;
        int signal = 0;

        bool isSuccess() const noexcept     { return exited && code == 0; }
        juce::String describe() const;
    };

    /** Starts the command (its first element a program found on PATH) with this process's
        environment, the given variables set in it, and its standard output and error written into
        the output file.
    */
    OutsideProgram (const juce::StringArray& command, const juce::StringPairArray& environment, const juce::File& output);
    ~OutsideProgram();

    /** Whether the program could be started. */
    bool isStarted() const noexcept     { return pid > 0; }

    /** Waits up to the given time for the program to end; how it ended, or none while it runs. */
    std::optional<End> waitForEnd (int timeoutMs);

    /** Asks the program to stop (SIGTERM). */
    void askToStop();

    /** What the program wrote to its standard output and error so far. */
    juce::String getOutput() const      { return outputFile.loadFileAsString(); }

private:
    juce::File outputFile;
    pid_t pid = -1;
    std::optional<End> end;

    JUCE_DECLARE_NON_COPYABLE (OutsideProgram)
};
