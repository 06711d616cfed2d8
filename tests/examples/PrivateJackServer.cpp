/*
 * Gives the server a name of its own and finds out when it is ready by connecting a throwaway
 * client, retrying every 100 ms until one gets in, the server stops or the time is up.
 */
#include "PrivateJackServer.h"

#include <jack/jack.h>

#include <unistd.h>

namespace
{
    juce::String uniqueServerName()
    {
        return "vrx50-test-" + juce::String ((int) getpid()) + "-" + juce::String::toHexString (juce::Random().nextInt());
    }
}

PrivateJackServer::PrivateJackServer (const juce::File& folder)
    : name (uniqueServerName())
{
    server.start ({ "jackd", "--no-realtime", "--sync", "-n", name, "-d", "dummy", "-r", juce::String (sampleRate), "-p", juce::String (periodFrames) },
                  { "JACK_NO_AUDIO_RESERVATION=1" }, folder.getChildFile ("jackd.log"));
}

bool PrivateJackServer::waitUntilReady (int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (server.isRunning())
    {
        jack_status_t status {};

        // JackNoStartServer keeps the library from launching a server itself, which would let the
        // probe succeed without this one; JackServerName makes it read the name passed as the last
        // argument.
        if (auto* client = jack_client_open ("vrx50-probe", static_cast<jack_options_t> (JackNoStartServer | JackServerName), &status,
                                             name.toRawUTF8()))
        {
            jack_client_close (client);
            return true;
        }

        if (juce::Time::getMillisecondCounter() > deadline)
            return false;

        juce::Thread::sleep (100);
    }

    return false;
}
