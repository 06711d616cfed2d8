// JUCE declares its X11 window system and the Xlib functions it loads only for units that ask for
// them; this is the one unit of the engine that does (it is compiled without the shared
// precompiled headers, which do not).
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "vantor_OwnedWindowLink.h"

#include <optional>
#include <utility>

namespace vantor
{

int OwnedWindowLink::topLevelIndex (const std::vector<bool>& managed)
{
    const auto count = static_cast<int> (managed.size());

    for (auto i = count - 1; i >= 0; --i)
        if (managed[static_cast<size_t> (i)])
            return i;

    return count - 1;
}

//==============================================================================
/** Hands a component's moves, visibility changes and new windows to callbacks. */
class OwnedWindowLink::Watcher : public juce::ComponentMovementWatcher
{
public:
    Watcher (juce::Component& component, std::function<void()> onNewWindow, std::function<void()> onChange)
        : juce::ComponentMovementWatcher (&component),
          newWindow (std::move (onNewWindow)),
          changed (std::move (onChange))
    {
    }

    using juce::ComponentMovementWatcher::componentMovedOrResized;
    using juce::ComponentMovementWatcher::componentVisibilityChanged;

    void componentMovedOrResized (bool, bool) override   { if (changed != nullptr) changed(); }
    void componentPeerChanged() override                  { newWindow(); }
    void componentVisibilityChanged() override            { if (changed != nullptr) changed(); }

private:
    const std::function<void()> newWindow, changed;
};

//==============================================================================
#if JUCE_LINUX || JUCE_BSD

namespace
{
    juce::X11Symbols& xlib()
    {
        return *juce::X11Symbols::getInstance();
    }

    /** While it lives, the X errors of one connection are caught and dropped (a watched window may
        be destroyed at any time by its program); it waits for every request made meanwhile to be
        answered before it goes. Errors of other connections go on to the handler that was in place.
    */
    class ErrorTrap
    {
    public:
        explicit ErrorTrap (::Display* displayToTrap) : display (displayToTrap)
        {
            trapped = display;
            previous = xlib().xSetErrorHandler (dropError);
        }

        ~ErrorTrap()
        {
            xlib().xSync (display, False);
            xlib().xSetErrorHandler (previous);
            trapped = nullptr;
            previous = nullptr;
        }

    private:
        static int dropError (::Display* errorDisplay, XErrorEvent* error)
        {
            if (errorDisplay == trapped || previous == nullptr)
                return 0;

            return previous (errorDisplay, error);
        }

        static inline ::Display* trapped = nullptr;
        static inline XErrorHandler previous = nullptr;

        ::Display* const display;

        JUCE_DECLARE_NON_COPYABLE (ErrorTrap)
    };

    /** Deepest window tree walked up; real ones are a few windows deep. */
    constexpr size_t maximumDepth = 64;
}

/** The X11 side: the owned window made transient for the owner's top-level window, and the windows
    from the owner's up to the root watched on a connection of its own.
*/
class OwnedWindowLink::NativeLink
{
public:
    explicit NativeLink (std::function<void()> onOwnerWindowChange) : ownerWindowChanged (std::move (onOwnerWindowChange))
    {
        auto* juceDisplay = juce::XWindowSystem::getInstance()->getDisplay();

        if (juceDisplay == nullptr)
            return;

        display = xlib().xOpenDisplay (DisplayString (juceDisplay));

        if (display == nullptr)
            return;

        root = xlib().xDefaultRootWindow (display);
        wmState = xlib().xInternAtom (display, "WM_STATE", False);
        juce::LinuxEventLoop::registerFdCallback (xlib().xConnectionNumber (display), [this] (int) { readEvents(); });
    }

    ~NativeLink()
    {
        if (display == nullptr)
            return;

        juce::LinuxEventLoop::unregisterFdCallback (xlib().xConnectionNumber (display));
        xlib().xCloseDisplay (display);
    }

    /** Links the owned window (the native handle of its peer) to the owner's; a null one unlinks. */
    void link (void* ownedHandle, void* ownerHandle)
    {
        ownedWindow = static_cast<::Window> (reinterpret_cast<juce::pointer_sized_uint> (ownedHandle));
        ownerWindow = static_cast<::Window> (reinterpret_cast<juce::pointer_sized_uint> (ownerHandle));

        if (display == nullptr)
            return;

        {
            const ErrorTrap trap (display);
            watchPath();
        }

        readEvents();
    }

    /** False when the owner's window or one that holds it is not mapped; true while nothing is known. */
    bool isViewable() const noexcept                                { return viewable; }

    /** The owner window's position on the screen when it is not the top-level window itself. */
    std::optional<juce::Point<int>> getEmbeddedPosition() const     { return embeddedPosition; }

private:
    void readEvents()
    {
        auto pathChanged = false, stateChanged = false, anyChange = false;

        // The replies read while handling events may bring more events into Xlib's queue, which the
        // event loop would not be woken for: the queue is emptied before returning.
        for (;;)
        {
            while (xlib().xPending (display) > 0)
            {
                XEvent event;
                xlib().xNextEvent (display, &event);

                switch (event.type)
                {
                    case ReparentNotify:
                    case DestroyNotify:    pathChanged = true; break;
                    case PropertyNotify:   pathChanged = pathChanged || event.xproperty.atom == wmState; break;
                    case ConfigureNotify:
                    case GravityNotify:
                    case MapNotify:
                    case UnmapNotify:      stateChanged = true; break;
                    default:               break;
                }
            }

            if (std::exchange (pathChanged, false))
            {
                const ErrorTrap trap (display);
                watchPath();
            }
            else if (std::exchange (stateChanged, false))
            {
                const ErrorTrap trap (display);
                readState();
            }
            else
            {
                break;
            }

            anyChange = true;
        }

        if (anyChange && ownerWindowChanged != nullptr)
            ownerWindowChanged();
    }

