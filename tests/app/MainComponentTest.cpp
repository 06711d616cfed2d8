#include "InProcessProgram.h"

#include "DeviceProtocol.h"
#include "support/RepaintCounter.h"

#include <algorithm>
#include <limits>

using namespace DeviceProtocol;

// The control panel against the simulated VRX50, which starts with noise cancelling on, gain 50,
// firmware 1.0.6 and model word 0x3130.

namespace
{
    bool isQuery (const WireReport& r, uint16_t command, int16_t value)
    {
        return r.type == kReportQuery && r.command == command && r.value == value;
    }

    /** The queries of one connect sequence, starting at index first of reports. */
    void expectConnectQueries (const std::vector<WireReport>& reports, size_t first)
    {
        const std::pair<uint16_t, int16_t> expected[] = {
            { kCmdFirmwareVersion, 3 }, { kCmdNoiseCancel, 2 }, { kCmdFirmwareVersion, 3 }, { kCmdNoiseCancel, 2 },
            { kCmdFirmwareVersion, 3 }, { kCmdNoiseCancel, 2 }, { kCmdModelInfo, 3 }
        };

        ASSERT_GE (reports.size(), first + std::size (expected));

        for (size_t i = 0; i < std::size (expected); ++i)
        {
            EXPECT_TRUE (isQuery (reports[first + i], expected[i].first, expected[i].second)) << "query " << i;

            // Each query is followed by the link's 60 ms and the sequence's 100 ms.
            if (i > 0)
            {
                EXPECT_GE (millisecondsBetween (reports[first + i - 1], reports[first + i]), 159.0) << "query " << i;
            }
        }
    }

    struct ControlPanel : public InProcessProgram
    {
        /** Lets the write-back of the device's gain after the link-up pass and forgets all writes. */
        void settle()
        {
            pump (300);
            simulated_vrx50::clearWrittenReports();
        }

        std::vector<int> gainWrites()   { return valuesWritten (kCmdGain); }
    };
}

TEST_F (ControlPanel, RightAfterConstructionShowsOffWithItsImagesButNoTexts)
{
    simulated_vrx50::reset();
    MainComponent panel;

    auto* offButton = dynamic_cast<juce::ImageButton*> (panel.findChildWithID ("offButton"));
    ASSERT_NE (offButton, nullptr);
    EXPECT_TRUE (offButton->isVisible());
    EXPECT_TRUE (offButton->getNormalImage().isValid());
    EXPECT_TRUE (dynamic_cast<juce::ImageButton*> (panel.findChildWithID ("offSwitch"))->getNormalImage().isValid());
    EXPECT_TRUE (dynamic_cast<juce::ImageButton*> (panel.findChildWithID ("minusButton"))->getNormalImage().isValid());
    EXPECT_FALSE (panel.findChildWithID ("onButton")->isVisible());
    EXPECT_TRUE (dynamic_cast<juce::Label*> (panel.findChildWithID ("offLabel"))->getText().isEmpty());
    EXPECT_EQ (panel.getGain(), 1);
    EXPECT_EQ (dynamic_cast<juce::Label*> (panel.findChildWithID ("gainLabel"))->getText(), "1");

    EXPECT_EQ (panel.getWidth(), 573);
    EXPECT_EQ (panel.getHeight(), 398);
    EXPECT_EQ (panel.findChildWithID ("gainLabel")->getBounds(), juce::Rectangle<int> (220, 207, 133, 78));
    EXPECT_EQ (panel.findChildWithID ("minusButton")->getY(), 244);
    EXPECT_EQ (panel.findChildWithID ("plusButton")->getY(), 244);
    ASSERT_NE (panel.findGainSlider(), nullptr);
    EXPECT_EQ (panel.findGainSlider()->getMinimum(), 1.0);
    EXPECT_EQ (panel.findGainSlider()->getMaximum(), 100.0);
}

