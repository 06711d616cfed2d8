#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

/** The built VX50.exe running as a child process with exactly the given arguments and environment,
    standard input and output on /dev/null and standard error into a file. A child still running
    when this object goes away is killed and reaped, so no test leaves one behind.
*/
class UpdaterProcess
{
public:
    UpdaterProcess (const std::vector<std::string>& arguments,
                    const std::vector<std::string>& environment,
                    const std::filesystem::path& standardErrorFile);
    ~UpdaterProcess();

    UpdaterProcess (const UpdaterProcess&) = delete;
    UpdaterProcess& operator= (const UpdaterProcess&) = delete;

    /** True when the child was created. */
    bool wasStarted() const noexcept { return pid > 0; }

    /** Waits up to limit for the child to end; returns its exit code (128 + signal when a signal
        ended it), or std::nullopt when it is still running after limit.
    */
    std::optional<int> waitForExit (std::chrono::milliseconds limit);

    /** True while the child has not ended. */
    bool isRunning();

    /** Kills the child with SIGKILL, if it still runs, and reaps it. */
    void kill();

private:
    int pid = -1;
    std::optional<int> exitCode;
};

/** The path of the built VX50.exe under test. */
std::string updaterProgramPath();
