/*
 * Spawns a child with posix_spawnp and keeps its pid until it is reaped. isRunning polls waitpid
 * and, at the end, stores the exit status and sets pid to -1; waitForExit repeats that poll, and
 * stop builds on both. The result is one int, so -1 stands for a signal as well as for a timeout.
 */
#include "SpawnedProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

bool SpawnedProcess::start (const juce::StringArray& arguments, const juce::StringArray& environment, int fdForChild)
{
    std::vector<std::string> argStrings, envStrings;

    for (const auto& a : arguments)
        argStrings.push_back (a.toStdString());

    for (char** e = environ; *e != nullptr; ++e)
    {
        const std::string entry (*e);
        bool replaced = false;

        // The name is compared with its "=", so PATH=/x replaces PATH=/usr/bin but leaves
        // PATH_EXTRA=1 alone.
        for (const auto& extra : environment)
            replaced = replaced || entry.rfind (extra.upToFirstOccurrenceOf ("=", true, false).toStdString(), 0) == 0;

        if (! replaced)
            envStrings.push_back (*e);
    }

    for (const auto& extra : environment)
        envStrings.push_back (extra.toStdString());

    std::vector<char*> argv, envp;

    for (auto& s : argStrings)
        argv.push_back (s.data());

    for (auto& s : envStrings)
        envp.push_back (s.data());

    argv.push_back (nullptr);
    envp.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);

    if (fdForChild >= 0)
        posix_spawn_file_actions_adddup2 (&actions, fdForChild, 3);

    const auto result = posix_spawnp (&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy (&actions);

    if (result != 0)
        pid = -1;

    return pid > 0;
}

bool SpawnedProcess::isRunning()
{
    if (pid <= 0)
        return false;

    int status = 0;

    if (waitpid (pid, &status, WNOHANG) == pid)
    {
        // The child is reaped now, so the system may reuse its pid, which must not be signalled
        // again.
        pid = -1;
        exitStatus = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
        return false;
    }

    return true;
}

int SpawnedProcess::waitForExit (int timeoutMs)
{
    // Time is counted in sleeps of 20 ms: a timeout of 50 allows three, at 0, 20 and 40.
    for (int waited = 0; waited < timeoutMs && isRunning(); waited += 20)
        juce::Thread::sleep (20);

    return isRunning() ? -1 : exitStatus;
}

void SpawnedProcess::stop()
{
    if (! isRunning())
        return;

    ::kill (pid, SIGTERM);

    // -1 may also mean that SIGTERM ended the child; isRunning tells that from a timeout.
    if (waitForExit (3000) == -1 && isRunning())
    {
        ::kill (pid, SIGKILL);
        waitpid (pid, nullptr, 0);
    }

    pid = -1;
}

int runTool (const juce::StringArray& arguments, const juce::StringArray& environment, int timeoutMs)
{
    SpawnedProcess tool;
    return tool.start (arguments, environment) ? tool.waitForExit (timeoutMs) : -1;
}
