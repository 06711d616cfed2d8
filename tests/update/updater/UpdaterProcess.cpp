/*
 * Starts the updater program with posix_spawn and follows it until it ends. A successful start
 * sets pid, and the first call that sees the child end reaps it and stores exitCode. From then on
 * isRunning answers from the stored code, which is what waitForExit and kill build on.
 */
#include "UpdaterProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

namespace
{
    // The pointers lead into the given strings, which must stay alive and unchanged while the
    // result is in use.
    std::vector<char*> nullTerminated (std::vector<std::string>& strings)
    {
        std::vector<char*> pointers;

        for (auto& s : strings)
            pointers.push_back (s.data());

        pointers.push_back (nullptr);
        return pointers;
    }

    // A child ended by SIGKILL, which is signal 9, gives 137.
    int decodeStatus (int status)
    {
        if (WIFEXITED (status))
            return WEXITSTATUS (status);

        if (WIFSIGNALED (status))
            return 128 + WTERMSIG (status);

        return -1;
    }
}

std::string updaterProgramPath()
{
    return VX50_UPDATER_PROGRAM;
}

UpdaterProcess::UpdaterProcess (const std::vector<std::string>& arguments,
                                const std::vector<std::string>& environment,
                                const std::filesystem::path& standardErrorFile)
{
    std::vector<std::string> argv { updaterProgramPath() };
    argv.insert (argv.end(), arguments.begin(), arguments.end());
    // posix_spawn wants pointers to mutable characters, hence a copy of the const list.
    std::vector<std::string> envp (environment);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen (&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen (&actions, 2, standardErrorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    pid_t child = -1;
    const auto argvPointers = nullTerminated (argv);
    const auto envpPointers = nullTerminated (envp);

    // The program is given by path, without a search in PATH. On failure pid stays -1, which
    // wasStarted and isRunning take as no child.
    if (posix_spawn (&child, argv.front().c_str(), &actions, nullptr, argvPointers.data(), envpPointers.data()) == 0)
        pid = child;

    posix_spawn_file_actions_destroy (&actions);
}

UpdaterProcess::~UpdaterProcess()
{
    kill();
}

std::optional<int> UpdaterProcess::waitForExit (std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;

    // The state is checked before the deadline, so even a limit of 0 notices a child that has
    // already ended. A child that never started gives std::nullopt at once.
    while (isRunning())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;

        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }

    return exitCode;
}

bool UpdaterProcess::isRunning()
{
    // A child can be reaped only once; asking again after that would fail and overwrite the real
    // exit code.
    if (pid <= 0 || exitCode.has_value())
        return false;

    int status = 0;
    const pid_t result = ::waitpid (pid, &status, WNOHANG);

    // An interrupted call says nothing about the child, so it counts as still running and the next
    // call asks again.
    if (result == 0 || (result < 0 && errno == EINTR))
        return true;

    exitCode = result == pid ? decodeStatus (status) : -1;
    return false;
}

void UpdaterProcess::kill()
{
    // This also protects the signal below: a pid of -1 would address every process the user may
    // signal, and the number of a reaped child may belong to another process.
    if (! isRunning())
        return;

    ::kill (pid, SIGKILL);
    int status = 0;

    // Waits without WNOHANG, so the child is gone and its code stored before the caller goes on.
    if (::waitpid (pid, &status, 0) == pid)
        exitCode = decodeStatus (status);
}
