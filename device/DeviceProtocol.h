#pragma once

#include <array>
#include <cstdint>
#include <optional>

/** The VRX50's report format and command set: 12-byte output reports that set something on the
    device or query it, and the 64-byte input reports it sends back. Pure functions, no I/O.
*/
namespace DeviceProtocol
{
    //==============================================================================
    constexpr uint16_t kDeviceVendorId   = 0x352F;
    constexpr uint16_t kDeviceProductIdA = 0x0105;
    constexpr uint16_t kDeviceProductIdB = 0x0107;

    constexpr uint8_t kOutputReportId = 0x51;
    constexpr uint8_t kFrameMarker    = 0xC4;
    constexpr uint8_t kFrameLength    = 0x0B;

    constexpr uint8_t kReportSet   = 0x03;
    constexpr uint8_t kReportShort = 0x04;
    constexpr uint8_t kReportQuery = 0x06;

    constexpr uint16_t kCmdModelInfo       = 0x0000;
    constexpr uint16_t kCmdFirmwareVersion = 0x000B;
    constexpr uint16_t kCmdHeartbeat       = 0x1000;
    constexpr uint16_t kCmdFactoryReset    = 0x100A;
    constexpr uint16_t kCmdNoiseCancel     = 0x2027;
    constexpr uint16_t kCmdGain            = 0x2028;

    constexpr int16_t kQueryState = 2;
    constexpr int16_t kQueryInfo  = 3;

    constexpr uint16_t kModelWord5Code1  = 0x3130;
    constexpr uint16_t kModelWord5Code11 = 0x3131;

    constexpr int kOutputReportSize = 12;
    constexpr int kInputReportSize  = 64;

    constexpr int kHeartbeatPeriodMs = 700;
    constexpr int kReadTimeoutMs     = 100;
    constexpr int kReadPauseMs       = 20;
    constexpr int kScanPauseMs       = 560;
    constexpr int kQueryPauseMs      = 60;

    // The link's guards against a device that stalls or floods. A write to a working device takes a
    // few milliseconds; one still under way after two heartbeat periods means the device has missed
    // its keep-alive, so the link counts as lost. The kernel itself gives up on such a write after 5 s.
    constexpr int kWriteStallLimitMs   = 1500;
    constexpr int kWriterStopWaitMs    = 300;   // at destruction, for a write under way
    constexpr int kWriteQueueCapacity  = 32;    // reports and pauses waiting to be written
    constexpr int kReopenPauseFirstMs  = 1000;  // after a lost link, doubled at each loss in a row
    constexpr int kReopenPauseMaxMs    = 16000;
    constexpr int kLinkSettledMs       = 10000; // a link that lasted this long starts the doubling again
    constexpr int kReplyBacklogLimit   = 64;    // replies waiting for the message thread

    using OutputReport = std::array<uint8_t, kOutputReportSize>;
    using InputReport  = std::array<uint8_t, kInputReportSize>;

    //==============================================================================
    /** The checksum of an output report: the two's complement of the 16-bit sum of bytes 1 to 9. */
    uint16_t computeChecksum (const uint8_t* report) noexcept;

    /** Frames a report of the given type (kReportSet or kReportQuery) for a command and value,
        checksum included. The value is written as its 16-bit two's complement, little-endian.
    */
    OutputReport frameReport (uint8_t reportType, uint16_t command, int16_t value) noexcept;

    /** The six words an input report hands to the reply callback. */
    struct ReplyWords
    {
        uint16_t command = 0;
        int16_t value = 0;
        uint16_t word3 = 0;
        int16_t word4 = 0;
        uint16_t word5 = 0;
        int16_t word6 = 0;

        bool operator== (const ReplyWords& other) const noexcept;
    };

    /** Parses a zero-filled 64-byte input buffer after a read that returned readResult. Nothing is
        yielded for a failed read (-1), a report whose byte 1 is not the frame marker, or a report type
        other than 3, 4 and 6. Type 3 delivers four words, type 4 two, type 6 five; the others are 0.
    */
    std::optional<ReplyWords> parseInputReport (const InputReport& buffer, int readResult) noexcept;

    /** Whether a newer reply makes an older one that has not been handled yet pointless: both tell the
        noise-cancelling state and the gain (a state reply, or a status report of the gain), both tell
        the firmware version, or the two are the same. Handling only the newer one leaves the window
        as handling both would.
    */
    bool supersedes (const ReplyWords& newer, const ReplyWords& older) noexcept;

    /** The model code that a model-information reply's word5 names (1 or 11), or currentCode when it
        names neither.
    */
    int modelCodeFromWord5 (uint16_t word5, int currentCode) noexcept;
}
