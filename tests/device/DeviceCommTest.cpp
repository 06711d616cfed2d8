/*
 * Drives a DeviceComm link against a simulated HID device and checks both ends of it: the reports
 * the simulator saw written, and the connection changes and replies that came through the
 * callbacks. Those callbacks run while the test pumps the message loop, so a test starts the link,
 * pumps until something is recorded and then compares. The recorded events, the callback pointers
 * and the simulator are shared by the tests; the fixture resets them before each one and ends the
 * link before it takes the callbacks away.
 */
#include <gtest/gtest.h>

#include "DeviceComm.h"
#include "DeviceProtocol.h"
#include "SimulatedVrx50.h"
#include "support/MessagePump.h"

#include <variant>

using namespace DeviceProtocol;

namespace
{
    // What reached the message thread through the two callbacks, in order.
    using Event = std::variant<bool, ReplyWords>;
    // One list for both kinds, so a test can tell whether a connection came before a reply. A bool
    // is a connection change.
    std::vector<Event> events;

    // Keeps the six words in the order of the ReplyWords fields, which lets tests compare a whole
    // reply at once.
    void recordReply (uint16_t command, int16_t value, uint16_t word3, int16_t word4, uint16_t word5, int16_t word6)
    {
        events.push_back (ReplyWords { command, value, word3, word4, word5, word6 });
    }

    void recordConnection (bool connected)
    {
        events.push_back (connected);
    }

    // The type is tested first because std::get throws when the event is a reply.
    int countConnections (bool connected)
    {
        return (int) std::count_if (events.begin(), events.end(), [connected] (const Event& e)
        {
            return std::holds_alternative<bool> (e) && std::get<bool> (e) == connected;
        });
    }

    // Builds a new vector on every call, so a reference into the result does not outlive the
    // expression that made it.
    std::vector<ReplyWords> replies()
    {
        std::vector<ReplyWords> result;

        for (const auto& e : events)
            if (std::holds_alternative<ReplyWords> (e))
                result.push_back (std::get<ReplyWords> (e));

        return result;
    }

    // Gives one device id for each matching write: the size says how often the report went out,
    // the contents say to which device. The four-iterator std::equal also rejects a report of
    // another length.
    std::vector<int> writersOf (const OutputReport& report)
    {
        std::vector<int> ids;

        for (const auto& written : simulated_vrx50::writtenReports())
            if (std::equal (report.begin(), report.end(), written.bytes.begin(), written.bytes.end()))
                ids.push_back (written.deviceId);

        return ids;
    }

    // Matches only commands sent with the value 42; a gain of 43 or 10 is not found by it.
    const auto gainReport = frameReport (kReportSet, kCmdGain, 42);
    // The report carries the number passed to setHeartbeat, so the tests arm it with 700 to find
    // their beats.
    const auto heartbeatReport = frameReport (kReportSet, kCmdHeartbeat, 700);

    // The link is not started here, since tests differ in what must be plugged in or fed before
    // the first scan.
    struct DeviceCommFixture : public ::testing::Test
    {
        DeviceCommFixture()
        {
            simulated_vrx50::reset();
            events.clear();
            deviceReplyCallback = recordReply;
            deviceConnectionCallback = recordConnection;
        }

        // The link goes first so that it posts nothing new. Pumping then runs what it had left in
        // the message queue while the recorders are still installed, instead of letting it spill
        // into the next test.
        ~DeviceCommFixture() override
        {
            link.reset();
            pump (50);
            deviceReplyCallback = nullptr;
            deviceConnectionCallback = nullptr;
        }

        // One product id is passed, yet the selection test expects devices with 0105 and with 0107
        // to be opened.
        void startLink()
        {
            link = std::make_unique<DeviceComm> (kDeviceVendorId, kDeviceProductIdA);
            link->start();
        }

