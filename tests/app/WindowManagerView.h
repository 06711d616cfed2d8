#pragma once

#include <juce_core/juce_core.h>

/** What a window manager sees of the display's top-level windows, through the test's own connection
    to $DISPLAY, and the one thing it does to them here: minimising. The program's requests to the
    window manager (client messages sent to the root window) are collected from construction on.
    Windows are X ids as xdotool prints them.
*/
class WindowManagerView
{
public:
    WindowManagerView();
    ~WindowManagerView();

    /** True when the display could be opened. */
    bool isOpen() const noexcept   { return display != nullptr; }

    /** Minimises the window as a window manager does on Linux: WM_STATE becomes IconicState and the
        window is unmapped. Waits up to timeoutMs until it is unmapped; returns whether it was.
    */
    bool minimise (const juce::String& window, int timeoutMs = 5000);

    /** True while the window is mapped and viewable. */
    bool isMapped (const juce::String& window);

    /** Forgets the requests collected so far (the program asks for its window's activation when it
        first shows it, for one).
    */
    void forgetRequests();

    /** True once a request to activate the window (EWMH _NET_ACTIVE_WINDOW, which raises it and
        gives it the focus) has reached the root window, waiting up to timeoutMs for it.
    */
    bool waitForActivationRequest (const juce::String& window, int timeoutMs);

private:
    struct _XDisplay* display = nullptr;

    JUCE_DECLARE_NON_COPYABLE (WindowManagerView)
};
