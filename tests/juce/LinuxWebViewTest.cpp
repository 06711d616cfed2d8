// JUCE's Linux web view as we patch it (see patches/): once its WebKit child is gone (it could not
// start, or it ended since), commands sent to the view reach no closed pipe and so raise no SIGPIPE
// that would end this process, and the view can still be deleted. Needs a display (tools/run-tests.sh
// starts Xvfb).

#include <gtest/gtest.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include "support/ChildProcesses.h"
#include "support/MessagePump.h"
#include "support/TemporaryFolder.h"

#include <csignal>

namespace
{
    bool hasDisplay()
    {
        return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
    }

    /** Every command of the view's public interface, sent to a child that is gone. */
    void sendEveryCommand (juce::WebBrowserComponent& view)
    {
        for (int i = 0; i < 3; ++i)
            view.goToURL ("about:blank");

        view.refresh();
        view.stop();
        view.goBack();
        view.goForward();
        pump (50);
    }
}

TEST (LinuxWebView, AChildThatCouldNotStartGetsNoCommands)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display";

    const auto childrenBefore = findChildProcesses();

    {
        // JUCE's own connection is open already; the child finds no display for GTK and ends at once.
        const ScopedEnvironmentVariable noDisplayForTheChild ("DISPLAY", nullptr);
        const ScopedEnvironmentVariable noWayland ("WAYLAND_DISPLAY", nullptr);

        juce::WebBrowserComponent view;
        sendEveryCommand (view);
    }

    EXPECT_EQ (findChildProcesses(), childrenBefore) << "the child is reaped";
}

TEST (LinuxWebView, AChildThatEndedGetsNoCommandsAndTheViewStillGoes)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display";

    const auto childrenBefore = findChildProcesses();
    auto view = std::make_unique<juce::WebBrowserComponent>();

    auto children = findChildProcesses();
    children.removeValuesIn (childrenBefore);
    ASSERT_EQ (children.size(), 1) << "the view's WebKit child";
    const auto child = children.getFirst();

    // WebKit's own processes, started by the child, hold copies of its pipes: the child and all of
    // them end, as in a crash, and once each is gone or a zombie nobody reads the view's commands.
    juce::Array<int> family { child };

    for (int i = 0; i < family.size(); ++i)
        family.addArray (findChildProcesses (family[i]));

    for (const auto pid : family)
        kill (pid, SIGKILL);

    ASSERT_TRUE (pumpUntil ([&family]
    {
        for (const auto pid : family)
            if (const auto state = processState (pid); state != 0 && state != 'Z')
                return false;

        return true;
    }, 10000));

    sendEveryCommand (*view);
    view.reset();

    EXPECT_EQ (findChildProcesses(), childrenBefore) << "the child is reaped";
}
