/*
 * Acts on and watches X windows over a display connection of its own. minimise does what a window
 * manager does to iconify a window, and isMapped tells it when that has taken effect. For
 * activation requests the order matters: call forgetRequests, trigger the request, then
 * waitForActivationRequest, or an older message may answer the wait. Without a display the methods
 * return false or do nothing.
 */
#include "WindowManagerView.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
    ::Window idOf (const juce::String& window)   { return (::Window) window.trim().getLargeIntValue(); }
}

WindowManagerView::WindowManagerView()
{
    // An open that fails now and then succeeds at the next try (JUCE's own open tries twice, too).
    for (int attempt = 0; attempt < 10 && display == nullptr; ++attempt)
    {
        display = XOpenDisplay (nullptr);

        if (display == nullptr)
            juce::Thread::sleep (200);
    }

    if (display != nullptr)
    {
        // Messages that clients send to the root window for the window manager arrive under this
        // mask, which several clients may select at once.
        XSelectInput (display, DefaultRootWindow (display), SubstructureNotifyMask);
        XSync (display, False);
    }
}

WindowManagerView::~WindowManagerView()
{
    if (display != nullptr)
        XCloseDisplay (display);
}

bool WindowManagerView::minimise (const juce::String& window, int timeoutMs)
{
    if (display == nullptr)
        return false;

    const auto wmState = XInternAtom (display, "WM_STATE", False);
    // Xlib reads format 32 data as an array of long, even where a long has 64 bits.
    const long state[] = { IconicState, None };
    XChangeProperty (display, idOf (window), wmState, wmState, 32, PropModeReplace,
                     reinterpret_cast<const unsigned char*> (state), 2);
    XUnmapWindow (display, idOf (window));
    XSync (display, False);

    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (isMapped (window))
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;

        juce::Thread::sleep (20);
    }

    return true;
}

bool WindowManagerView::isMapped (const juce::String& window)
{
    XWindowAttributes attributes {};
    return display != nullptr && XGetWindowAttributes (display, idOf (window), &attributes) != 0
        && attributes.map_state == IsViewable;
}

void WindowManagerView::forgetRequests()
{
    if (display == nullptr)
        return;

    // The round trip brings in events the server has already sent, so the loop drops them too.
    XSync (display, False);

    while (XPending (display) > 0)
    {
        XEvent event {};
        XNextEvent (display, &event);
    }
}

bool WindowManagerView::waitForActivationRequest (const juce::String& window, int timeoutMs)
{
    if (display == nullptr)
        return false;

    const auto activeWindow = XInternAtom (display, "_NET_ACTIVE_WINDOW", False);
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    for (;;)
    {
        // The queue is emptied before the deadline is looked at, so a timeout of 0 still finds a
        // waiting request; other events are dropped on the way.
        while (XPending (display) > 0)
        {
            XEvent event {};
            XNextEvent (display, &event);

            if (event.type == ClientMessage && event.xclient.message_type == activeWindow
                && event.xclient.window == idOf (window))
                return true;
        }

        if (juce::Time::getMillisecondCounter() > deadline)
            return false;

        juce::Thread::sleep (20);
    }
}
