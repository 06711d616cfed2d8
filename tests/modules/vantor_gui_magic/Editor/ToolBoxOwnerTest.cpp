// The tool box belongs to the window it edits, as the X server shows it: its WM_TRANSIENT_FOR names
// the edited window's top-level window (for a window inside another program's window, as a
// plug-in's editor is inside its host's, the host's), its title names what it edits, it follows
// that window wherever it is moved and hides while it is hidden. The test plays the host, with a
// connection of its own to the display. Needs a display (tools/run-tests.sh starts Xvfb).

#include "../EngineFixture.h"

#include <support/DisplayWindows.h>
#include <support/TemporaryFolder.h>
#include <vantor_gui_magic/Editor/vantor_ToolBoxWindow.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <functional>
#include <vector>

using vantor::ToolBox;
using vantor::ToolBoxWindow;

namespace
{
    constexpr auto layout = R"(<magic><View id="root"><TestItem id="a"/></View></magic>)";

    /** What a host does to windows of its own. */
    class HostConnection
    {
    public:
        HostConnection() : display (XOpenDisplay (nullptr)) {}

        ~HostConnection()
        {
            for (const auto window : windows)
                XDestroyWindow (display, window);

            if (display != nullptr)
                XCloseDisplay (display);
        }

        bool isOpen() const noexcept    { return display != nullptr; }

        /** A host's top-level window, mapped. */
        Window createWindow (juce::Rectangle<int> bounds)
        {
            const auto window = XCreateSimpleWindow (display, DefaultRootWindow (display), bounds.getX(), bounds.getY(),
                                                     static_cast<unsigned int> (bounds.getWidth()),
                                                     static_cast<unsigned int> (bounds.getHeight()), 0, 0, 0);
            windows.push_back (window);
            XMapWindow (display, window);
            XSync (display, False);
            return window;
        }

        void move (Window window, juce::Point<int> topLeft)
        {
            XMoveWindow (display, window, topLeft.x, topLeft.y);
            XSync (display, False);
        }

        void setMapped (Window window, bool mapped)
        {
            if (mapped)
                XMapWindow (display, window);
            else
                XUnmapWindow (display, window);

            XSync (display, False);
        }

    private:
        Display* const display;
        std::vector<Window> windows;
    };

    Window windowOf (const juce::Component& component)
    {
        auto* peer = component.getPeer();
        return peer != nullptr ? static_cast<Window> (reinterpret_cast<juce::pointer_sized_uint> (peer->getNativeHandle())) : 0;
    }

    /** Runs the message loop until the condition holds, at most five seconds; whether it held. */
    bool dispatchUntil (const std::function<bool()>& condition)
    {
        for (int waited = 0; waited < 5000; waited += 20)
        {
            if (condition())
                return true;

            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        }

        return condition();
    }

    /** A built layout in the edited window, the editor's settings in a folder of the test's own (the
        tool box docks left), and the tool box made on demand.
    */
    class ToolBoxOwnerTest : public ::testing::Test,
                             public EngineHarness
    {
    protected:
        void SetUp() override
        {
            if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
                GTEST_SKIP() << "needs a display (tools/run-tests.sh starts Xvfb)";

            ASSERT_TRUE (host.isOpen() && windows.isOpen());
            build (layout, 500, 400);
        }

        void TearDown() override
        {
            toolBox.reset();
            builder.reset();

            // Before the host's windows go, which would take an embedded window with them.
            parent.removeFromDesktop();
        }

        /** The edited window as a top-level window of its own. */
        void showOnDesktop()
        {
            parent.setTopLeftPosition (400, 100);
            parent.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
            parent.setVisible (true);
        }

        /** The edited window inside a host's window, as a plug-in's editor is. */
        void embedIn (Window hostWindow, juce::Point<int> offset)
        {
            parent.setTopLeftPosition (offset);
            parent.addToDesktop (0, reinterpret_cast<void*> (static_cast<juce::pointer_sized_uint> (hostWindow)));
            parent.setVisible (true);
        }

        ToolBoxWindow& open()
        {
            toolBox = std::make_unique<ToolBoxWindow> (parent, *builder);
            return *toolBox;
        }

        /** Where the tool box docks beside the edited window at these screen bounds. */
        static juce::Rectangle<int> dockedBeside (juce::Rectangle<int> editedBounds)
        {
            const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (editedBounds);
            return ToolBox::dockedBounds (editedBounds, ToolBox::left, display != nullptr ? display->userArea : juce::Rectangle<int>());
        }

        const TemporaryFolder config;
        const ScopedEnvironmentVariable xdg { "XDG_CONFIG_HOME", config.getFolder().getFullPathName().toRawUTF8() };
        HostConnection host;
        const DisplayWindows windows { juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}) };
        std::unique_ptr<ToolBoxWindow> toolBox;
    };
}