TEST_F (ControlPanel, LinkUpQueriesTheDeviceThenArmsTheHeartbeatAndTakesItsState)
{
    startLinked();
    pump (1600);

    const auto reports = wireReports();
    expectConnectQueries (reports, 0);

    // The device's gain 50 moved the slider away from 1, so it is written back once.
    EXPECT_EQ (gainWrites(), std::vector<int> { 50 });

    const auto heartbeats = wireReportsOf (kCmdHeartbeat);
    ASSERT_GE (heartbeats.size(), 2u);
    EXPECT_EQ (heartbeats[0].type, kReportSet);
    EXPECT_EQ (heartbeats[0].value, 700);
    EXPECT_GE (millisecondsBetween (heartbeats[0], heartbeats[1]), 650.0);
    EXPECT_GE (millisecondsBetween (reports[6], heartbeats[0]), 100.0);

    EXPECT_TRUE (panel().isHeartbeatActive());
    EXPECT_TRUE (panel().isNoiseCancelOn());
    EXPECT_TRUE (panel().isUpdateCheckPending());
    EXPECT_FALSE (panel().getClosePageOnUnlink());
    EXPECT_EQ (panel().getGain(), 50);
    EXPECT_EQ (slider().getValue(), 50.0);
    EXPECT_TRUE (slider().isEnabled());
    EXPECT_EQ (label ("gainLabel").getText(), "50");
    EXPECT_TRUE (control ("onButton").isVisible());
    EXPECT_FALSE (control ("offButton").isVisible());
    EXPECT_TRUE (control ("plusButton").isEnabled());
    EXPECT_EQ (panel().getDeviceVersionMajor() + "." + panel().getDeviceVersionMinor() + "." + panel().getDeviceVersionPatch(), "1.0.6");
    EXPECT_EQ (panel().getModelCode(), 1);
    EXPECT_EQ (panel().getProductInfo()[2], juce::String (0x3130));
}

TEST_F (ControlPanel, RepliesMoveTheControlsAndAChangedGainIsWrittenBackOnce)
{
    startLinked();
    settle();

    panel().handleReply (kCmdNoiseCancel, 2, 1, 37, 0);
    EXPECT_TRUE (panel().isNoiseCancelOn());
    pump (300);
    EXPECT_EQ (slider().getValue(), 37.0);
    EXPECT_EQ (label ("gainLabel").getText(), "37");
    EXPECT_EQ (gainWrites(), std::vector<int> { 37 });

    // The same gain again moves nothing, so nothing is written.
    panel().handleReply (kCmdNoiseCancel, 2, 1, 37, 0);
    pump (300);
    EXPECT_EQ (gainWrites(), std::vector<int> { 37 });

    // A status report of a device that was switched off; the write-back of its gain is answered in kind.
    panel().toggleNoiseCancel();
    pump (300);
    panel().handleReply (kCmdNoiseCancel, 0, kCmdGain, 80, 0);
    pump (300);
    EXPECT_FALSE (panel().isNoiseCancelOn());
    EXPECT_TRUE (control ("offButton").isVisible());
    EXPECT_FALSE (slider().isEnabled());
    EXPECT_EQ (slider().getValue(), 80.0);

    panel().handleReply (kCmdNoiseCancel, 1, 0x2000, 20, 0);
    pump (300);
    EXPECT_FALSE (panel().isNoiseCancelOn());
    EXPECT_EQ (slider().getValue(), 80.0);

    // A gain the device should never report is kept inside the slider's range.
    panel().handleReply (kCmdNoiseCancel, 0, kCmdGain, 300, 0);
    pump (300);
    EXPECT_EQ (panel().getGain(), 100);
    EXPECT_EQ (gainWrites(), (std::vector<int> { 37, 80, 100 }));

    // The state a reply carries is shown, never written back: the one switch write is the toggle's.
    EXPECT_EQ (wireReportsOf (kCmdNoiseCancel).size(), 1u);
}

TEST_F (ControlPanel, ABurstOfSliderMovesWritesOnlyTheLastGainAfterTheDebounce)
{
    startLinked();
    settle();

    for (int value = 10; value <= 20; ++value)
        slider().setValue (value, juce::sendNotificationSync);

    const auto lastMove = std::chrono::steady_clock::now();
    pump (400);

    const auto writes = wireReportsOf (kCmdGain);
    ASSERT_EQ (writes.size(), 1u);
    EXPECT_EQ (writes[0].value, 20);
    const auto delayMs = std::chrono::duration<double, std::milli> (writes[0].when - lastMove).count();
    EXPECT_GE (delayMs, 55.0);
    EXPECT_EQ (simulated_vrx50::gain (device), 20);
    EXPECT_EQ (label ("gainLabel").getText(), "20");
}