        // Any earlier "connected" satisfies this at once, so a test that waits for a second link
        // has to clear the events first.
        bool waitForLink()
        {
            return pumpUntil ([] { return countConnections (true) > 0; });
        }

        std::unique_ptr<DeviceComm> link;
    };
}

// The scanner reports each scan that finds nothing, not just the first. The count is given as a
// range because scan times shift with the load of the machine.
TEST_F (DeviceCommFixture, WithoutDeviceReportsNotConnectedEveryScanAndWritesNothing)
{
    startLink();
    pump (1400);

    EXPECT_GE (countConnections (false), 2);
    EXPECT_LE (countConnections (false), 4);
    EXPECT_EQ (countConnections (true), 0);

    // Without an open device both sends are refused on the spot rather than kept for a later link.
    EXPECT_FALSE (link->sendCommand (kCmdGain, 42));
    EXPECT_FALSE (link->sendQuery (kCmdFirmwareVersion, kQueryInfo));
    pump (100);
    EXPECT_TRUE (simulated_vrx50::writtenReports().empty());
    // The temporary buffer lives until the end of the full expression, which covers the call.
    EXPECT_EQ (link->readReport (std::array<uint8_t, 64>{}.data()), -1);
}

// The input is fed before the link starts, so a reply is already waiting when the device opens. If
// the two could overtake each other, the reply would be the first event.
TEST_F (DeviceCommFixture, ConnectedArrivesBeforeTheFirstReply)
{
    const auto id = simulated_vrx50::plug();
    // After six header bytes come words with the low byte first: 0x27, 0x20 is 0x2027, then 1,
    // then 0x28, 0x20 is 0x2028, then 60. The words beyond the data are expected as 0.
    simulated_vrx50::feedInput (id, { 0x52, 0xC4, 0x0B, 0, 0, 3, 0x27, 0x20, 1, 0, 0x28, 0x20, 60, 0 });

    startLink();
    ASSERT_TRUE (pumpUntil ([] { return ! replies().empty(); }));

    ASSERT_FALSE (events.empty());
    EXPECT_TRUE (std::holds_alternative<bool> (events.front()) && std::get<bool> (events.front()));
    EXPECT_EQ (replies().front(), (ReplyWords { 0x2027, 1, 0x2028, 60, 0, 0 }));
}

TEST_F (DeviceCommFixture, QueriesAreAnsweredOnTheMessageThread)
{
    simulated_vrx50::DeviceSpec spec;
    spec.firmwareMajor = 1; spec.firmwareMinor = 0; spec.firmwarePatch = 7;
    simulated_vrx50::plug (spec);

    startLink();
    ASSERT_TRUE (waitForLink());

    // Both queries go out without waiting for an answer between them, and the replies are expected
    // in the same order. Firmware 1.0.7 comes back as 1, 0 and 7 in words 3, 4 and 5.
    link->sendQuery (kCmdFirmwareVersion, kQueryInfo);
    link->sendQuery (kCmdModelInfo, kQueryInfo);
    ASSERT_TRUE (pumpUntil ([] { return replies().size() >= 2; }));

    EXPECT_EQ (replies()[0].command, kCmdFirmwareVersion);
    EXPECT_EQ (replies()[0].word3, 1);
    EXPECT_EQ (replies()[0].word4, 0);
    EXPECT_EQ (replies()[0].word5, 7);
    EXPECT_EQ (replies()[1].command, kCmdModelInfo);
    EXPECT_EQ (modelCodeFromWord5 (replies()[1].word5, 0), 1);
}

