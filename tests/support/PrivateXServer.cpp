#include "PrivateXServer.h"

#include "WaitUntil.h"

#include <X11/Xlib.h>

#include <poll.h>
#include <unistd.h>

bool PrivateXServer::start()
{
    juce::Random random;

    for (int attempt = 0; attempt < 20; ++attempt)
    {
        const auto number = juce::String (200 + random.nextInt (600));

        if (juce::File ("/tmp/.X11-unix/X" + number).exists() || juce::File ("/tmp/.X" + number + "-lock").exists())
            continue;

        if (startOn (number))
        {
            display = ":" + number;
            return true;
        }

        server.stop();
    }

    return false;
}

bool PrivateXServer::startWindowManager()
{
    // On a busy machine openbox has once been seen to give up at once, unable to open a display that
    // was ready; a window manager that ends without managing the screen gets two more tries.
    for (int attempt = 0; attempt < 3 && display.isNotEmpty(); ++attempt)
    {
        if (! windowManager.start ({ "openbox", "--sm-disable" }, { "DISPLAY=" + display }))
            return false;

        if (waitUntil ([this] { return isManaged() || ! windowManager.isRunning(); }) && isManaged())
            return true;

        if (windowManager.isRunning())
            return false;
    }

    return false;
}

void PrivateXServer::stop()
{
    windowManager.stop();
    server.stop();
}

/** Whether a window manager says on the root window that it manages the screen (the EWMH
    _NET_SUPPORTING_WM_CHECK property, which openbox sets once it does).
*/
bool PrivateXServer::isManaged() const
{
    auto* connection = XOpenDisplay (display.toRawUTF8());

    if (connection == nullptr)
        return false;

    Atom type = 0;
    int format = 0;
    unsigned long items = 0, bytesAfter = 0;
    unsigned char* data = nullptr;
    const auto read = XGetWindowProperty (connection, DefaultRootWindow (connection),
                                          XInternAtom (connection, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False,
                                          AnyPropertyType, &type, &format, &items, &bytesAfter, &data);

    if (data != nullptr)
        XFree (data);

    XCloseDisplay (connection);
    return read == Success && items > 0;
}

/** Starts Xvfb on one display; true once it has written that number back, which it does when ready. */
bool PrivateXServer::startOn (const juce::String& number)
{
    int fds[2];

    if (pipe (fds) != 0)
        return false;

    // -noreset: the server keeps its state when its last client goes (a test's tools come and go
    // before the program under test connects).
    const auto started = server.start ({ "Xvfb", ":" + number, "-displayfd", "3", "-screen", "0", "1280x800x24",
                                         "-nolisten", "tcp", "-noreset" }, {}, {}, fds[1]);
    close (fds[1]);

    juce::String written;
    pollfd reading { fds[0], POLLIN, 0 };

    while (started && ! written.containsChar ('\n') && ::poll (&reading, 1, 10000) > 0)
    {
        char c = 0;

        if (::read (fds[0], &c, 1) != 1)
            break;

        written += juce::String::charToString (c);
    }

    close (fds[0]);
    return written.trim() == number;
}
