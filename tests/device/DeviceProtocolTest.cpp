/*
 * Pins down the wire format of DeviceProtocol with tables of literal bytes and words, so a change
 * in framing or parsing shows as a failed row. Outgoing reports are compared byte by byte and
 * their checksum is added up again, incoming ones are parsed from hand-written buffers, and the
 * last two tests start from words already parsed. The tests share no state and can run in any
 * order.
 */
#include <gtest/gtest.h>

#include "DeviceProtocol.h"

using namespace DeviceProtocol;

namespace
{
    // The report is zeroed first, so a row lists just its leading bytes and the rest read as 0.
    // std::copy checks no bounds: the list must not be longer than an InputReport.
    InputReport makeInput (std::initializer_list<uint8_t> bytes)
    {
        InputReport report {};
        std::copy (bytes.begin(), bytes.end(), report.begin());
        return report;
    }
}

TEST (DeviceProtocol, FramesTheCommandSetExactly)
{
    // The last two bytes are the checksum, low byte first. For the heartbeat, 700 is 0x02BC, bytes
    // 1 to 9 add up to 0x01A0, and 0x10000 - 0x01A0 = 0xFE60 goes out as 60 FE.
    const struct { uint8_t type; uint16_t command; int16_t value; OutputReport expected; } cases[] =
    {
        { kReportSet,   kCmdHeartbeat,       700, { 0x51, 0xC4, 0x0B, 0, 0, 0x03, 0x00, 0x10, 0xBC, 0x02, 0x60, 0xFE } },
        { kReportSet,   kCmdNoiseCancel,     1,   { 0x51, 0xC4, 0x0B, 0, 0, 0x03, 0x27, 0x20, 0x01, 0x00, 0xE6, 0xFE } },
        { kReportSet,   kCmdNoiseCancel,     0,   { 0x51, 0xC4, 0x0B, 0, 0, 0x03, 0x27, 0x20, 0x00, 0x00, 0xE7, 0xFE } },
        { kReportSet,   kCmdGain,            50,  { 0x51, 0xC4, 0x0B, 0, 0, 0x03, 0x28, 0x20, 0x32, 0x00, 0xB4, 0xFE } },
        { kReportSet,   kCmdFactoryReset,    1,   { 0x51, 0xC4, 0x0B, 0, 0, 0x03, 0x0A, 0x10, 0x01, 0x00, 0x13, 0xFF } },
        { kReportQuery, kCmdFirmwareVersion, 3,   { 0x51, 0xC4, 0x0B, 0, 0, 0x06, 0x0B, 0x00, 0x03, 0x00, 0x1D, 0xFF } },
        { kReportQuery, kCmdNoiseCancel,     2,   { 0x51, 0xC4, 0x0B, 0, 0, 0x06, 0x27, 0x20, 0x02, 0x00, 0xE2, 0xFE } },
        { kReportQuery, kCmdModelInfo,       3,   { 0x51, 0xC4, 0x0B, 0, 0, 0x06, 0x00, 0x00, 0x03, 0x00, 0x28, 0xFF } },
        // A negative value goes out as its two's complement and its bytes count as unsigned in the sum.
        { kReportSet,   kCmdGain,            -1,  { 0x51, 0xC4, 0x0B, 0, 0, 0x03, 0x28, 0x20, 0xFF, 0xFF, 0xE8, 0xFC } },
    };

    for (const auto& c : cases)
    {
        const auto report = frameReport (c.type, c.command, c.value);
        EXPECT_EQ (report, c.expected) << "command " << c.command << " value " << c.value;

        // This check does not depend on the expected bytes: the sum of bytes 1 to 9, without the
        // report id in byte 0, and the checksum must cancel out modulo 0x10000.
        uint16_t sum = 0;
        for (int i = 1; i <= 9; ++i)
            sum = (uint16_t) (sum + report[(size_t) i]);
        EXPECT_EQ ((uint16_t) (sum + computeChecksum (report.data())), 0);
    }
}