TEST_F (DeviceCommFixture, ScannerSelection)
{
    using simulated_vrx50::DeviceSpec;

    // A null serial or path clears its has-flag as well, so a missing string stays distinct from
    // an empty one.
    const auto spec = [] (uint16_t vendor, uint16_t product, int interfaceNumber, const wchar_t* serial, const char* path)
    {
        DeviceSpec s;
        s.vendorId = vendor;
        s.productId = product;
        s.interfaceNumber = interfaceNumber;
        s.hasSerial = serial != nullptr;
        s.serial = serial != nullptr ? serial : L"";
        s.hasPath = path != nullptr;
        s.path = path != nullptr ? path : "";
        return s;
    };

    // The indexes refer to the devices of the same row. In the serial number row both devices
    // share vendor, product and interface and the first refuses to open, so the link reaches the
    // second only if the serials A and B are told apart.
    const struct
    {
        const char* what;
        std::vector<DeviceSpec> devices;
        int refusing;          // index of a device that refuses to open, or -1
        int expectedIndex;     // index of the device that must be opened, or -1 for none
    } cases[] =
    {
        { "wrong vendor is ignored",
          { spec (0x1234, 0x0105, 0, L"A", "p0") }, -1, -1 },
        { "wrong product is ignored",
          { spec (0x352F, 0x0106, 0, L"A", "p0"), spec (0x352F, 0x0107, 0, L"B", "p1") }, -1, 1 },
        { "a candidate that refuses to open is passed over",
          { spec (0x352F, 0x0105, 0, L"A", "p0"), spec (0x352F, 0x0107, 0, L"B", "p1") }, 0, 1 },
        { "of two devices the first in enumeration order is used",
          { spec (0x352F, 0x0107, 0, L"A", "p0"), spec (0x352F, 0x0105, 0, L"B", "p1") }, -1, 0 },
        { "the second enumeration matches the serial number",
          { spec (0x352F, 0x0105, 0, L"A", "p0"), spec (0x352F, 0x0105, 0, L"B", "p1") }, 0, 1 },
        { "the second enumeration matches the interface",
          { spec (0x352F, 0x0105, 1, L"A", "p0"), spec (0x352F, 0x0105, 0, L"A", "p1") }, 0, 1 },
        { "an entry without a serial number matches one without",
          { spec (0x352F, 0x0105, 0, nullptr, "p0") }, -1, 0 },
        { "an entry without a path is passed over",
          { spec (0x352F, 0x0105, 0, L"A", nullptr), spec (0x352F, 0x0107, 0, L"B", "p1") }, -1, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        simulated_vrx50::reset();
        events.clear();

        std::vector<int> ids;
        for (const auto& device : c.devices)
            ids.push_back (simulated_vrx50::plug (device));

        if (c.refusing >= 0)
            simulated_vrx50::setRefuseOpen (ids[(size_t) c.refusing], true);

        startLink();
        // Waits for the outcome of the first scan. In the row without a usable device this is a
        // "not connected", without which the checks for no link would pass before anything was
        // scanned.
        pumpUntil ([] { return ! events.empty(); });

        if (c.expectedIndex < 0)
        {
            EXPECT_EQ (countConnections (true), 0);
            EXPECT_EQ (simulated_vrx50::openHandleCount(), 0);
        }
        else
        {
            ASSERT_TRUE (waitForLink());
            EXPECT_TRUE (link->sendCommand (kCmdGain, 42));
            EXPECT_TRUE (simulated_vrx50::waitForWrites (1, 2000));
            // Comparing the whole list also fails when a second device got the report or the right
            // one got it twice.
            EXPECT_EQ (writersOf (gainReport), std::vector<int> { ids[(size_t) c.expectedIndex] });
            EXPECT_EQ (simulated_vrx50::openHandleCount(), 1);
        }

        // Ends this row's link before the next row resets the simulator, so no running scanner
        // sees the devices vanish.
        link.reset();
    }
}

// Two stages: the device stays open after the unplugging until a write fails, and then scanning
// goes on until the device is back.
TEST_F (DeviceCommFixture, UnpluggingLosesTheLinkAtTheNextWriteAndReplugRestoresIt)
{
    const auto id = simulated_vrx50::plug();
    startLink();
    ASSERT_TRUE (waitForLink());

    simulated_vrx50::unplug (id);
    EXPECT_TRUE (link->isDeviceOpen()) << "a failed read alone does not lose the link";
    link->sendCommand (kCmdGain, 42);
    EXPECT_TRUE (pumpUntil ([this] { return ! link->isDeviceOpen(); }));

    // Drops the "connected" of the first link, which would otherwise spoil the count below and
    // satisfy the wait after the replug.
    events.clear();
    ASSERT_TRUE (pumpUntil ([] { return countConnections (false) > 0; }));
    EXPECT_EQ (countConnections (true), 0);

    simulated_vrx50::replug (id);
    ASSERT_TRUE (waitForLink());

    // Leaves just the writes made over the restored link to be counted.
    simulated_vrx50::clearWrittenReports();
    link->sendCommand (kCmdGain, 42);
    EXPECT_TRUE (simulated_vrx50::waitForWrites (1, 2000));
    EXPECT_EQ (writersOf (gainReport).size(), 1u);
}

// Here the device stays plugged in, so the failed write alone has to end the link.
TEST_F (DeviceCommFixture, FailedWriteClosesTheDeviceAndTheScannerReopensIt)
{
    const auto id = simulated_vrx50::plug();
    startLink();
    ASSERT_TRUE (waitForLink());

    simulated_vrx50::setFailWrites (id, true);
    link->sendCommand (kCmdNoiseCancel, 1);
    EXPECT_TRUE (pumpUntil ([this] { return ! link->isDeviceOpen(); }));
    // The handle must already be closed by the time isDeviceOpen turns false.
    EXPECT_EQ (simulated_vrx50::openHandleCount(), 0);

    simulated_vrx50::setFailWrites (id, false);
    // Events are added only while pumping, so no new link can slip in between this and the wait.
    events.clear();
    ASSERT_TRUE (waitForLink());
    EXPECT_EQ (simulated_vrx50::openHandleCount(), 1);
}

TEST_F (DeviceCommFixture, HeartbeatArmedSuspendedAndResumed)
{
    simulated_vrx50::plug();
    startLink();
    ASSERT_TRUE (waitForLink());

    EXPECT_FALSE (link->isHeartbeatTimerRunning());
    pump (800);
    EXPECT_TRUE (writersOf (heartbeatReport).empty()) << "the heartbeat runs only once armed";

    link->setHeartbeat (700);
    // Beats fall at about 700 and 1400 ms, and the third would come at 2100, so 1550 ms hold two.
    pump (1550);
    EXPECT_EQ (writersOf (heartbeatReport).size(), 2u);

    const auto all = simulated_vrx50::writtenReports();
    ASSERT_EQ (all.size(), 2u);
    const auto gap = std::chrono::duration_cast<std::chrono::milliseconds> (all[1].when - all[0].when).count();
    EXPECT_NEAR ((double) gap, 700.0, 250.0);

    simulated_vrx50::clearWrittenReports();
    // Zero suspends the beats without stopping the timer: it still counts as running but writes
    // nothing.
    link->setHeartbeat (0);
    pump (1500);
    EXPECT_TRUE (link->isHeartbeatTimerRunning());
    EXPECT_TRUE (simulated_vrx50::writtenReports().empty());

    link->setHeartbeat (700);
    // Room for one 700 ms period but not for two.
    pump (800);
    EXPECT_EQ (writersOf (heartbeatReport).size(), 1u);
}

// Ending the link has to work from each state it can be in, including one where start was never
// called; hidapi is shut down even then.
TEST_F (DeviceCommFixture, DestructionIsPromptAndEndsAllHidapiUse)
{
    const struct { const char* what; bool plugged; bool started; } cases[] =
    {
        { "never started", false, false },
        { "started without a device", false, true },
        { "started with the device open", true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        simulated_vrx50::reset();
        events.clear();

        if (c.plugged)
            simulated_vrx50::plug();

        link = std::make_unique<DeviceComm> (kDeviceVendorId, kDeviceProductIdA);

        if (c.started)
        {
            link->start();
            pumpUntil ([] { return ! events.empty(); });
            // Leaves a heartbeat pending when the link is destroyed.
            link->setHeartbeat (700);
        }

        const auto before = juce::Time::getMillisecondCounterHiRes();
        link.reset();
        const auto elapsed = juce::Time::getMillisecondCounterHiRes() - before;

        EXPECT_LT (elapsed, 1500.0);
        EXPECT_TRUE (simulated_vrx50::exitCalled());
        EXPECT_EQ (simulated_vrx50::openHandleCount(), 0);

        // Longer than the 700 ms heartbeat, so a timer that survived the link would show up as a
        // call after the exit.
        pump (800);
        EXPECT_EQ (simulated_vrx50::callsAfterExit(), 0);
    }
}

// A second start on a live link must not add a second handle or a second writer: one command still
// gives one report.
TEST_F (DeviceCommFixture, StartingAgainKeepsOneWorkingLink)
{
    simulated_vrx50::plug();
    startLink();
    ASSERT_TRUE (waitForLink());

    link->start();
    pump (200);

    simulated_vrx50::clearWrittenReports();
    link->sendCommand (kCmdGain, 42);
    EXPECT_TRUE (simulated_vrx50::waitForWrites (1, 2000));
    EXPECT_EQ (writersOf (gainReport).size(), 1u);
    EXPECT_EQ (simulated_vrx50::openHandleCount(), 1);
}

// The fed input gives the link both a connection and a reply to hand over while neither callback
// is set. That the device is open afterwards shows it carried on.
TEST_F (DeviceCommFixture, CallbacksAreOptional)
{
    deviceReplyCallback = nullptr;
    deviceConnectionCallback = nullptr;

    const auto id = simulated_vrx50::plug();
    simulated_vrx50::feedInput (id, { 0x52, 0xC4, 0x0B, 0, 0, 3, 0x27, 0x20, 1, 0, 0x28, 0x20, 60, 0 });
    startLink();
    pump (300);

    EXPECT_TRUE (events.empty());
    EXPECT_TRUE (link->isDeviceOpen());
}

//==============================================================================
// A device that stalls, fails or floods never holds the message thread, and the link keeps its order.

namespace
{
    // Builds 14 bytes, a six-byte header ending in the type and then four words with the low byte
    // first; 0x2027 becomes 0x27, 0x20.
    std::vector<unsigned char> inputReport (unsigned char type, uint16_t command, uint16_t value, uint16_t word3, uint16_t word4)
    {
        const auto low = [] (uint16_t w) { return (unsigned char) (w & 0xff); };
        const auto high = [] (uint16_t w) { return (unsigned char) (w >> 8); };
        return { 0x52, kFrameMarker, 0x0B, 0, 0, type, low (command), high (command), low (value), high (value),
                 low (word3), high (word3), low (word4), high (word4) };
    }

    // Positive when b was written after a, with fractions of a millisecond kept.
    double millisecondsBetween (const simulated_vrx50::WrittenReport& a, const simulated_vrx50::WrittenReport& b)
    {
        return std::chrono::duration<double, std::milli> (b.when - a.when).count();
    }

    // The link of the test that answers each link-up with a command, as the control panel does.
    DeviceComm* linkToDrive = nullptr;

    // Sends from inside the connection callback, so the link must accept a command at that point.
    // The null check covers tests and moments where no link is set to be driven.
    void recordConnectionAndWrite (bool connected)
    {
        recordConnection (connected);

        if (connected && linkToDrive != nullptr)
            linkToDrive->sendCommand (kCmdGain, 42);
    }
}

// The 5000 ms stall outlasts each limit below, so whatever is seen within those limits happened
// while the write was still blocked.
TEST_F (DeviceCommFixture, AStalledWriteHoldsNeitherTheCallerNorTheEndAndLosesTheLink)
{
    const auto id = simulated_vrx50::plug();
    startLink();
    ASSERT_TRUE (waitForLink());
    simulated_vrx50::setWriteStall (id, 5000, false);

    const auto before = juce::Time::getMillisecondCounterHiRes();
    EXPECT_TRUE (link->sendCommand (kCmdGain, 42)) << "accepted for writing on an open device";
    link->sendQuery (kCmdFirmwareVersion, kQueryInfo);
    // Makes sure the write has really entered its stall; before that, a responsive message thread
    // would prove nothing.
    ASSERT_TRUE (pumpUntil ([] { return simulated_vrx50::stallingWriteCount() == 1; }));

    // A message posted while the write stalls is handled at once.
    bool handled = false;
    juce::MessageManager::callAsync ([&handled] { handled = true; });
    EXPECT_TRUE (pumpUntil ([&handled] { return handled; }, 500));
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - before, 1000.0);

    // The link counts as lost while the write still stalls; nothing more is taken.
    events.clear();
    // The loss must be reported within 4000 ms, before the stall could end by itself; the count
    // checked next confirms it.
    EXPECT_TRUE (pumpUntil ([] { return countConnections (false) > 0; }, 4000));
    EXPECT_EQ (simulated_vrx50::stallingWriteCount(), 1) << "reported only once the write returned";
    EXPECT_FALSE (link->sendCommand (kCmdGain, 43));

    // Ending the link does not wait for the write either.
    const auto ending = juce::Time::getMillisecondCounterHiRes();
    link.reset();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - ending, 1000.0);
    EXPECT_TRUE (simulated_vrx50::exitCalled());

    simulated_vrx50::reset();
    // Waits for the stalled write to leave the simulator, so it does not reach into the next test.
    EXPECT_TRUE (pumpUntil ([] { return simulated_vrx50::stallingWriteCount() == 0; }));
}

