/*
 * Plays pointer and keyboard input into the X server through the XTest extension, so programs
 * receive it much as they would from real devices. Actions finish through send(), which waits
 * until the server has processed the requests, while the pauses leave the receiving program time
 * to react between steps.
 */
#include "XInput.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

XInput::XInput() : connection (XOpenDisplay (nullptr)) {}

XInput::~XInput()
{
    if (connection != nullptr)
        XCloseDisplay (connection);
}

void XInput::moveTo (juce::Point<int> p)
{
    XTestFakeMotionEvent (connection, -1, p.x, p.y, CurrentTime);
    send();
}

void XInput::click (juce::Point<int> p)
{
    moveTo (p);
    juce::Thread::sleep (100);
    XTestFakeButtonEvent (connection, 1, True, CurrentTime);
    XTestFakeButtonEvent (connection, 1, False, CurrentTime);
    send();
}

void XInput::drag (juce::Point<int> from, juce::Point<int> to)
{
    moveTo (from);
    juce::Thread::sleep (100);
    XTestFakeButtonEvent (connection, 1, True, CurrentTime);
    send();

    for (int step = 1; step <= 10; ++step)
    {
        juce::Thread::sleep (30);
        // Multiplying before dividing keeps short drags moving: over 25 pixels, step 3 adds 75 /
        // 10 = 7, and step 10 lands exactly on the target.
        moveTo (from + (to - from) * step / 10);
    }

    juce::Thread::sleep (100);
    XTestFakeButtonEvent (connection, 1, False, CurrentTime);
    send();
}

void XInput::key (KeySym symbol, bool withControl)
{
    const auto control = XKeysymToKeycode (connection, XK_Control_L);

    if (withControl)
        XTestFakeKeyEvent (connection, control, True, CurrentTime);

    const auto code = XKeysymToKeycode (connection, symbol);
    XTestFakeKeyEvent (connection, code, True, CurrentTime);
    XTestFakeKeyEvent (connection, code, False, CurrentTime);

    if (withControl)
        XTestFakeKeyEvent (connection, control, False, CurrentTime);

    send();
}

void XInput::type (const char* letters)
{
    for (auto* c = letters; *c != 0; ++c)
    {
        // Keysyms of printable ASCII characters equal their character codes, 'a' being 0x61. No
        // Shift is pressed in key(), so this suits characters typed without it.
        key ((KeySym) *c);
        juce::Thread::sleep (20);
    }
}

void XInput::send()
{
    XSync (connection, False);
}
