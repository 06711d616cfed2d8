#pragma once

#include "SpawnedProcess.h"

/** An X server (Xvfb, 1280 x 800) of a test's own, on a free display well above the usual ones: a
    program that finds no DISPLAY falls back to :0, so such a server must never be that one. Ended
    when the object goes.
*/
class PrivateXServer
{
public:
    PrivateXServer() = default;

    /** Starts the server and waits until it is ready; false when no display could be had. */
    bool start();

    void stop()                                         { server.stop(); }

    /** ":N", once started. */
    const juce::String& getDisplay() const noexcept     { return display; }

private:
    bool startOn (const juce::String& number);

    SpawnedProcess server;
    juce::String display;

    JUCE_DECLARE_NON_COPYABLE (PrivateXServer)
};
