// The editor's own modal windows: deleted when dismissed, with their result, and deleted with their
// owner when still open, at once and without a result. Needs a display (tools/run-tests.sh starts Xvfb).

#include <gtest/gtest.h>

#include <support/MessagePump.h>
#include <vantor_gui_magic/Editor/vantor_OwnedModalWindows.h>

using vantor::OwnedModalWindows;

namespace
{
    // Holds no windows of its own. Each test makes its own OwnedModalWindows and compares Desktop
    // and ModalComponentManager counts, which are process-wide, so a window left behind by one
    // test would show up in the counts of the next.
    class OwnedModalWindowsTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
                GTEST_SKIP() << "needs a display (tools/run-tests.sh starts Xvfb)";
        }

        static juce::MessageBoxOptions twoButtons()
        {
            return juce::MessageBoxOptions().withTitle ("Question").withMessage ("Go on?").withButton ("Yes").withButton ("No");
        }

        static int desktopWindows()     { return juce::Desktop::getInstance().getNumComponents(); }
        static int modalWindows()       { return juce::ModalComponentManager::getInstance()->getNumModalComponents(); }
    };
}

TEST_F (OwnedModalWindowsTest, ADismissedWindowGivesItsResultAndIsDeleted)
{
    OwnedModalWindows windows;
    // A baseline rather than an assumed zero, because other components may already be on the
    // desktop. The later checks are relative to it.
    const auto before = desktopWindows();
    juce::Array<int> results;

    windows.showAlert (twoButtons(), [&results] (int result) { results.add (result); });
    windows.showCallOut (std::make_unique<juce::Label> ("content", "content"), { 200, 200, 20, 20 });
    ASSERT_EQ (windows.getNumOpen(), 2);
    EXPECT_EQ (desktopWindows(), before + 2);
    EXPECT_EQ (modalWindows(), 2);

    auto* alert = dynamic_cast<juce::AlertWindow*> (windows.getWindow (0));
    ASSERT_NE (alert, nullptr);
    EXPECT_TRUE (alert->isOnDesktop());
    EXPECT_EQ (alert->getNumButtons(), 2);

    // SafePointer turns null when its component is deleted, so the wait below can watch for the
    // deletion without touching the raw pointer, which dangles from then on.
    const juce::Component::SafePointer<juce::Component> alertWindow (alert);
    alert->exitModalState (1);
    EXPECT_TRUE (pumpUntil ([&] { return alertWindow == nullptr; }));
    // Exactly one entry with the value passed to exitModalState(), so a callback that ran twice or
    // with another result would fail here.
    EXPECT_EQ (results, juce::Array<int> { 1 });
    EXPECT_EQ (windows.getNumOpen(), 1);

    // A call-out dismisses itself asynchronously, as on a click outside it.
    auto* callOut = dynamic_cast<juce::CallOutBox*> (windows.getWindow (0));
    ASSERT_NE (callOut, nullptr);
    callOut->dismiss();
    EXPECT_TRUE (pumpUntil ([&] { return windows.getNumOpen() == 0; }));
    EXPECT_EQ (desktopWindows(), before);
    EXPECT_EQ (modalWindows(), 0);
}

TEST_F (OwnedModalWindowsTest, WindowsStillOpenGoAtOnceWithTheirOwnerAndGiveNoResult)
{
    const auto before = desktopWindows();
    int results = 0;

    for (const bool closedByOwnerGoing : { true, false })
    {
        SCOPED_TRACE (closedByOwnerGoing ? "owner deleted" : "closeAll");
        auto windows = std::make_unique<OwnedModalWindows>();
        windows->showAlert (twoButtons(), [&results] (int) { ++results; });
        windows->showAlert (twoButtons(), [&results] (int) { ++results; });
        windows->showCallOut (std::make_unique<juce::Label> ("content", "content"), { 200, 200, 20, 20 });
        // Window 2 is the call-out, shown third, and its first child is the label handed over.
        // Watching the label shows that the content is deleted along with its call-out.
        const juce::Component::SafePointer<juce::Component> content (windows->getWindow (2)->getChildComponent (0));
        ASSERT_NE (content, nullptr);
        EXPECT_EQ (desktopWindows(), before + 3);

        if (closedByOwnerGoing)
            windows.reset();
        else
            windows->closeAll();

        // No message loop has run since the owner went or closeAll() was called, so these checks
        // pass only if the windows were deleted synchronously.
        EXPECT_EQ (desktopWindows(), before);
        EXPECT_EQ (modalWindows(), 0);
        EXPECT_EQ (content, nullptr);

        // Gives a late callback time to arrive before the count is read. The counter is shared by
        // both passes, so it must still be zero after the second.
        pump (50);
        EXPECT_EQ (results, 0);

        if (windows != nullptr)
            EXPECT_EQ (windows->getNumOpen(), 0);
    }
}

TEST_F (OwnedModalWindowsTest, AnAlertStaysOnTopOnlyWhenAnotherWindowDoes)
{
    for (const bool anotherOnTop : { false, true })
    {
        SCOPED_TRACE (anotherOnTop ? "a window on top" : "none on top");
        // Declared before the owner below, so it is destroyed after it and is still on the desktop
        // while the alert is shown and checked.
        juce::Component other;
        other.setBounds (50, 50, 100, 80);
        other.addToDesktop (0);
        other.setAlwaysOnTop (anotherOnTop);
        other.setVisible (true);

        OwnedModalWindows windows;
        windows.showAlert (twoButtons());
        ASSERT_EQ (windows.getNumOpen(), 1);
        EXPECT_EQ (windows.getWindow (0)->isAlwaysOnTop(), anotherOnTop);
    }
}
