/*
 * Looks up and messages X windows by title. The find and askToClose functions each open a
 * short-lived connection, walk the root's viewable children and stop at the first exact match.
 * CreationWatch instead keeps one connection for its lifetime, since creation events queue up on
 * it until takeCreated collects them. Without a display the results are none, false or an empty
 * list.
 */
#include "TopLevelWindows.h"

#include <X11/Xutil.h>

namespace TopLevelWindows
{

namespace
{
    /** The window's title (JUCE and GTK name their windows in UTF-8, which XFetchName does not read). */
    std::optional<juce::String> titleOf (Display* connection, Window window)
    {
        XTextProperty name {};

        if (XGetWMName (connection, window, &name) == 0 || name.value == nullptr)
            return {};

        // The text is copied with its explicit length before XFree releases the buffer that Xlib
        // allocated.
        const auto title = juce::String::fromUTF8 (reinterpret_cast<const char*> (name.value), (int) name.nitems);
        XFree (name.value);
        return title;
    }

    /** Calls the function with the connection and each viewable child of the root until it returns true. */
    template <typename Visit>
    bool forEachViewableTopLevel (Visit&& visit)
    {
        auto* connection = XOpenDisplay (nullptr);

        if (connection == nullptr)
            return false;

        bool done = false;
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;

        if (XQueryTree (connection, DefaultRootWindow (connection), &root, &parent, &children, &count) != 0)
        {
            for (unsigned int i = 0; i < count && ! done; ++i)
            {
                XWindowAttributes attributes {};

                if (XGetWindowAttributes (connection, children[i], &attributes) != 0 && attributes.map_state == IsViewable)
                    done = visit (connection, children[i], attributes);
            }

            XFree (children);
        }

        XCloseDisplay (connection);
        return done;
    }
} // namespace TopLevelWindows

std::optional<juce::Rectangle<int>> find (const char* title)
{
    std::optional<juce::Rectangle<int>> found;

    forEachViewableTopLevel ([&] (Display* connection, Window window, const XWindowAttributes& attributes)
    {
        // A window without a title gives an empty optional, which equals no string, not even an
        // empty one. The window is a child of the root, so its x and y are screen coordinates.
        if (titleOf (connection, window) == juce::String (title))
            found = juce::Rectangle<int> (attributes.x, attributes.y, attributes.width, attributes.height);

        return found.has_value();
    });

    return found;
} // namespace TopLevelWindows

bool askToClose (const char* title)
{
    return forEachViewableTopLevel ([&] (Display* connection, Window window, const XWindowAttributes&)
    {
        if (titleOf (connection, window) != juce::String (title))
            return false;

        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom (connection, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = (long) XInternAtom (connection, "WM_DELETE_WINDOW", False);
        event.xclient.data.l[1] = CurrentTime;
        // With an empty event mask the server delivers the event to the client that created the
        // window. The true returned below means that the message was sent, not that the window has
        // closed.
        XSendEvent (connection, window, False, NoEventMask, &event);
        XSync (connection, False);
        return true;
    });
} // namespace TopLevelWindows

CreationWatch::CreationWatch() : connection (XOpenDisplay (nullptr))
{
    if (connection != nullptr)
    {
        XSelectInput (connection, DefaultRootWindow (connection), SubstructureNotifyMask);
        // XSelectInput only buffers its request; the sync has the server act on it before the
        // constructor returns, so a window created right afterwards is not missed.
        XSync (connection, False);
    }
} // namespace TopLevelWindows

CreationWatch::~CreationWatch()
{
    if (connection != nullptr)
        XCloseDisplay (connection);
} // namespace TopLevelWindows

juce::StringArray CreationWatch::takeCreated()
{
    juce::StringArray created;

    if (connection == nullptr)
        return created;

    // False keeps the events already queued. The loop below removes them as it reads, so a second
    // call reports only windows created since the first.
    XSync (connection, False);

    while (XPending (connection) > 0)
    {
        XEvent event {};
        XNextEvent (connection, &event);

        if (event.type == CreateNotify && event.xcreatewindow.parent == DefaultRootWindow (connection))
        {
            // A window gone already has no title left to read, and asking for it is an X error.
            const auto handler = XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
            const auto title = titleOf (connection, event.xcreatewindow.window);
            // The error handler is shared by the whole process; the sync brings in errors from the
            // title request before the previous handler is put back.
            XSync (connection, False);
            XSetErrorHandler (handler);
            // An untitled window with the id 0x2a00007 is listed as "window 0x2a00007".
            created.add (title.value_or ("window 0x" + juce::String::toHexString ((juce::int64) event.xcreatewindow.window)));
        }
    }

    return created;
} // namespace TopLevelWindows

} // namespace TopLevelWindows
