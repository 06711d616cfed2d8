#include "PrivateXServer.h"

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

/** Starts Xvfb on one display; true once it has written that number back, which it does when ready. */
bool PrivateXServer::startOn (const juce::String& number)
{
    int fds[2];

    if (pipe (fds) != 0)
        return false;

    const auto started = server.start ({ "Xvfb", ":" + number, "-displayfd", "3", "-screen", "0", "1280x800x24",
                                         "-nolisten", "tcp" }, {}, fds[1]);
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
