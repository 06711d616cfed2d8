#pragma once

#include <juce_core/juce_core.h>

#include <string>

#include <fcntl.h>
#include <unistd.h>

/** A file under /proc as text: those report a size of 0, which JUCE's file reading stops at. What
    was read before an error, or nothing: the process may end while its file is read (a read then
    fails with ESRCH, which a std::ifstream reports by throwing).
*/
inline juce::String readProcFile (const juce::String& path)
{
    const auto fd = ::open (path.toRawUTF8(), O_RDONLY | O_CLOEXEC);

    if (fd < 0)
        return {};

    std::string text;
    char buffer[4096];

    for (ssize_t count; (count = ::read (fd, buffer, sizeof (buffer))) > 0;)
        text.append (buffer, (size_t) count);

    ::close (fd);
    return juce::String (text);
}

/** The ids of the processes whose parent is the given one (this process by default), running or
    not yet reaped, read from /proc.
*/
inline juce::Array<int> findChildProcesses (int parent = static_cast<int> (getpid()))
{
    const auto parentText = juce::String (parent);
    juce::Array<int> children;

    for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*", juce::File::findDirectories))
    {
        const auto name = entry.getFile().getFileName();

        if (! name.containsOnly ("0123456789"))
            continue;

        // The name in "stat" may hold blanks and brackets: after its last ')' come state, parent, ...
        const auto stat = readProcFile (entry.getFile().getChildFile ("stat").getFullPathName());
        const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false).trim(), " ", "");

        if (fields.size() > 2 && fields[1] == parentText)
            children.add (name.getIntValue());
    }

    return children;
}

/** The state letter of a process ('R', 'S', 'Z' for one that ended and is not reaped, ...), or 0. */
inline juce::juce_wchar processState (int pid)
{
    const auto stat = readProcFile ("/proc/" + juce::String (pid) + "/stat");
    return stat.fromLastOccurrenceOf (")", false, false).trimStart()[0];
}
