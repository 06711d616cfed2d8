#include "SingleInstanceLock.h"

#include <vantor_gui_magic/Core/vantor_ApplicationDataFolder.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

juce::File SingleInstanceLock::locate (const juce::String& name, const char* xdgRuntimeDir,
                                       const juce::File& applicationDataFolder)
{
    const auto fileName = juce::File::createLegalFileName (name) + ".lock";

    if (xdgRuntimeDir != nullptr && xdgRuntimeDir[0] == '/')
    {
        const juce::File runtimeFolder (juce::String::fromUTF8 (xdgRuntimeDir));

        if (runtimeFolder.isDirectory())
            return runtimeFolder.getChildFile (fileName);
    }

    if (applicationDataFolder == juce::File())
        return {};

    return applicationDataFolder.getChildFile (fileName);
}

SingleInstanceLock::SingleInstanceLock (const juce::String& name)
{
    const auto file = locate (name, std::getenv ("XDG_RUNTIME_DIR"), vantor::getApplicationDataFolder());

    if (file == juce::File() || ! file.getParentDirectory().createDirectory())
        return;

    // The user's own file, never followed through a link someone else left there.
    descriptor = ::open (file.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);

    if (descriptor < 0)
        return;

    // flock belongs to the open file, not to the process: every object is a lock of its own.
    while (::flock (descriptor, LOCK_EX | LOCK_NB) != 0)
    {
        if (errno == EINTR)
            continue;

        heldElsewhere = (errno == EWOULDBLOCK);
        ::close (descriptor);
        descriptor = -1;
        return;
    }
}

SingleInstanceLock::~SingleInstanceLock()
{
    if (descriptor >= 0)
        ::close (descriptor);
}
