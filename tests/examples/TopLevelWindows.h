#pragma once

#include <juce_graphics/juce_graphics.h>

#include <X11/Xlib.h>

#include <optional>

/** The X server's top-level windows, as a test sees them from a connection of its own: found by
    their titles, asked to close as a window manager asks, and watched for new ones.
*/
namespace TopLevelWindows
{
    /** The screen area of the viewable top-level window of that title, or none. */
    std::optional<juce::Rectangle<int>> find (const char* title);

    /** Sends the viewable top-level window of that title the WM_DELETE_WINDOW message that a window
        manager sends when the user clicks its close button; false when there is no such window.
    */
    bool askToClose (const char* title);

    /** Notes every top-level window created from its construction on. */
    class CreationWatch
    {
    public:
        CreationWatch();
        ~CreationWatch();

        /** The windows created so far, each with its title when it still has one, else its id. */
        juce::StringArray takeCreated();

    private:
        Display* connection;

        JUCE_DECLARE_NON_COPYABLE (CreationWatch)
    };
}