    /** Walks up from the owner's window, makes the owned window transient for the top-level one and
        watches every window on the way. Runs inside an ErrorTrap.
    */
    void watchPath()
    {
        for (const auto window : path)
            xlib().xSelectInput (display, window, NoEventMask);

        path.clear();
        topIndex = -1;
        std::vector<bool> managed;

        for (auto window = ownerWindow; window != 0 && window != root && path.size() < maximumDepth;)
        {
            ::Window rootOfTree = 0, parent = 0;
            ::Window* children = nullptr;
            unsigned int childCount = 0;

            if (xlib().xQueryTree (display, window, &rootOfTree, &parent, &children, &childCount) == 0)
                break;

            if (children != nullptr)
                xlib().xFree (children);

            path.push_back (window);
            managed.push_back (hasProperty (window, wmState));
            window = parent;
        }

        topIndex = topLevelIndex (managed);

        if (topIndex >= 0)
        {
            auto topLevel = path[static_cast<size_t> (topIndex)];

            if (ownedWindow != 0 && ownedWindow != topLevel)
                xlib().xChangeProperty (display, ownedWindow, XA_WM_TRANSIENT_FOR, XA_WINDOW, 32, PropModeReplace,
                                        reinterpret_cast<unsigned char*> (&topLevel), 1);

            // Until a window manager takes the top-level window, the WM_STATE it then sets tells that
            // the top-level window is another one (a frame came between it and the root).
            const auto mask = StructureNotifyMask | (managed[static_cast<size_t> (topIndex)] ? 0 : PropertyChangeMask);

            for (const auto window : path)
                xlib().xSelectInput (display, window, mask);
        }

        readState();
    }

    /** Whether the owner's window shows and where it is. Runs inside an ErrorTrap. */
    void readState()
    {
        embeddedPosition.reset();

        if (path.empty())
        {
            viewable = true;
            return;
        }

        XWindowAttributes attributes {};
        viewable = xlib().xGetWindowAttributes (display, ownerWindow, &attributes) != 0 && attributes.map_state == IsViewable;

        int x = 0, y = 0;
        ::Window child = 0;

        if (topIndex > 0 && xlib().xTranslateCoordinates (display, ownerWindow, root, 0, 0, &x, &y, &child) != 0)
            embeddedPosition = juce::Point<int> (x, y);
    }

    bool hasProperty (::Window window, Atom property) const
    {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, bytesAfter = 0;
        unsigned char* data = nullptr;

        const auto read = xlib().xGetWindowProperty (display, window, property, 0, 0, False, AnyPropertyType,
                                                     &type, &format, &items, &bytesAfter, &data) == Success;

        if (data != nullptr)
            xlib().xFree (data);

        return read && type != 0;
    }

    const std::function<void()> ownerWindowChanged;
    ::Display* display = nullptr;
    ::Window root = 0, ownedWindow = 0, ownerWindow = 0;
    Atom wmState = 0;
    std::vector<::Window> path;
    int topIndex = -1;
    bool viewable = true;
    std::optional<juce::Point<int>> embeddedPosition;

    JUCE_DECLARE_NON_COPYABLE (NativeLink)
};

#else

/** Without X11 the owner's window is followed through JUCE alone. */
class OwnedWindowLink::NativeLink
{
public:
    explicit NativeLink (std::function<void()>) {}

    void link (void*, void*) {}
    bool isViewable() const noexcept                                { return true; }
    std::optional<juce::Point<int>> getEmbeddedPosition() const     { return {}; }
};

#endif

//==============================================================================
OwnedWindowLink::OwnedWindowLink (juce::Component& ownedComponent, juce::Component& ownerComponent,
                                  std::function<void()> onOwnerChange)
    : owned (&ownedComponent),
      owner (&ownerComponent),
      ownerChanged (std::move (onOwnerChange)),
      nativeLink (std::make_unique<NativeLink> ([this] { if (ownerChanged != nullptr) ownerChanged(); })),
      ownerWatcher (std::make_unique<Watcher> (ownerComponent, [this] { relink(); },
                                               [this] { if (ownerChanged != nullptr) ownerChanged(); })),
      ownedWatcher (std::make_unique<Watcher> (ownedComponent, [this] { relink(); }, nullptr))
{
    link();
}

OwnedWindowLink::~OwnedWindowLink() = default;

void OwnedWindowLink::link()
{
    auto* ownedPeer = owned != nullptr && owned->isOnDesktop() ? owned->getPeer() : nullptr;
    auto* ownerPeer = owner != nullptr ? owner->getPeer() : nullptr;

    if (ownedPeer != nullptr && ownerPeer != nullptr)
        nativeLink->link (ownedPeer->getNativeHandle(), ownerPeer->getNativeHandle());
    else
        nativeLink->link (nullptr, nullptr);
}

void OwnedWindowLink::relink()
{
    link();

    if (ownerChanged != nullptr)
        ownerChanged();
}

bool OwnedWindowLink::isOwnerShowing() const
{
    return owner != nullptr && owner->isShowing() && nativeLink->isViewable();
}

juce::Rectangle<int> OwnedWindowLink::getOwnerScreenBounds() const
{
    if (owner == nullptr)
        return {};

    auto bounds = owner->getScreenBounds();

    if (const auto windowPosition = nativeLink->getEmbeddedPosition())
    {
        const auto* topLevel = owner->getTopLevelComponent();
        bounds.setPosition (juce::Desktop::getInstance().getDisplays().physicalToLogical (*windowPosition)
                            + topLevel->getLocalPoint (owner.getComponent(), juce::Point<int>()));
    }

    return bounds;
}

} // namespace vantor