TEST (DeviceProtocol, ParsesInputReportsByType)
{
    // Byte 5 decides how many words are delivered: five for type 6, four for type 3, two for type
    // 4. The others are 0 even when the buffer holds bytes there. Words start at byte 6, low byte
    // first, so 27 20 gives 0x2027. The second and fourth are signed: 00 80 gives -32768, while FF
    // FF in the third stays 0xFFFF. A result of -1 rejects even a buffer with a well-formed start.
    const struct { const char* what; InputReport report; int result; std::optional<ReplyWords> expected; } cases[] =
    {
        { "type 6 firmware version", makeInput ({ 0x52, 0xC4, 0x0B, 0, 0, 6, 0x0B, 0, 3, 0, 1, 0, 0, 0, 7, 0 }), 64,
          ReplyWords { 0x000B, 3, 1, 0, 7, 0 } },
        { "type 3 status", makeInput ({ 0x52, 0xC4, 0x0B, 0, 0, 3, 0x27, 0x20, 1, 0, 0x28, 0x20, 50, 0, 9, 9 }), 64,
          ReplyWords { 0x2027, 1, 0x2028, 50, 0, 0 } },
        { "type 3 firmware version drops the patch", makeInput ({ 0x52, 0xC4, 0x0B, 0, 0, 3, 0x0B, 0, 3, 0, 1, 0, 0, 0, 7, 0 }), 64,
          ReplyWords { 0x000B, 3, 1, 0, 0, 0 } },
        { "type 4 delivers two words", makeInput ({ 0x52, 0xC4, 0x0B, 0, 0, 4, 0x27, 0x20, 2, 0, 5, 5, 6, 6, 7, 7 }), 64,
          ReplyWords { 0x2027, 2, 0, 0, 0, 0 } },
        { "signed words", makeInput ({ 0x52, 0xC4, 0x0B, 0, 0, 6, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x80, 0xFF, 0xFF }), 64,
          ReplyWords { 0xFFFF, -2, 0xFFFF, -32768, 0xFFFF, 0 } },
        { "type 5", makeInput ({ 0x52, 0xC4, 0x0B, 0, 0, 5, 0x27, 0x20 }), 64, std::nullopt },
        { "type 0", makeInput ({ 0x52, 0xC4, 0x0B, 0, 0, 0, 0x27, 0x20 }), 64, std::nullopt },
        { "wrong marker", makeInput ({ 0x52, 0xC5, 0x0B, 0, 0, 6, 0x0B, 0 }), 64, std::nullopt },
        { "failed read", makeInput ({ 0x52, 0xC4, 0x0B, 0, 0, 6, 0x0B, 0 }), -1, std::nullopt },
        { "timed out, zeroed buffer", InputReport {}, 0, std::nullopt },
    };

    for (const auto& c : cases)
        EXPECT_EQ (parseInputReport (c.report, c.result), c.expected) << c.what;

}

TEST (DeviceProtocol, ModelCodeFromWord5)
{
    // 0x3130 gives 1 and 0x3131 gives 11. The other words here keep the current code, so 0x3031,
    // which is 0x3130 with its bytes swapped, leaves 0 at 0 and 11 at 11.
    const struct { uint16_t word5; int current; int expected; } cases[] =
    {
        { 0x3130, 0, 1 }, { 0x3131, 0, 11 }, { 0x3131, 1, 11 },
        { 0x3031, 0, 0 }, { 0x3031, 11, 11 }, { 0x0000, 1, 1 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (modelCodeFromWord5 (c.word5, c.current), c.expected) << std::hex << c.word5;
}

TEST (DeviceProtocol, ANewerReplySupersedesAnOlderOneOnlyWhenItSetsAllTheOlderOneSets)
{
    // A state reply has the state in its third word and the gain in its fourth; a status report
    // has the state in its second and the gain in its fourth, after kCmdGain. Both set the same
    // two things, so either can replace the other.
    const ReplyWords stateOn { kCmdNoiseCancel, kQueryState, 1, 37, 0, 0 };
    const ReplyWords stateOff { kCmdNoiseCancel, kQueryState, 0, 12, 0, 0 };
    const ReplyWords statusReport { kCmdNoiseCancel, 0, kCmdGain, 80, 0, 0 };
    const ReplyWords otherReport { kCmdNoiseCancel, 1, 0x2000, 20, 0, 0 };
    const ReplyWords version106 { kCmdFirmwareVersion, kQueryInfo, 1, 0, 6, 0 };
    const ReplyWords version107 { kCmdFirmwareVersion, kQueryInfo, 1, 0, 7, 0 };
    const ReplyWords model1 { kCmdModelInfo, kQueryInfo, 1, 2, kModelWord5Code1, 0 };
    // 0x3232 names no model, so dropping model1 in favour of this reply would lose the model code.
    const ReplyWords modelUnknown { kCmdModelInfo, kQueryInfo, 1, 2, 0x3232, 0 };

    const struct { const char* what; ReplyWords newer, older; bool supersedes; } cases[] =
    {
        { "a state reply, a state reply",               stateOff,     stateOn,      true },
        { "a status report, a state reply",             statusReport, stateOn,      true },
        { "a state reply, a status report",             stateOn,      statusReport, true },
        { "a version, a version",                       version107,   version106,   true },
        { "the same model reply",                       model1,       model1,       true },
        { "a report that sets nothing, a state",        otherReport,  statusReport, false },
        { "a state, a report that sets nothing",        statusReport, otherReport,  false },
        { "a model reply naming no model, one naming one", modelUnknown, model1,    false },
        { "a state, a version",                         stateOn,      version106,   false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (supersedes (c.newer, c.older), c.supersedes) << c.what;
}
