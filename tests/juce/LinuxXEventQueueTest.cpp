// The Linux event loop with our patch: an X event that a round trip on the message thread read into
// Xlib's queue is dispatched although no more input arrives. The loop waits for the connection to
// become readable, and the round trip has already read the event from it, so without the patch the
// event waits for the next one (a click is seen when the pointer next moves). Needs a display
// (tools/run-tests.sh starts Xvfb).

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "support/MessagePump.h"

#include <X11/Xlib.h>

namespace
{
    /** A window that counts the presses and releases it is given. */
    class ClickedComponent : public juce::Component
    {
    public:
        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colours::darkcyan);
            ++paints;
        }

        void mouseDown (const juce::MouseEvent&) override   { ++presses; }
        void mouseUp (const juce::MouseEvent&) override     { ++releases; }

        int paints = 0, presses = 0, releases = 0;
    };

    /** A button event of the left button, at a point of the window, as another client sends it. */
    XEvent buttonEvent (Display* connection, Window window, int type)
    {
        XEvent event {};
        event.xbutton.type = type;
        event.xbutton.display = connection;
        event.xbutton.window = window;
        event.xbutton.root = DefaultRootWindow (connection);
        event.xbutton.x = 20;
        event.xbutton.y = 20;
        event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
        event.xbutton.button = Button1;
        event.xbutton.same_screen = True;
        return event;
    }
}

TEST (LinuxXEventQueue, AClickARoundTripReadIntoTheQueueIsDispatchedWithoutMoreInput)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "needs a display (tools/run-tests.sh starts Xvfb)";

    ClickedComponent window;
    window.setBounds (100, 100, 200, 120);
    window.addToDesktop (0);
    window.setVisible (true);
    ASSERT_TRUE (pumpUntil ([&] { return window.paints > 0; }, 10000)) << "the window was never painted";
    pump (200);

    auto* other = XOpenDisplay (nullptr);
    ASSERT_NE (other, nullptr);
    const auto handle = (Window) (juce::pointer_sized_uint) window.getPeer()->getNativeHandle();

    for (const auto type : { ButtonPress, ButtonRelease })
    {
        auto event = buttonEvent (other, handle, type);
        XSendEvent (other, handle, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
    }

    // Once the server has handled the other client's requests, the two events precede on JUCE's
    // connection the reply to any request JUCE makes after: that round trip reads them into the queue.
    XSync (other, False);
    XCloseDisplay (other);
    juce::Desktop::getMousePosition();

    EXPECT_TRUE (pumpUntil ([&] { return window.releases > 0; }, 5000))
        << "presses " << window.presses << ", releases " << window.releases << " after 5 s";
    EXPECT_EQ (window.presses, 1);
    EXPECT_EQ (window.releases, 1);
}
