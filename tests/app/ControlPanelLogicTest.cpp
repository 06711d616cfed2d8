/*
 * Checks the control panel's rules as plain function calls, with no window or device: what is
 * asked on connecting, what a reply changes, and how the gain is stepped and typed. Most tests
 * walk a table of inputs and expected results and print the failing row's input. An empty optional
 * in a result means that the reply or step leaves that value alone.
 */
#include <gtest/gtest.h>

#include "ControlPanelLogic.h"
#include "DeviceProtocol.h"

using namespace ControlPanelLogic;
using namespace DeviceProtocol;

TEST (ControlPanelLogic, ConnectQueriesAskVersionAndStateThreeTimesThenTheModel)
{
    // The vectors are compared whole, so a missing, extra or reordered query fails too.
    const std::vector<std::pair<uint16_t, int16_t>> expected {
        { kCmdFirmwareVersion, 3 }, { kCmdNoiseCancel, 2 }, { kCmdFirmwareVersion, 3 }, { kCmdNoiseCancel, 2 },
        { kCmdFirmwareVersion, 3 }, { kCmdNoiseCancel, 2 }, { kCmdModelInfo, 3 }
    };

    std::vector<std::pair<uint16_t, int16_t>> queries;

    for (const auto& query : getConnectQueries())
        queries.emplace_back (query.command, query.value);

    EXPECT_EQ (queries, expected);
}

TEST (ControlPanelLogic, RepliesChangeGainAndSwitchAsTheDeviceReports)
{
    struct Case
    {
        const char* what;
        uint16_t command;
        int16_t value;
        uint16_t word3;
        int16_t word4;
        std::optional<int> gain;
        std::optional<bool> on;
    };

    // With value 2 the switch state is expected from word3, where anything but 0 here means on;
    // with value 0 or 1 it comes from the value itself, and only if word3 names the gain command.
    // The gain is word4 held to 1..100, so -5 gives 1 and 250 gives 100.
    const Case cases[] = {
        { "state reply, on",                      kCmdNoiseCancel, 2, 1,       37,  37,  true },
        { "state reply, off",                     kCmdNoiseCancel, 2, 0,       12,  12,  false },
        { "state reply naming the gain command",  kCmdNoiseCancel, 2, kCmdGain, 40, 40,  true },
        { "status report, off",                   kCmdNoiseCancel, 0, kCmdGain, 80, 80,  false },
        { "status report, on",                    kCmdNoiseCancel, 1, kCmdGain, 80, 80,  true },
        { "status report of another word3",       kCmdNoiseCancel, 0, 0x2000,  80,  {},  {} },
        { "gain below the range",                 kCmdNoiseCancel, 2, 1,       0,   1,   true },
        { "negative gain",                        kCmdNoiseCancel, 2, 1,       -5,  1,   true },
        { "gain above the range",                 kCmdNoiseCancel, 1, kCmdGain, 250, 100, true },
        { "gain command itself is no reply",      kCmdGain,        2, 1,       37,  {},  {} },
        { "heartbeat echo",                       kCmdHeartbeat,   700, 0,     0,   {},  {} },
    };

    for (const auto& c : cases)
    {
        const auto effect = interpretReply (c.command, c.value, c.word3, c.word4, 0, 0);
        EXPECT_EQ (effect.gain, c.gain) << c.what;
        EXPECT_EQ (effect.noiseCancelOn, c.on) << c.what;
        EXPECT_FALSE (effect.firmwareVersion.has_value()) << c.what;
        EXPECT_FALSE (effect.modelCode.has_value()) << c.what;
    }
}

TEST (ControlPanelLogic, VersionAndModelRepliesNeedValueThree)
{
    const auto version = interpretReply (kCmdFirmwareVersion, 3, 1, -2, 7, 0);
    // ASSERT rather than EXPECT: the lines below dereference the optional, so the test must stop
    // here if it is empty.
    ASSERT_TRUE (version.firmwareVersion.has_value());
    EXPECT_EQ (version.firmwareVersion->first, "1");
    EXPECT_EQ (version.firmwareVersion->second, "-2");
    EXPECT_EQ (version.firmwareVersion->third, "7");
    EXPECT_FALSE (version.gain.has_value());

    // The value is 2 instead of 3, so even a known model word must yield nothing.
    EXPECT_FALSE (interpretReply (kCmdFirmwareVersion, 2, 1, 0, 7, 0).firmwareVersion.has_value());
    EXPECT_FALSE (interpretReply (kCmdModelInfo, 2, 1, 2, kModelWord5Code1, 0).productInfo.has_value());

    // before is the model code held when the reply comes, after the one expected from it. 0x3232
    // matches no known model and keeps the old code: 11 stays 11 and 0 stays 0.
    struct Case { uint16_t word5; int before, after; };

    for (const auto& c : { Case { kModelWord5Code1, 0, 1 }, Case { kModelWord5Code11, 1, 11 },
                           Case { 0x3232, 11, 11 }, Case { 0x3232, 0, 0 } })
    {
        const auto model = interpretReply (kCmdModelInfo, 3, 1, -2, c.word5, c.before);
        ASSERT_TRUE (model.productInfo.has_value());
        EXPECT_EQ (model.productInfo->second, "-2");
        // The word is shown as an unsigned decimal number, so 0x3232 becomes "12850".
        EXPECT_EQ (model.productInfo->third, juce::String (c.word5));
        EXPECT_EQ (model.modelCode, c.after) << c.word5;
    }
}

TEST (ControlPanelLogic, GainStepsStopAtTheEnds)
{
    struct Case { int gain, delta; std::optional<int> result; };

    // A step past an end gives no result instead of the end value: 100 + 1 is empty, not 100,
    // while 99 + 1 still reaches 100.
    for (const auto& c : { Case { 10, 1, 11 }, Case { 10, -1, 9 }, Case { 1, -1, {} }, Case { 100, 1, {} },
                           Case { 2, -1, 1 }, Case { 99, 1, 100 }, Case { 1, 1, 2 }, Case { 100, -1, 99 } })
        EXPECT_EQ (steppedGain (c.gain, c.delta), c.result) << c.gain << " " << c.delta;
}

TEST (ControlPanelLogic, GainFieldKeepsToTheRange)
{
    struct Case { const char* typed; const char* shown; int slider; };

    // Text and slider value are checked apart because they can differ: "05" empties the field yet
    // gives the slider 5, and "150" becomes 100 in both.
    for (const auto& c : { Case { "150", "100", 100 }, Case { "100", "100", 100 }, Case { "37", "37", 37 },
                           Case { "0", "", 0 }, Case { "05", "", 5 }, Case { "", "", 0 }, Case { "999", "100", 100 } })
    {
        const auto edit = applyGainFieldRules (c.typed);
        EXPECT_EQ (edit.text, c.shown) << c.typed;
        EXPECT_EQ (edit.sliderValue, c.slider) << c.typed;
    }
}