TEST_F (ToolBoxOwnerTest, ItsWindowIsTransientForTheEditedWindowAndTitledAfterWhatItEdits)
{
    showOnDesktop();
    const auto edited = windowOf (parent);
    ASSERT_NE (edited, 0u);

    const struct
    {
        const char* ownerName;
        const char* windowName;
        juce::String expectedTitle;
    } cases[] =
    {
        { "",               "",             "vantor GUI magic" },
        { "",               "Gain Window",  "Gain Window - layout editor" },
        { "Vantor Example", "Gain Window",  "Vantor Example - layout editor" },
    };

    for (const auto& c : cases)
    {
        builder->setOwnerName (c.ownerName);
        parent.setName (c.windowName);
        auto& window = open();

        EXPECT_EQ (windows.transientFor (windowOf (window)), edited) << c.expectedTitle;
        EXPECT_EQ (window.getName(), c.expectedTitle);
        EXPECT_EQ (windows.nameOf (windowOf (window)), c.expectedTitle);
        toolBox.reset();
    }

    // A change of its kind (always on top) gives the tool box a new window, which belongs to the
    // edited window as well.
    auto& window = open();
    const auto first = windowOf (window);
    window.setAlwaysOnTop (true);
    ASSERT_NE (windowOf (window), first);
    EXPECT_EQ (windows.transientFor (windowOf (window)), edited);
}

TEST_F (ToolBoxOwnerTest, InsideAHostsWindowItBelongsToTheHostsWindowFollowsItsMovesAndHidesWithIt)
{
    const juce::Point<int> offset (20, 30);
    const auto hostWindow = host.createWindow ({ 300, 150, 600, 450 });
    embedIn (hostWindow, offset);
    auto& window = open();

    ASSERT_TRUE (dispatchUntil ([&] { return windows.isViewable (windowOf (window)); })) << "the tool box shows with the host's window";
    EXPECT_EQ (windows.transientFor (windowOf (window)), hostWindow) << "not the editor's own window, which the host holds";
    EXPECT_TRUE (dispatchUntil ([&] { return window.getBounds() == dockedBeside ({ 320, 180, 500, 400 }); })) << window.getBounds().toString();

    // The host's window moved (by the host or a window manager): the editor's own window did not
    // move inside it, and the pointer never entered it.
    host.move (hostWindow, { 520, 250 });
    EXPECT_TRUE (dispatchUntil ([&] { return window.getBounds() == dockedBeside ({ 540, 280, 500, 400 }); })) << window.getBounds().toString();

    // The host hides its window, and shows it again.
    host.setMapped (hostWindow, false);
    EXPECT_TRUE (dispatchUntil ([&] { return ! window.isVisible() && ! windows.isViewable (windowOf (window)); }));

    host.move (hostWindow, { 200, 120 });
    host.setMapped (hostWindow, true);
    EXPECT_TRUE (dispatchUntil ([&] { return window.isVisible() && windows.isViewable (windowOf (window)); }));
    EXPECT_TRUE (dispatchUntil ([&] { return window.getBounds() == dockedBeside ({ 220, 150, 500, 400 }); })) << window.getBounds().toString();
}

TEST_F (ToolBoxOwnerTest, ItShowsOnlyWhileTheEditedWindowShows)
{
    // Made for a window not shown yet, as a host may make its plug-in's editor before its window.
    parent.setTopLeftPosition (400, 100);
    parent.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    auto& window = open();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
    EXPECT_FALSE (window.isVisible());

    parent.setVisible (true);
    EXPECT_TRUE (dispatchUntil ([&] { return window.isVisible() && windows.isViewable (windowOf (window)); }));

    parent.setVisible (false);
    EXPECT_TRUE (dispatchUntil ([&] { return ! window.isVisible() && ! windows.isViewable (windowOf (window)); }));

    parent.setVisible (true);
    EXPECT_TRUE (dispatchUntil ([&] { return window.isVisible(); }));
}