TEST_F (ControlPanel, MinusAndPlusStepTheGainAndWriteOnlyTheLastPress)
{
    startLinked();
    panel().handleReply (kCmdNoiseCancel, 2, 1, 10, 0);
    settle();

    auto& plus = dynamic_cast<juce::Button&> (control ("plusButton"));
    auto& minus = dynamic_cast<juce::Button&> (control ("minusButton"));
    std::vector<juce::String> shown;

    for (int press = 0; press < 3; ++press)
    {
        plus.onClick();
        shown.push_back (label ("gainLabel").getText());
    }

    EXPECT_EQ (shown, (std::vector<juce::String> { "11", "12", "13" }));
    pump (300);
    EXPECT_EQ (gainWrites(), std::vector<int> { 13 });

    // At the ends the buttons do nothing.
    panel().handleReply (kCmdNoiseCancel, 2, 1, 1, 0);
    pump (200);
    minus.triggerClick();
    pump (200);
    EXPECT_EQ (panel().getGain(), 1);

    panel().handleReply (kCmdNoiseCancel, 2, 1, 100, 0);
    pump (200);
    plus.triggerClick();
    pump (200);
    EXPECT_EQ (panel().getGain(), 100);

    // With noise cancelling shown off they do nothing either.
    panel().toggleNoiseCancel();
    pump (200);
    simulated_vrx50::clearWrittenReports();
    panel().increaseGain();
    panel().decreaseGain();
    pump (200);
    EXPECT_EQ (panel().getGain(), 100);
    EXPECT_TRUE (gainWrites().empty());
}

TEST_F (ControlPanel, TheSwitchAndItsLabelsSendTheNewState)
{
    startLinked();
    settle();

    dynamic_cast<juce::Button&> (control ("onButton")).triggerClick();
    pump (50);
    EXPECT_FALSE (panel().isNoiseCancelOn());
    EXPECT_TRUE (control ("offSwitch").isVisible());
    EXPECT_FALSE (control ("plusButton").isEnabled());

    // The OFF label lies on the knob; a click on it reaches the panel while it is linked.
    auto& offLabel = control ("offLabel");
    panel().mouseDown (mouseEventOn (offLabel));
    pump (50);
    EXPECT_TRUE (panel().isNoiseCancelOn());

    const auto writes = wireReportsOf (kCmdNoiseCancel);
    ASSERT_EQ (writes.size(), 2u);
    EXPECT_EQ (writes[0].type, kReportSet);
    EXPECT_EQ (writes[0].value, 0);
    EXPECT_EQ (writes[1].value, 1);
    EXPECT_EQ (simulated_vrx50::noiseCancelState (device), 1);
}

TEST_F (ControlPanel, UnpluggingResetsThePanelAndReplugRunsTheSequenceAgain)
{
    startLinked();
    settle();

    simulated_vrx50::unplug (device);
    ASSERT_TRUE (pumpUntil ([this] { return ! panel().isLinked(); }, 3000));
    pump (300);

    EXPECT_FALSE (panel().isEnabled());
    EXPECT_FALSE (panel().isNoiseCancelOn());
    EXPECT_TRUE (control ("offButton").isVisible());
    EXPECT_FALSE (control ("offButton").isEnabled());
    EXPECT_EQ (slider().getValue(), 1.0);
    EXPECT_EQ (label ("gainLabel").getText(), "1");
    EXPECT_TRUE (panel().getDeviceVersionMajor().isEmpty());
    EXPECT_EQ (panel().getModelCode(), 1);
    EXPECT_EQ (panel().getProductInfo()[2], juce::String (0x3130));

    // An update had suspended the heartbeat: the next link-up arms it again.
    panel().stopHeartbeat();
    EXPECT_FALSE (panel().isHeartbeatActive());
    simulated_vrx50::clearWrittenReports();

    simulated_vrx50::replug (device);
    ASSERT_TRUE (pumpUntil ([this] { return panel().isLinked() && panel().isEnabled(); }, 5000));
    pump (900);

    expectConnectQueries (wireReports(), 0);
    EXPECT_TRUE (panel().isHeartbeatActive());
    EXPECT_FALSE (panel().getClosePageOnUnlink());
    EXPECT_FALSE (wireReportsOf (kCmdHeartbeat).empty());
    EXPECT_EQ (wireReportsOf (kCmdHeartbeat).back().value, 700);

    // A link-up while the heartbeat is still armed marks a repeated link-up; the armed heartbeat
    // stays silent until the sequence's queries are out.
    simulated_vrx50::unplug (device);
    ASSERT_TRUE (pumpUntil ([this] { return ! panel().isLinked(); }, 3000));
    simulated_vrx50::clearWrittenReports();
    simulated_vrx50::replug (device);
    ASSERT_TRUE (pumpUntil ([this] { return panel().isLinked() && panel().isEnabled(); }, 5000));
    EXPECT_TRUE (panel().getClosePageOnUnlink());
    expectConnectQueries (wireReports(), 0);
}

