#include "UpdaterOutputLog.h"

UpdaterOutputLog::UpdaterOutputLog()
    : juce::Thread ("Updater output")
{
}

UpdaterOutputLog::~UpdaterOutputLog()
{
    finish();
}

void UpdaterOutputLog::follow (juce::ChildProcess& process)
{
    finish();
    followed = &process;
    startThread();
}

void UpdaterOutputLog::finish()
{
    waitForThreadToExit (-1);
    followed = nullptr;
}

void UpdaterOutputLog::run()
{
    juce::MemoryOutputStream line;

    const auto logLine = [&line]
    {
        if (line.getDataSize() > 0)
            juce::Logger::writeToLog (linePrefix + line.toUTF8());

        line.reset();
    };

    // fread waits for as many bytes as it is asked for: one at a time hands each line on as it comes
    // (the stream's buffer still reads the pipe in blocks).
    char byte = 0;

    while (followed->readProcessOutput (&byte, 1) == 1)
    {
        if (byte == '\n')
            logLine();
        else if (byte != '\r')
            line.writeByte (byte);
    }

    logLine();
}
