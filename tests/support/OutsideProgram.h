#pragma once

#include <juce_core/juce_core.h>

#include <optional>

#include <sys/types.h>

/** An outside program a test runs, such as a plug-in host, an X server or a tool: started with
    variables of the test's choosing ("NAME=value", as in the environment) set in this process's
    environment, its output kept in a file
    when asked, and its end told apart from a crash (juce::ChildProcess reports 0 for a child that a
    signal ended). A program still running when it is stopped or the object goes is asked to stop
    (SIGTERM), and after 5 s ended (SIGKILL).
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

    OutsideProgram() = default;
    ~OutsideProgram();

    /** Starts the command (its first element a program found on PATH) with this process's
        environment and the given variables ("NAME=value") set in it. Its standard output and error go into the
        output file, or where this process's go when there is none; fdForChild, when not -1, becomes
        the program's fd 3. A program this object ran before is stopped first. False when it could
        not be started.
    */
    bool start (const juce::StringArray& command, const juce::StringArray& environment,
                const juce::File& output = {}, int fdForChild = -1);

    /** Whether the program was started and has not ended. */
    bool isRunning();

    /** Waits up to the given time for the program to end; how it ended, or none while it runs (or
        when none was started). */
    std::optional<End> waitForEnd (int timeoutMs);

    /** Asks the program to stop (SIGTERM) and waits for it, ending it (SIGKILL) after 5 s. */
    void stop();

    /** What the program wrote to its output file so far. */
    juce::String getOutput() const      { return outputFile.loadFileAsString(); }

private:
    juce::File outputFile;
    pid_t pid = -1;
    std::optional<End> end;

    JUCE_DECLARE_NON_COPYABLE (OutsideProgram)
};

/** Runs a tool (found on PATH) to its end with the given variables ("NAME=value") set, its output
    going where this process's goes; true when it exited with status 0 within the time.
*/
bool runTool (const juce::StringArray& command, const juce::StringArray& environment, int timeoutMs = 10000);