// Four reports are queued at once with different pauses, then their order, their spacing and the
// notices about them are compared.
TEST_F (DeviceCommFixture, ReportsGoOutInTheirOrderEachAfterThePausesBeforeIt)
{
    simulated_vrx50::plug();
    startLink();
    ASSERT_TRUE (waitForLink());
    simulated_vrx50::clearWrittenReports();

    std::vector<std::pair<int, bool>> told;
    // Makes a completion callback that notes its number and whether the report was written.
    const auto tell = [&told] (int which) { return [&told, which] (bool written) { told.push_back ({ which, written }); }; };

    ASSERT_TRUE (link->sendQuery (kCmdFirmwareVersion, kQueryInfo, 100, tell (1)));
    ASSERT_TRUE (link->sendCommand (kCmdGain, 10, 200, tell (2)));
    // Follows a command with a pause of 200 ms, so the next report may go out 500 ms after that
    // command at the earliest.
    link->pauseWrites (300);
    ASSERT_TRUE (link->sendCommand (kCmdNoiseCancel, 1));
    ASSERT_TRUE (link->sendCommand (kCmdGain, 20, 0, tell (3)));

    // The last of the four reports has a notice and order is kept, so three notices mean that the
    // noise-cancel command, which has none, is out as well.
    ASSERT_TRUE (pumpUntil ([&told] { return told.size() == 3; }));
    const auto written = simulated_vrx50::writtenReports();
    ASSERT_EQ (written.size(), 4u);

    const OutputReport expected[] = { frameReport (kReportQuery, kCmdFirmwareVersion, kQueryInfo), frameReport (kReportSet, kCmdGain, 10),
                                      frameReport (kReportSet, kCmdNoiseCancel, 1), frameReport (kReportSet, kCmdGain, 20) };

    for (size_t i = 0; i < std::size (expected); ++i)
        EXPECT_TRUE (std::equal (expected[i].begin(), expected[i].end(), written[i].bytes.begin(), written[i].bytes.end())) << "report " << i;

    // A query's own 60 ms come before the pause asked for; a pause alone adds to the one before it.
    EXPECT_GE (millisecondsBetween (written[0], written[1]), kQueryPauseMs + 100 - 1.0);
    EXPECT_GE (millisecondsBetween (written[1], written[2]), 200 + 300 - 1.0);
    EXPECT_EQ (told, (std::vector<std::pair<int, bool>> { { 1, true }, { 2, true }, { 3, true } }));
}

