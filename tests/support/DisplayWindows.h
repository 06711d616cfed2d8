#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** The windows of a display as a window manager and other programs see them, through a connection
    of the test's own. Windows are X ids.
*/
class DisplayWindows
{
public:
    explicit DisplayWindows (const juce::String& displayName);
    ~DisplayWindows();

    bool isOpen() const noexcept    { return display != nullptr; }

    /** The window named so (JUCE names its windows in UTF-8) anywhere in the tree, a window
        manager's frames included, or 0.
    */
    unsigned long find (const juce::String& name) const;

    /** True once a window manager took the window (it set WM_STATE). */
    bool isManaged (unsigned long window) const;

    /** The window's WM_TRANSIENT_FOR, or 0. */
    unsigned long transientFor (unsigned long window) const;

    bool isViewable (unsigned long window) const;

    /** The window's bounds on the screen, or empty. */
    juce::Rectangle<int> screenBounds (unsigned long window) const;

    /** The window's WM_NAME (JUCE writes it in UTF-8), or empty. */
    juce::String nameOf (unsigned long window) const;

private:
    unsigned long findBelow (unsigned long parent, const juce::String& name) const;

    struct _XDisplay* const display;

    JUCE_DECLARE_NON_COPYABLE (DisplayWindows)
};

/** Whether the condition holds within the time, looked at every 50 ms (for what other processes do). */
bool holdsWithin (const std::function<bool()>& condition, int timeoutMs = 10000);
