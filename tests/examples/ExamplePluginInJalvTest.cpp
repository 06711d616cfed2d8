// The example plug-in's LV2 in Debian's jalv.gtk3, a real host whose GTK window holds the plug-in's
// editor, under openbox, all on an X server of the test's own with a JACK server of its own that
// needs no audio hardware: the editor's tool box belongs to jalv's window (it is transient for it),
// is titled after the plug-in, follows the window when the window manager moves it, and is
// minimised and brought back with it. Needs the plug-in that the test
// ExamplePlugin.BuildsOnTheEngineAloneAndExportsOnlyItsEntryPoints builds.

#include <gtest/gtest.h>

#include <support/DisplayWindows.h>
#include <support/PrivateXServer.h>
#include <support/TemporaryFolder.h>

#include <unistd.h>

namespace
{
    const char* const toolBoxTitle = "Vantor Example - layout editor";

    class ExamplePluginInJalv : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            for (const auto* tool : { "/usr/bin/jalv.gtk3", "/usr/bin/jackd", "/usr/bin/openbox", "/usr/bin/wmctrl",
                                      "/usr/bin/xdotool", "/usr/bin/Xvfb" })
                if (! juce::File (tool).existsAsFile())
                    GTEST_SKIP() << tool << " is missing (tools/install-deps.sh installs it)";

            ASSERT_TRUE (juce::File (EXAMPLE_PLUGIN_LV2).isDirectory()) << EXAMPLE_PLUGIN_LV2 << " was not built";
            ASSERT_TRUE (server.start());
            ASSERT_TRUE (windowManager.start ({ "openbox", "--sm-disable" }, { "DISPLAY=" + server.getDisplay() }));
            ASSERT_TRUE (jack.start ({ "jackd", "--no-realtime", "-n", jackServer, "-d", "dummy", "-r", "48000", "-p", "512" }, {}));
        }

        void TearDown() override
        {
            host.stop();
            jack.stop();
            windowManager.stop();
            server.stop();
        }

        /** Starts jalv on the plug-in once the JACK server takes clients (jalv ends at once without
            one): when the server's socket is there.
        */
        bool startHost()
        {
            const juce::File socket ("/dev/shm/jack_" + jackServer + "_" + juce::String (static_cast<int> (getuid())) + "_0");

            if (! holdsWithin ([&] { return socket.exists(); }, 30000))
                return false;

            return host.start ({ "jalv.gtk3", "-n", "vrx50-jalv-test", EXAMPLE_PLUGIN_LV2_URI },
                               { "DISPLAY=" + server.getDisplay(), "JACK_DEFAULT_SERVER=" + jackServer, "JACK_NO_START_SERVER=1",
                                 "XDG_CONFIG_HOME=" + config.getFolder().getFullPathName(),
                                 "LV2_PATH=" + juce::File (EXAMPLE_PLUGIN_LV2).getParentDirectory().getFullPathName() });
        }

        void run (const juce::StringArray& command)
        {
            EXPECT_EQ (runTool (command, { "DISPLAY=" + server.getDisplay() }), 0) << command.joinIntoString (" ");
        }

        const juce::String jackServer { "vrx50-jalv-test-" + juce::String (static_cast<int> (getpid())) };
        const TemporaryFolder config;
        PrivateXServer server;
        SpawnedProcess windowManager, jack, host;
    };
}

TEST_F (ExamplePluginInJalv, TheToolBoxBelongsToTheHostsWindowMovesAndMinimisesWithIt)
{
    ASSERT_TRUE (startHost()) << "the JACK server or jalv.gtk3 did not start";
    const DisplayWindows windows (server.getDisplay());
    ASSERT_TRUE (windows.isOpen());

    unsigned long toolBox = 0, hostWindow = 0;
    ASSERT_TRUE (holdsWithin ([&]
    {
        toolBox = windows.find (toolBoxTitle);
        hostWindow = toolBox != 0 ? windows.transientFor (toolBox) : 0;
        return hostWindow != 0 && windows.isManaged (toolBox) && windows.isViewable (toolBox);
    }, 60000)) << "no tool box titled \"" << toolBoxTitle << "\" that belongs to a window";

    // It belongs to jalv's own top-level window, which the window manager took, not to the editor's
    // window inside it.
    EXPECT_TRUE (windows.isManaged (hostWindow));
    EXPECT_TRUE (windows.isViewable (hostWindow));

    // Moved twice by the window manager (which puts its frame where wmctrl asks), the window takes
    // the docked tool box along each time.
    const auto id = "0x" + juce::String::toHexString (static_cast<juce::int64> (hostWindow));
    run ({ "wmctrl", "-i", "-r", id, "-e", "0,500,60,-1,-1" });
    juce::Point<int> hostAt;
    ASSERT_TRUE (holdsWithin ([&]
    {
        hostAt = windows.screenBounds (hostWindow).getPosition();
        return hostAt.x >= 500 && hostAt.x < 520 && hostAt.y >= 60 && hostAt.y < 100;
    })) << hostAt.toString();

    juce::Rectangle<int> first;
    EXPECT_TRUE (holdsWithin ([&]
    {
        first = windows.screenBounds (toolBox);
        return first.getX() < hostAt.x && first.getRight() >= hostAt.x && first.getY() >= hostAt.y;
    })) << "the tool box docks on the left of the editor inside the window: " << first.toString();

    run ({ "wmctrl", "-i", "-r", id, "-e", "0,560,100,-1,-1" });
    EXPECT_TRUE (holdsWithin ([&] { return windows.screenBounds (hostWindow).getPosition() == hostAt + juce::Point<int> (60, 40); }));
    EXPECT_TRUE (holdsWithin ([&] { return windows.screenBounds (toolBox) == first.translated (60, 40); }))
        << windows.screenBounds (toolBox).toString() << " after " << first.toString();

    // Minimised, the window takes the tool box with it; brought back, it brings it back.
    run ({ "xdotool", "windowminimize", id });
    EXPECT_TRUE (holdsWithin ([&] { return ! windows.isViewable (hostWindow) && ! windows.isViewable (toolBox); }))
        << "the tool box stays on the screen of a minimised window";

    run ({ "wmctrl", "-i", "-a", id });
    EXPECT_TRUE (holdsWithin ([&] { return windows.isViewable (hostWindow) && windows.isViewable (toolBox); }))
        << "the tool box stays hidden once its window is back";
    EXPECT_TRUE (holdsWithin ([&] { return windows.screenBounds (toolBox) == first.translated (60, 40); }));
}