// The callback answers each link-up with a command, so every opening soon leads to a failed write
// and another loss.
TEST_F (DeviceCommFixture, ADeviceThatFailsItsWritesIsOpenedAgainOnlyAfterAGrowingPause)
{
    // Each write stalls, then fails, as the kernel's time-out ends a write the device never takes.
    const auto id = simulated_vrx50::plug();
    simulated_vrx50::setWriteStall (id, 100, true);
    deviceConnectionCallback = recordConnectionAndWrite;
    startLink();
    // Set after the start without missing a link-up, because the callback cannot run until the
    // pumping below.
    linkToDrive = link.get();

    pump (6000);
    linkToDrive = nullptr;

    // Opened at once, then after 1 s, after 2 s more, and next after 4 s more: three opens in 6 s.
    EXPECT_GE (simulated_vrx50::openCount(), 2);
    EXPECT_LE (simulated_vrx50::openCount(), 4);
    // The last link may still be up when the pumping stops, hence one loss fewer is allowed.
    EXPECT_GE (countConnections (false), countConnections (true) - 1) << "each loss is reported";

    // Unplugged and plugged back, the device is a new start: it links without a pause.
    simulated_vrx50::setWriteStall (id, 0, false);
    simulated_vrx50::unplug (id);
    // Keeps the device away long enough for scans to run without it, before it is plugged back.
    pump (kReopenPauseMaxMs / 4 + kScanPauseMs);
    events.clear();
    simulated_vrx50::replug (id);
    EXPECT_TRUE (pumpUntil ([] { return countConnections (true) > 0; }, 2 * kScanPauseMs + 500));
}

