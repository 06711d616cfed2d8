// The Linux window peer with our patch: a frame it has painted reaches the X server at once, also
// when the message thread blocks right after the paint and makes no further X request. Needs a
// display (tools/run-tests.sh starts Xvfb).

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "support/MessagePump.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>

namespace
{
    const juce::Colour firstColour (0xff102030), secondColour (0xffc08040);

    /** Fills itself with its colour; once armed, the message after its next paint blocks the
        message thread and watches the window from a connection of its own.
    */
    class BlockingAfterPaint : public juce::Component
    {
    public:
        void paint (juce::Graphics& g) override
        {
            g.fillAll (colour);
            ++paints;

            if (std::exchange (armed, false))
                juce::MessageManager::callAsync ([this] { shownWhileBlocked = watchWhileBlocked(); });
        }

        /** Reads the window's centre pixel through a second X connection until it shows the
            component's colour or the time is up, without returning to the message loop.
        */
        bool watchWhileBlocked() const
        {
            auto* display = XOpenDisplay (nullptr);

            if (display == nullptr)
                return false;

            const auto window = (Window) (juce::pointer_sized_uint) getPeer()->getNativeHandle();
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (2000);
            bool shown = false;

            while (! shown && std::chrono::steady_clock::now() < deadline)
            {
                if (auto* image = XGetImage (display, window, getWidth() / 2, getHeight() / 2, 1, 1, AllPlanes, ZPixmap))
                {
                    const auto pixel = XGetPixel (image, 0, 0);
                    shown = (pixel & 0xffffff) == (colour.getARGB() & 0xffffff);
                    XDestroyImage (image);
                }

                if (! shown)
                    std::this_thread::sleep_for (std::chrono::milliseconds (10));
            }

            XCloseDisplay (display);
            return shown;
        }

        juce::Colour colour = firstColour;
        bool armed = false, shownWhileBlocked = false;
        int paints = 0;
    };
}

TEST (LinuxPeerFrameFlush, APaintedFrameReachesTheServerWhileTheMessageThreadBlocks)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "needs a display (tools/run-tests.sh starts Xvfb)";

    BlockingAfterPaint content;
    content.setOpaque (true);
    content.setBounds (120, 120, 200, 120);
    content.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    content.setVisible (true);
    ASSERT_TRUE (pumpUntil ([&] { return content.paints > 0; })) << "the window's first frame";
    pump (200);

    content.colour = secondColour;
    content.armed = true;
    content.repaint();
    ASSERT_TRUE (pumpUntil ([&] { return ! content.armed && content.paints > 1; }));
    pump (50);

    EXPECT_TRUE (content.shownWhileBlocked);
    content.removeFromDesktop();
}
