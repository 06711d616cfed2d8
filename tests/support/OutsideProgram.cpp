/*
 * Spawns a child with posix_spawnp and follows it by polling waitpid. isRunning, stop and runTool
 * learn of the end through waitForEnd, which alone reaps the child and stores the result in end;
 * from then on later calls are answered from that stored result, and stop sends no signal to the
 * old pid. start clears both for the next run.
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

OutsideProgram::~OutsideProgram()
{
    stop();
}

bool OutsideProgram::start (const juce::StringArray& command, const juce::StringArray& environment,
                            const juce::File& output, int fdForChild)
{
    // stop needs the old pid and end, so both are cleared only after it.
    stop();
    pid = -1;
    end.reset();
    outputFile = output;

    std::vector<std::string> arguments, variables;
    juce::StringArray names;

    for (const auto& argument : command)
        arguments.push_back (argument.toStdString());

    // "DISPLAY=:201" yields DISPLAY; an inherited entry of that name is left out below, so the
    // child does not get the old value beside the new one.
    for (const auto& variable : environment)
        names.add (variable.upToFirstOccurrenceOf ("=", false, false));

    for (auto** variable = environ; *variable != nullptr; ++variable)
    {
        const juce::String entry (*variable);

        if (! names.contains (entry.upToFirstOccurrenceOf ("=", false, false)))
            variables.push_back (entry.toStdString());
    }

    for (const auto& variable : environment)
        variables.push_back (variable.toStdString());

    // These hold pointers into the strings above, so arguments and variables must not change until
    // the spawn call has returned.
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

    if (output != juce::File())
    {
        posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Runs after the open, so stderr shares the file's offset with stdout and neither stream
        // overwrites the other.
        posix_spawn_file_actions_adddup2 (&actions, STDOUT_FILENO, STDERR_FILENO);
    }

    if (fdForChild >= 0)
        posix_spawn_file_actions_adddup2 (&actions, fdForChild, 3);

    pid_t started = -1;

    if (posix_spawnp (&started, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0)
        pid = started;

    posix_spawn_file_actions_destroy (&actions);
    return pid > 0;
}

bool OutsideProgram::isRunning()
{
    return pid > 0 && ! waitForEnd (0).has_value();
}

std::optional<OutsideProgram::End> OutsideProgram::waitForEnd (int timeoutMs)
{
    // A child can be reaped only once, so later calls get the stored end instead of asking waitpid
    // again.
    if (end.has_value() || pid <= 0)
        return end;

    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    for (;;)
    {
        // The child is polled before the deadline is checked, so a timeout of 0 still asks once.
        int status = 0;

        if (waitpid (pid, &status, WNOHANG) == pid)
        {
            end = End { WIFEXITED (status), WIFEXITED (status) ? WEXITSTATUS (status) : 0,
                        WIFSIGNALED (status) ? WTERMSIG (status) : 0 };
            return end;
        }

        if (juce::Time::getMillisecondCounter() > deadline)
            return {};

        juce::Thread::sleep (20);
    }
}

void OutsideProgram::stop()
{
    if (! isRunning())
        return;

    kill (pid, SIGTERM);

    if (! waitForEnd (5000).has_value())
    {
        kill (pid, SIGKILL);
        waitForEnd (60000);
    }
}

bool runTool (const juce::StringArray& command, const juce::StringArray& environment, int timeoutMs)
{
    OutsideProgram tool;

    if (! tool.start (command, environment))
        return false;

    const auto end = tool.waitForEnd (timeoutMs);
    return end.has_value() && end->isSuccess();
}
