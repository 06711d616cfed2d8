/*
 * Answers questions about X windows over a connection opened in the constructor and closed in the
 * destructor. Searches by name come in two kinds: one descends the whole tree from the root
 * window, the other looks at viewable children of the root and also serves the close request.
 * Window creation is reported through events, which have to be requested once before they can be
 * collected.
 */
#include "DisplayWindows.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

// When the connection fails, display stays null and the destructor skips closing it. The other
// methods here pass it to Xlib unchecked, so callers test isOpen() first.
DisplayWindows::DisplayWindows (const juce::String& displayName) : display (XOpenDisplay (displayName.toRawUTF8())) {}

DisplayWindows::~DisplayWindows()
{
    if (display != nullptr)
        XCloseDisplay (display);
}

unsigned long DisplayWindows::find (const juce::String& name) const
{
    return findBelow (DefaultRootWindow (display), name);
}

std::optional<juce::Rectangle<int>> DisplayWindows::findTopLevel (const juce::String& name) const
{
    XWindowAttributes attributes {};
    const auto window = viewableTopLevel (name);

    if (window == 0 || XGetWindowAttributes (display, window, &attributes) == 0)
        return {};

    // The position is relative to the parent, which is the root here, so it is already a screen
    // position.
    return juce::Rectangle<int> (attributes.x, attributes.y, attributes.width, attributes.height);
}

bool DisplayWindows::isManaged (unsigned long window) const
{
    const auto wmState = XInternAtom (display, "WM_STATE", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, bytesAfter = 0;
    unsigned char* data = nullptr;
    // Asks for zero bytes of any type, because the type alone tells whether the property exists: a
    // missing one also returns Success, but with type 0. Xlib may still allocate a buffer, hence
    // the XFree below.
    const auto read = XGetWindowProperty (display, window, wmState, 0, 0, False, AnyPropertyType, &type, &format,
                                          &items, &bytesAfter, &data);

    if (data != nullptr)
        XFree (data);

    return read == Success && type != 0;
}

unsigned long DisplayWindows::transientFor (unsigned long window) const
{
    Window owner = 0;
    return XGetTransientForHint (display, window, &owner) != 0 ? owner : 0;
}

bool DisplayWindows::isViewable (unsigned long window) const
{
    XWindowAttributes attributes {};
    return XGetWindowAttributes (display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

juce::Rectangle<int> DisplayWindows::screenBounds (unsigned long window) const
{
    XWindowAttributes attributes {};
    int x = 0, y = 0;
    Window child = 0;

    // The attributes give a position relative to the parent, perhaps a window manager's frame, so
    // the origin is translated to the root: without borders, a window at (4, 24) in a frame at
    // (100, 100) is at (104, 124).
    if (XGetWindowAttributes (display, window, &attributes) == 0
        || XTranslateCoordinates (display, window, DefaultRootWindow (display), 0, 0, &x, &y, &child) == 0)
        return {};

    return { x, y, attributes.width, attributes.height };
}

unsigned long DisplayWindows::findBelow (unsigned long parent, const juce::String& name) const
{
    Window rootOfTree = 0, parentOfParent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = 0;

    if (XQueryTree (display, parent, &rootOfTree, &parentOfParent, &children, &count) == 0)
        return 0;

    // Depth first: a child's own subtree is searched before its next sibling, and the first match
    // ends the loop at each level.
    for (unsigned int i = 0; i < count && found == 0; ++i)
        found = nameOf (children[i]) == name ? children[i] : findBelow (children[i], name);

    if (children != nullptr)
        XFree (children);

    return found;
}

unsigned long DisplayWindows::viewableTopLevel (const juce::String& name) const
{
    Window rootOfTree = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = 0;

    if (XQueryTree (display, DefaultRootWindow (display), &rootOfTree, &parent, &children, &count) == 0)
        return 0;

    for (unsigned int i = 0; i < count && found == 0; ++i)
        if (isViewable (children[i]) && nameOf (children[i]) == name)
            found = children[i];

    if (children != nullptr)
        XFree (children);

    return found;
}

juce::String DisplayWindows::nameOf (unsigned long window) const
{
    XTextProperty property {};

    if (XGetWMName (display, window, &property) == 0 || property.value == nullptr)
        return {};

    const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (property.value), static_cast<int> (property.nitems));
    XFree (property.value);
    return text;
}

bool DisplayWindows::askToClose (const juce::String& name) const
{
    const auto window = viewableTopLevel (name);

    if (window == 0)
        return false;

    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom (display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long> (XInternAtom (display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window. The sync waits until the server has handled the request, not until the program has
    // reacted, so true means asked, not closed.
    XSendEvent (display, window, False, NoEventMask, &event);
    XSync (display, False);
    return true;
}

void DisplayWindows::watchCreatedWindows()
{
    XSelectInput (display, DefaultRootWindow (display), SubstructureNotifyMask);
    // Makes sure the server has the selection before this returns, so a window created right
    // afterwards is noticed.
    XSync (display, False);
}

juce::StringArray DisplayWindows::takeCreated()
{
    juce::StringArray created;
    // Fetches events still on their way, so that XPending counts them too.
    XSync (display, False);

    while (XPending (display) > 0)
    {
        XEvent event {};
        XNextEvent (display, &event);

        if (event.type == CreateNotify && event.xcreatewindow.parent == DefaultRootWindow (display))
        {
            // A window gone already has no name left to read, and asking for it is an X error.
            const auto handler = XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
            const auto name = nameOf (event.xcreatewindow.window);
            // X errors arrive late, so the sync draws them out while the ignoring handler is still
            // installed. That handler holds for the whole process and must be put back.
            XSync (display, False);
            XSetErrorHandler (handler);
            const auto& made = event.xcreatewindow;
            // Gives for example "Menu (92 x 90, override-redirect)"; the size is the one at
            // creation, not the current one.
            created.add ((name.isNotEmpty() ? name : "window 0x" + juce::String::toHexString (static_cast<juce::int64> (made.window)))
                         + " (" + juce::String (made.width) + " x " + juce::String (made.height)
                         + (made.override_redirect ? ", override-redirect)" : ")"));
        }
    }

    return created;
}