TEST_F (DeviceCommFixture, AFloodOfReportsReachesTheMessageThreadBoundedWithTheNewestState)
{
    // Reports of no interest, each different, between status reports whose gain climbs.
    std::vector<std::vector<unsigned char>> flood;

    // Each of the 300 rounds adds two reports. The other reports carry commands 0x3000 to 0x312B,
    // each used once, so none repeats another. The gain runs from 1 to 100 and starts over, so
    // neighbouring status reports differ.
    for (uint16_t i = 0; i < 300; ++i)
    {
        flood.push_back (inputReport (kReportShort, (uint16_t) (0x3000 + i), i, 0, 0));
        flood.push_back (inputReport (kReportSet, kCmdNoiseCancel, 1, kCmdGain, (uint16_t) (1 + i % 100)));
    }

    const auto id = simulated_vrx50::plug();
    startLink();
    ASSERT_TRUE (waitForLink());

    // The message thread is busy for a second while the device floods.
    simulated_vrx50::setInputFlood (id, flood);
    events.clear();
    // Sleeps instead of pumping, so nothing is delivered and the replies have to pile up inside
    // the link.
    juce::Thread::sleep (1000);
    // The flood ends before the pumping starts, which limits what is delivered to the backlog and
    // the little still on its way.
    simulated_vrx50::setInputFlood (id, {});
    pump (300);

    const auto delivered = replies();
    EXPECT_LE (delivered.size(), (size_t) kReplyBacklogLimit + 1);
    ASSERT_FALSE (delivered.empty());

    // One status report, the newest, waited among the others.
    const auto states = std::count_if (delivered.begin(), delivered.end(), [] (const ReplyWords& r) { return r.command == kCmdNoiseCancel; });
    // Up to 300 status reports were fed, so a count of one means that a later one took the place
    // of the one waiting.
    EXPECT_EQ (states, 1);
}
