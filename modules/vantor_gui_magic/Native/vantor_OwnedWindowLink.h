#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace vantor
{

/** Makes a desktop window of ours (the owned window, the layout editor's tool box) belong to the
    window that shows another component (its owner), and tells when the owner's window moves,
    resizes, shows or hides, so that the owned window can follow it.

    On X11 the owned window's WM_TRANSIENT_FOR names the owner's top-level window, so window
    managers minimise, hide and raise the two together. For a component embedded in another
    program's window (a plug-in's editor in its host's) that is the host's window, found by walking
    up the window tree. The link watches every window from the owner's up to the screen's root
    through a display connection of its own, whose events JUCE's event loop hands it as they come:
    nothing is polled, and X errors about windows that went away are caught rather than reported
    to the host. Elsewhere it follows the owner through JUCE alone.

    It keeps up with new windows of either component (a window is made anew when it changes its
    kind) by itself. Message thread only.
*/
class OwnedWindowLink
{
public:
    /** Links the owned component's window to the owner's, as soon as both are on the desktop, and
        calls ownerChanged after the owner moved, resized, showed or hid.
    */
    OwnedWindowLink (juce::Component& owned, juce::Component& owner, std::function<void()> ownerChanged);

    ~OwnedWindowLink();

    /** True while the owner is showing: it is visible, not minimised, and its window and every
        window that holds it are on the screen. False once the owner is gone.
    */
    bool isOwnerShowing() const;

    /** The owner's bounds on the screen. For a window inside another program's window the position
        is the one the window system last reported: JUCE learns such a window's screen position
        only when the pointer enters it. Empty once the owner is gone.
    */
    juce::Rectangle<int> getOwnerScreenBounds() const;

    /** Which window is the owner's top-level one, given whether each window on the way from the
        owner's own window (first) up to the one just below the root (last) is managed by a window
        manager (has WM_STATE): the highest managed one, or the last when none is (no window
        manager runs, or it has not taken the window yet). -1 for no windows.
    */
    static int topLevelIndex (const std::vector<bool>& managed);

private:
    class Watcher;
    class NativeLink;

    void link();
    void relink();

    juce::Component::SafePointer<juce::Component> owned, owner;
    std::function<void()> ownerChanged;
    std::unique_ptr<NativeLink> nativeLink;
    std::unique_ptr<Watcher> ownerWatcher, ownedWatcher;

    JUCE_DECLARE_NON_COPYABLE (OwnedWindowLink)
};

} // namespace vantor
