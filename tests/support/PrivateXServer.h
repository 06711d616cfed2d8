#pragma once

#include "OutsideProgram.h"

/** An X server (Xvfb, 1280 x 800) of a test's own, on a free display well above the usual ones: a
    program that finds no DISPLAY falls back to :0, so such a server must never be that one. On
    request Debian's openbox manages it. Both end when the object goes.
*/
class PrivateXServer
{
public:
    PrivateXServer() = default;
    ~PrivateXServer()                                   { stop(); }

    /** Starts the server and waits until it is ready; false when no display could be had. */
    bool start();

    /** Starts openbox on the running server and waits (up to 10 s) until it manages the screen,
        starting it again up to twice when it ends before that; false when it did not manage it.
    */
    bool startWindowManager();

    /** Ends the window manager, if any, and the server. */
    void stop();

    /** ":N", once started. */
    const juce::String& getDisplay() const noexcept     { return display; }

private:
    bool startOn (const juce::String& number);
    bool isManaged() const;

    OutsideProgram server, windowManager;
    juce::String display;

    JUCE_DECLARE_NON_COPYABLE (PrivateXServer)
};