TEST_F (ControlPanel, TheFirstFrameIsPaintedBeforeTheFirstQuery)
{
    start();

    if (! panel().isShowing())
        GTEST_SKIP() << "needs a display (tools/run-tests.sh starts Xvfb)";

    // A probe on the panel is painted with the panel's first frame.
    struct PaintProbe : public juce::Component
    {
        void paint (juce::Graphics&) override
        {
            if (! painted)
                firstPaint = std::chrono::steady_clock::now();

            painted = true;
        }

        bool painted = false;
        std::chrono::steady_clock::time_point firstPaint;
    } probe;

    probe.setInterceptsMouseClicks (false, false);
    probe.setBounds (0, 0, 4, 4);
    panel().addAndMakeVisible (probe);

    ASSERT_TRUE (pumpUntil ([] { return ! wireReports().empty(); }, 3000));
    ASSERT_TRUE (probe.painted);
    EXPECT_LT (probe.firstPaint, wireReports().front().when);

    panel().removeChildComponent (&probe);
}

TEST_F (ControlPanel, RepliesDuringTheConnectSequenceWaitForItsEnd)
{
    start();
    ASSERT_TRUE (pumpUntil ([] { return ! wireReports().empty(); }, 3000));
    ASSERT_FALSE (panel().isEnabled());
    ASSERT_FALSE (panel().isLinked());

    // The version replies are already queued; they are applied only once the panel is enabled.
    pump (200);
    EXPECT_TRUE (panel().getDeviceVersionMajor().isEmpty());
    EXPECT_EQ (panel().getGain(), 1);

    ASSERT_TRUE (pumpUntil ([this] { return panel().isEnabled(); }, 3000));
    EXPECT_TRUE (panel().isLinked());
    EXPECT_EQ (panel().getDeviceVersionMajor(), "1");
    EXPECT_EQ (panel().getGain(), 50);
}

TEST_F (ControlPanel, ALinkLossResetThatChangesNothingAsksForNoRepaint)
{
    MainComponent standalone;
    standalone.setVisible (true);

    // The first reset gives the switch and the buttons their images.
    standalone.handleConnectionChange (false);
    pump (50);
    auto& repaints = RepaintCounter::attachTo (standalone);

    // Without a device every scan ends in a reset: one that finds the panel as it left it repaints nothing.
    for (int scan = 0; scan < 3; ++scan)
        standalone.handleConnectionChange (false);

    pump (50);
    EXPECT_EQ (repaints.getCount(), 0);

    // A reset that does change the panel still shows it.
    standalone.handleReply (kCmdNoiseCancel, 2, 1, 37, 0);
    pump (50);
    repaints.reset();
    standalone.handleConnectionChange (false);
    pump (50);
    EXPECT_GT (repaints.getCount(), 0);
    EXPECT_FALSE (standalone.findChildWithID ("onButton")->isVisible());
    EXPECT_EQ (dynamic_cast<juce::Label*> (standalone.findChildWithID ("gainLabel"))->getText(), "1");
}

TEST_F (ControlPanel, AtRestTheWindowAsksForNoRepaintWithTheDeviceUnpluggedOrLinked)
{
    simulated_vrx50::unplug (device);
    start();

    // Other tests on the shared display move the pointer over the window and take its focus, which
    // repaints it for a reason; the window's own periodic work repaints it in every stretch.
    const auto expectNoRepaintAtRest = [this] (const char* what)
    {
        window().setInterceptsMouseClicks (false, false);
        auto& repaints = RepaintCounter::attachTo (window());
        auto fewest = std::numeric_limits<int>::max();

        // Each stretch holds two or three scans or heartbeats, and seven ticks of the window's timer.
        for (int stretch = 0; stretch < 4 && fewest > 0; ++stretch)
        {
            repaints.reset();
            pump (1500);
            fewest = std::min (fewest, repaints.getCount());
        }

        EXPECT_EQ (fewest, 0) << what;
        window().setCachedComponentImage (nullptr);
        window().setInterceptsMouseClicks (true, true);
    };

    ASSERT_TRUE (pumpUntil ([this] { return control ("unlinkedIcon").isVisible()
                                          && dynamic_cast<juce::ImageButton&> (control ("offButton")).getNormalImage().isValid(); }));
    pump (300);
    expectNoRepaintAtRest ("unplugged");

    simulated_vrx50::replug (device);
    waitForLinkedLook();
    pump (300);
    expectNoRepaintAtRest ("linked");
}
