#include "DisplayWindows.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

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

bool DisplayWindows::isManaged (unsigned long window) const
{
    const auto wmState = XInternAtom (display, "WM_STATE", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, bytesAfter = 0;
    unsigned char* data = nullptr;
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

    for (unsigned int i = 0; i < count && found == 0; ++i)
        found = nameOf (children[i]) == name ? children[i] : findBelow (children[i], name);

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

bool holdsWithin (const std::function<bool()>& condition, int timeoutMs)
{
    for (int waited = 0; waited < timeoutMs; waited += 50)
    {
        if (condition())
            return true;

        juce::Thread::sleep (50);
    }

    return condition();
}
