#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

/** The windows of a display as a window manager and other programs see them, through a connection
    of the test's own: found by their names (titles), read, asked to close as a window manager asks,
    and watched for new ones. Windows are X ids.
*/
class DisplayWindows
{
public:
    /** Connects to the display of that name (":N"); isOpen() tells whether it could. */
    explicit DisplayWindows (const juce::String& displayName);
    ~DisplayWindows();

    bool isOpen() const noexcept    { return display != nullptr; }

    /** The window named so (JUCE names its windows in UTF-8) anywhere in the tree, a window
        manager's frames included, or 0.
    */
    unsigned long find (const juce::String& name) const;

    /** The screen area of the viewable top-level window (a child of the root) named so, or none. */
    std::optional<juce::Rectangle<int>> findTopLevel (const juce::String& name) const;

    /** True once a window manager took the window (it set WM_STATE). */
    bool isManaged (unsigned long window) const;

    /** The window's WM_TRANSIENT_FOR, or 0. */
    unsigned long transientFor (unsigned long window) const;

    /** Whether the window and all its ancestors are mapped. */
    bool isViewable (unsigned long window) const;

    /** The window's bounds on the screen, or empty. */
    juce::Rectangle<int> screenBounds (unsigned long window) const;

    /** The window's WM_NAME (JUCE and GTK write it in UTF-8, which XFetchName does not read), or empty. */
    juce::String nameOf (unsigned long window) const;

    /** Sends the viewable top-level window named so the WM_DELETE_WINDOW message that a window
        manager sends when the user clicks its close button; false when there is no such window.
    */
    bool askToClose (const juce::String& name) const;

    /** From now on notes every top-level window created (see takeCreated). */
    void watchCreatedWindows();

    /** The top-level windows created since watchCreatedWindows() or the last call, each by its name
        when it still has one, else by its id, with its size and whether it is override-redirect.
    */
    juce::StringArray takeCreated();

private:
    unsigned long findBelow (unsigned long parent, const juce::String& name) const;
    unsigned long viewableTopLevel (const juce::String& name) const;

    struct _XDisplay* const display;

    JUCE_DECLARE_NON_COPYABLE (DisplayWindows)
};
