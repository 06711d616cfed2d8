// JUCE's global mouse watch as we patch it (see patches/): the desktop asks for the pointer when
// the watch starts, not each time a listener joins or leaves. Asking again on a join also forgot a
// move made since the watch last looked, so the listeners already watching never heard of it. The
// test moves the pointer over a JUCE window that another client's window covers, so that JUCE gets
// no pointer event and only the watch sees the move. It moves the display's pointer, so it runs
// alone. Needs a display (tools/run-tests.sh starts Xvfb).

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "support/MessagePump.h"

#include <X11/Xlib.h>

namespace
{
    class FilledComponent : public juce::Component
    {
    public:
        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colours::darkcyan);
            ++paints;
        }

        int paints = 0;
    };

    /** A global mouse listener that counts the moves it is told of. */
    struct MoveCounter : public juce::MouseListener
    {
        void mouseMove (const juce::MouseEvent&) override    { ++moves; }

        int moves = 0;
    };

    /** Another client's window over a part of the screen, above every window there, for as long as
        it exists. */
    class CoveringWindow
    {
    public:
        explicit CoveringWindow (juce::Rectangle<int> area)
            : connection (XOpenDisplay (nullptr))
        {
            if (connection == nullptr)
                return;

            XSetWindowAttributes attributes {};
            attributes.override_redirect = True;
            window = XCreateWindow (connection, DefaultRootWindow (connection), area.getX(), area.getY(),
                                    (unsigned int) area.getWidth(), (unsigned int) area.getHeight(), 0,
                                    CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
            XMapRaised (connection, window);
            XSync (connection, False);
        }

        ~CoveringWindow()
        {
            if (connection == nullptr)
                return;

            XDestroyWindow (connection, window);
            XCloseDisplay (connection);
        }

        bool isShown() const    { return connection != nullptr; }

    private:
        Display* connection;
        Window window = 0;

        JUCE_DECLARE_NON_COPYABLE (CoveringWindow)
    };

    /** Moves the display's pointer to a point of the screen, as another client does. */
    void movePointer (int x, int y)
    {
        auto* other = XOpenDisplay (nullptr);
        ASSERT_NE (other, nullptr);
        XWarpPointer (other, None, DefaultRootWindow (other), 0, 0, 0, 0, x, y);
        XSync (other, False);
        XCloseDisplay (other);
    }
}

TEST (DesktopMouseWatch, AMoveMadeWhileAListenerJoinsReachesTheListenersAlreadyWatching)
{
    auto& desktop = juce::Desktop::getInstance();

    if (desktop.getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "needs a display (tools/run-tests.sh starts Xvfb)";

    FilledComponent window;
    window.setBounds (100, 100, 200, 120);
    window.addToDesktop (0);
    window.setVisible (true);
    ASSERT_TRUE (pumpUntil ([&] { return window.paints > 0; }, 10000)) << "the window was never painted";

    const CoveringWindow cover (window.getScreenBounds());
    ASSERT_TRUE (cover.isShown());

    movePointer (20, 20);
    MoveCounter watching;
    desktop.addGlobalMouseListener (&watching);
    pump (300);

    const auto movesBefore = watching.moves;

    // Into the window, and before the watch looks again a viewport is made and freed: its listener
    // joins and leaves.
    movePointer (150, 150);
    MoveCounter joining;
    desktop.addGlobalMouseListener (&joining);
    desktop.removeGlobalMouseListener (&joining);

    EXPECT_TRUE (pumpUntil ([&] { return watching.moves > movesBefore; }, 2000))
        << "the move into the window was never reported to the listener watching";

    desktop.removeGlobalMouseListener (&watching);
}
