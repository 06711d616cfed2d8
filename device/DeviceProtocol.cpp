/*
 * Translates between command words and the device's byte layout, without keeping any state.
 * Outgoing values are framed and closed with a checksum; incoming buffers are checked for marker
 * and type before words are taken from them. The remaining functions judge words already parsed:
 * whether one reply replaces another, and which model code one names.
 */
#include "DeviceProtocol.h"

namespace DeviceProtocol
{
    namespace
    {
        uint16_t readWord (const InputReport& buffer, size_t offset) noexcept
        {
            // The low byte comes first: 0x27 followed by 0x20 reads as 0x2027.
            return (uint16_t) (buffer[offset] | (buffer[offset + 1] << 8));
        }
    }

    uint16_t computeChecksum (const uint8_t* report) noexcept
    {
        uint16_t sum = 0;

        for (int i = 1; i <= 9; ++i)
            sum = (uint16_t) (sum + report[i]);

        // For a set report of command 0x1000 with value 700 (0x02BC), the sum is 0xC4 + 0x0B +
        // 0x03 + 0x10 + 0xBC + 0x02 = 0x01A0, so the checksum is 0xFE60, stored as 0x60, 0xFE.
        return (uint16_t) (0x10000 - sum);
    }

    OutputReport frameReport (uint8_t reportType, uint16_t command, int16_t value) noexcept
    {
        const auto rawValue = (uint16_t) value;

        OutputReport report { kOutputReportId, kFrameMarker, kFrameLength, 0, 0, reportType,
                              (uint8_t) (command & 0xff), (uint8_t) (command >> 8),
                              (uint8_t) (rawValue & 0xff), (uint8_t) (rawValue >> 8),
                              0, 0 };

        // Taken once bytes 1 to 9 are final; bytes 10 and 11 lie outside the sum.
        const auto checksum = computeChecksum (report.data());
        report[10] = (uint8_t) (checksum & 0xff);
        report[11] = (uint8_t) (checksum >> 8);
        return report;
    }

    bool ReplyWords::operator== (const ReplyWords& other) const noexcept
    {
        return command == other.command && value == other.value && word3 == other.word3
            && word4 == other.word4 && word5 == other.word5 && word6 == other.word6;
    }

    std::optional<ReplyWords> parseInputReport (const InputReport& buffer, int readResult) noexcept
    {
        // A timed-out read returns 0 and leaves the buffer zeroed, so the marker test rejects it.
        if (readResult == -1 || buffer[1] != kFrameMarker)
            return {};

        const auto type = buffer[5];

        if (type != kReportSet && type != kReportShort && type != kReportQuery)
            return {};

        ReplyWords words;
        words.command = readWord (buffer, 6);
        words.value = (int16_t) readWord (buffer, 8);

        if (type == kReportShort)
            return words;

        words.word3 = readWord (buffer, 10);
        words.word4 = (int16_t) readWord (buffer, 12);

        if (type == kReportQuery)
            words.word5 = readWord (buffer, 14);

        return words;
    }

    bool supersedes (const ReplyWords& newer, const ReplyWords& older) noexcept
    {
        const auto tellsState = [] (const ReplyWords& w)
        {
            // Either sign is enough: a reply with value 2 replaces a waiting one whose word3 is
            // 0x2028, and the other way round.
            return w.command == kCmdNoiseCancel && (w.value == kQueryState || w.word3 == kCmdGain);
        };

        const auto tellsVersion = [] (const ReplyWords& w)
        {
            return w.command == kCmdFirmwareVersion && w.value == kQueryInfo;
        };

        return newer == older
            || (tellsState (newer) && tellsState (older))
            || (tellsVersion (newer) && tellsVersion (older));
    }

    int modelCodeFromWord5 (uint16_t word5, int currentCode) noexcept
    {
        // 0x3131 gives 11, while an unlisted word5 with currentCode 1 leaves 1.
        switch (word5)
        {
            case kModelWord5Code1:  return 1;
            case kModelWord5Code11: return 11;
            default:                return currentCode;
        }
    }
}
