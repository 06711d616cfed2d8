#pragma once

#include "../support/OutsideProgram.h"

/** A JACK server of the test's own, as hosts without audio hardware run one: jackd with its dummy
    driver at 48 kHz and 512 frames, no realtime scheduling, under a name no other copy of the tests
    uses (clients reach it with JACK_DEFAULT_SERVER set to getName()). It stops with the object.
*/
class PrivateJackServer
{
public:
    static constexpr int sampleRate = 48000;
    static constexpr int periodFrames = 512;

    /** Starts the server with its log in the folder (see waitUntilReady). */
    explicit PrivateJackServer (const juce::File& folder);

    const juce::String& getName() const noexcept    { return name; }

    /** Waits until a client can connect to the server; false when it cannot within the time. */
    bool waitUntilReady (int timeoutMs);

    /** What the server wrote so far. */
    juce::String getLog() const     { return server.getOutput(); }

private:
    juce::String name;
    OutsideProgram server;

    JUCE_DECLARE_NON_COPYABLE (PrivateJackServer)
};
