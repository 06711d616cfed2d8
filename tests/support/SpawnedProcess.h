#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>

/** A child process started with extra environment variables and ended (SIGTERM, then SIGKILL)
    when the object goes.
*/
class SpawnedProcess
{
public:
    SpawnedProcess() = default;
    ~SpawnedProcess()    { stop(); }

    /** Starts the program (looked up on PATH); fdForChild, when not -1, becomes the child's fd 3. */
    bool start (const juce::StringArray& arguments, const juce::StringArray& environment, int fdForChild = -1);

    bool isRunning();

    /** Waits for the end and returns the exit status (-1 for a signal or a timeout). */
    int waitForExit (int timeoutMs);

    void stop();

private:
    pid_t pid = -1;
    int exitStatus = -1;

    JUCE_DECLARE_NON_COPYABLE (SpawnedProcess)
};

/** Runs a tool (looked up on PATH) to its end with extra environment variables; its exit status, or
    -1 when it did not start or end within the time.
*/
int runTool (const juce::StringArray& arguments, const juce::StringArray& environment, int timeoutMs = 10000);
