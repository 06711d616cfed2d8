/*
 * Spawns a child process with a merged environment and its output redirected to a file, then polls
 * for its end up to a deadline. A failed spawn leaves pid at -1, and stopping or waiting then does
 * nothing. Once waitpid has collected the child, end holds the result and keeps later calls from
 * signalling a pid the system may have given to another process.
 */
#include "OutsideProgram.h"

#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

juce::String OutsideProgram::End::describe() const
{
    if (exited)
        return "exit status " + juce::String (code);

    return "signal " + juce::String (signal) + " (" + juce::String (strsignal (signal)) + ")";
}

OutsideProgram::OutsideProgram (const juce::StringArray& command, const juce::StringPairArray& environment, const juce::File& output)
    : outputFile (output)
{
    std::vector<std::string> arguments, variables;

    for (const auto& argument : command)
        arguments.push_back (argument.toStdString());

    for (auto** variable = environ; *variable != nullptr; ++variable)
    {
        const juce::String entry (*variable);

        // An inherited variable that the caller also sets is left out here, so the child gets one
        // entry for it: with LANG=C inherited and LANG=de given, only LANG=de is passed.
        if (! environment.containsKey (entry.upToFirstOccurrenceOf ("=", false, false)))
            variables.push_back (entry.toStdString());
    }

    for (const auto& name : environment.getAllKeys())
        variables.push_back ((name + "=" + environment[name]).toStdString());

    // The pointers collected here lead into the strings above, so both string vectors must be
    // complete by now: a later push_back could move the strings and leave the pointers dangling.
    std::vector<char*> argv, envp;

    for (auto& argument : arguments)
        argv.push_back (argument.data());

    for (auto& variable : variables)
        envp.push_back (variable.data());

    argv.push_back (nullptr);
    envp.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    const auto path = output.getFullPathName().toStdString();
    posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Actions run in the order they were added: standard error duplicates the output file opened
    // just before, so both share one write position.
    posix_spawn_file_actions_adddup2 (&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addopen (&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    pid_t started = -1;

    if (posix_spawnp (&started, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0)
        pid = started;

    posix_spawn_file_actions_destroy (&actions);
}

OutsideProgram::~OutsideProgram()
{
    if (! isStarted() || end.has_value())
        return;

    askToStop();

    if (! waitForEnd (5000))
    {
        kill (pid, SIGKILL);
        waitpid (pid, nullptr, 0);
    }
}

std::optional<OutsideProgram::End> OutsideProgram::waitForEnd (int timeoutMs)
{
    if (end.has_value() || ! isStarted())
        return end;

    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    for (;;)
    {
        int status = 0;

        // WNOHANG makes waitpid return 0 while the child runs. This check comes before the
        // deadline's, so a timeout of 0 still notices a child that has ended.
        if (waitpid (pid, &status, WNOHANG) == pid)
        {
            // A program returning 3 gives { true, 3, 0 }, one ended by SIGKILL { false, 0, 9 }.
            end = End { WIFEXITED (status), WIFEXITED (status) ? WEXITSTATUS (status) : 0,
                        WIFSIGNALED (status) ? WTERMSIG (status) : 0 };
            return end;
        }

        if (juce::Time::getMillisecondCounter() > deadline)
            return {};

        juce::Thread::sleep (20);
    }
}

void OutsideProgram::askToStop()
{
    if (isStarted() && ! end.has_value())
        kill (pid, SIGTERM);
}
