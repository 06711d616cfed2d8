// The Linux window peer with our patch: its vblank timer runs only while there are repaints to
// deliver or vblank listeners to call, whether or not the peer still keeps its paint image, and every
// repaint and every VBlankAttachment callback still arrives. Needs a display (tools/run-tests.sh
// starts Xvfb).

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "support/MessagePump.h"

#include <optional>

namespace juce
{
    // The patched peer's own hooks: whether its vblank timer is running, and whether it keeps the
    // image it paints into.
    bool juce_LinuxIsVBlankTimerRunning (ComponentPeer* peer);
    bool juce_LinuxIsPaintImageHeld (ComponentPeer* peer);
}

namespace
{
    // The peer keeps its paint image for 3 s after the last paint; its timer stops long before.
    constexpr int idleTimeoutMs = 2000;
    constexpr int imageKeptMs = 3000;

    /** Counts its paints. */
    class CountingComponent : public juce::Component
    {
    public:
        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colours::darkcyan);
            ++paints;
        }

        int paints = 0;
    };

    /** Feeds repaint requests to a component at a fixed short interval. */
    class RepaintFeeder : public juce::Timer
    {
    public:
        explicit RepaintFeeder (juce::Component& c) : component (c) { startTimer (2); }
        ~RepaintFeeder() override { stopTimer(); }

        void timerCallback() override { component.repaint(); }

    private:
        juce::Component& component;
    };

    /** A window on the desktop holding one counting component, shown and painted once. */
    class PeerFixture : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
                GTEST_SKIP() << "needs a display (tools/run-tests.sh starts Xvfb)";

            content.setBounds (100, 100, 240, 160);
            content.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
            content.setVisible (true);

            peer = content.getPeer();
            ASSERT_NE (peer, nullptr);
            ASSERT_TRUE (pumpUntil ([this] { return content.paints > 0; })) << "the window's first frame";
        }

        void TearDown() override
        {
            content.removeFromDesktop();
        }

        bool timerRunning() const
        {
            return juce::juce_LinuxIsVBlankTimerRunning (peer);
        }

        bool imageHeld() const
        {
            return juce::juce_LinuxIsPaintImageHeld (peer);
        }

        bool waitUntilIdle()
        {
            return pumpUntil ([this] { return ! timerRunning(); }, idleTimeoutMs);
        }

        CountingComponent content;
        juce::ComponentPeer* peer = nullptr;
    };
}

TEST_F (PeerFixture, RepaintsArePaintedAndTheTimerStopsWhenNothingIsPending)
{
    ASSERT_TRUE (waitUntilIdle()) << "the vblank timer stops once the first frame is out";

    for (int round = 0; round < 2; ++round)
    {
        const auto before = content.paints;
        content.repaint (10, 10, 20, 20);
        EXPECT_TRUE (timerRunning()) << "a repaint request starts the timer, round " << round;
        EXPECT_TRUE (pumpUntil ([&] { return content.paints > before; })) << "the request is painted, round " << round;
        EXPECT_TRUE (waitUntilIdle()) << "and the timer stops again, round " << round;
    }
}

TEST_F (PeerFixture, TheTimerStopsWhileThePaintImageIsStillKeptAndTheImageGoesLater)
{
    ASSERT_TRUE (waitUntilIdle());
    const auto before = content.paints;
    content.repaint();
    ASSERT_TRUE (pumpUntil ([&] { return content.paints > before; }));
    const auto painted = juce::Time::getMillisecondCounter();

    ASSERT_TRUE (waitUntilIdle());
    EXPECT_LT (juce::Time::getMillisecondCounter() - painted, (juce::uint32) imageKeptMs)
        << "the timer stopped only once the image had gone";
    EXPECT_TRUE (imageHeld()) << "the image is kept for the next paint";

    // Let go once unused for its time, without the vblank timer running again.
    EXPECT_TRUE (pumpUntil ([this] { return ! imageHeld() || timerRunning(); }, imageKeptMs + 2000));
    EXPECT_FALSE (imageHeld());
    EXPECT_FALSE (timerRunning());

    // The next repaint paints into a new image.
    const auto paintsBefore = content.paints;
    content.repaint();
    EXPECT_TRUE (pumpUntil ([&] { return content.paints > paintsBefore; }));
    EXPECT_TRUE (imageHeld());
}

TEST_F (PeerFixture, AStreamOfRepaintRequestsIsPaintedWhileItLasts)
{
    ASSERT_TRUE (waitUntilIdle());
    const auto before = content.paints;

    // Requests come faster than the display rate: each must not push the next frame further away.
    const RepaintFeeder feeder (content);
    EXPECT_TRUE (pumpUntil ([&] { return content.paints >= before + 3; }, 2000));
}

TEST_F (PeerFixture, VBlankAttachmentGetsCallbacksAndTheTimerStopsWhenItGoes)
{
    ASSERT_TRUE (waitUntilIdle());

    int callbacks = 0;
    std::optional<juce::VBlankAttachment> attachment;
    attachment.emplace (&content, [&callbacks] { ++callbacks; });

    EXPECT_TRUE (timerRunning()) << "attaching a listener starts the timer";
    EXPECT_TRUE (pumpUntil ([&] { return callbacks >= 5; }));
    EXPECT_TRUE (timerRunning()) << "the timer keeps running while the listener is attached and nothing repaints";

    attachment.reset();
    EXPECT_TRUE (waitUntilIdle());

    const auto callbacksAfterRemoval = callbacks;
    pump (100);
    EXPECT_EQ (callbacks, callbacksAfterRemoval);
}

TEST_F (PeerFixture, VBlankAttachmentMadeBeforeItsComponentIsOnTheDesktopGetsCallbacks)
{
    CountingComponent child;
    int callbacks = 0;
    const juce::VBlankAttachment attachment (&child, [&callbacks] { ++callbacks; });
    ASSERT_TRUE (waitUntilIdle());

    content.addAndMakeVisible (child);
    EXPECT_TRUE (timerRunning()) << "the attachment finds the window's peer";
    EXPECT_TRUE (pumpUntil ([&] { return callbacks >= 3; }));
}
