/*
 * Plays the device's side of the protocol: it takes one raw output report, changes its state if
 * asked to and builds the input report that answers it. handleOutputReport() checks the frame
 * first and then goes by the type byte to answerQuery(), which changes nothing, or to
 * applySetting(), the one place where noise cancelling and gain change. Both build their answers
 * with makeInputReport(), which adds the length and the checksum.
 */
#include "DeviceModel.h"

#include <algorithm>

namespace simulated_vrx50
{
    namespace
    {
        // The protocol values are written out here and not taken from DeviceProtocol.h, so a
        // change there does not reach the simulated device by itself. Both sides must be kept in
        // step.
        constexpr unsigned char outputReportId = 0x51;
        constexpr unsigned char inputReportId = 0x52;
        constexpr unsigned char frameMarker = 0xC4;
        constexpr unsigned char frameLength = 0x0B;
        constexpr unsigned char reportSet = 3;
        constexpr unsigned char reportQuery = 6;

        constexpr uint16_t cmdModelInfo = 0x0000;
        constexpr uint16_t cmdFirmwareVersion = 0x000B;
        constexpr uint16_t cmdFactoryReset = 0x100A;
        constexpr uint16_t cmdNoiseCancel = 0x2027;
        constexpr uint16_t cmdGain = 0x2028;
        constexpr uint16_t queryState = 2;
        constexpr uint16_t queryInfo = 3;

        constexpr uint16_t modelWord3 = 0x0001;
        constexpr uint16_t modelWord4 = 0x0002;
        // Used by the factory reset; it has to equal the initial value of currentGain in the
        // header for a reset to restore the starting state.
        constexpr int defaultGain = 50;
        constexpr int minimumGain = 1;
        constexpr int maximumGain = 100;

        // Low byte first: 27 20 gives 0x2027. The caller must make sure that offset + 1 is still
        // within the data.
        uint16_t wordAt (const unsigned char* data, size_t offset) noexcept
        {
            return (uint16_t) (data[offset] | (data[offset + 1] << 8));
        }
    }

    DeviceModel::DeviceModel (const DeviceSpec& spec)
        : firmwareMajor (spec.firmwareMajor),
          firmwareMinor (spec.firmwareMinor),
          firmwarePatch (spec.firmwarePatch),
          modelWord5 (spec.modelWord5)
    {
    }

    uint16_t DeviceModel::checksumOf (const unsigned char* bytes, size_t count) noexcept
    {
        uint16_t sum = 0;

        for (size_t i = 0; i < count; ++i)
            sum = (uint16_t) (sum + bytes[i]);

        // The cast matters for a sum of 0, where 0x10000 does not fit and becomes 0. A sum of
        // 0x01A0 gives 0xFE60.
        return (uint16_t) (0x10000 - sum);
    }

    bool DeviceModel::isValidFrame (const unsigned char* data, size_t length) noexcept
    {
        // The order counts: the null and length checks come before any byte is read, and the last
        // line needs all 12 bytes. Bytes 3 and 4 are not compared with anything, but they do enter
        // the checksum.
        return data != nullptr
            && length == outputReportSize
            && data[0] == outputReportId
            && data[1] == frameMarker
            && data[2] == frameLength
            && wordAt (data, 10) == checksumOf (data + 1, 9);
    }

    DeviceModel::Report DeviceModel::makeInputReport (unsigned char type, std::initializer_list<uint16_t> words)
    {
        Report report (inputReportSize, 0);
        // The checksum follows the last word: at offset 16 for five words, 14 for four. At most 28
        // words fit, as both checksum bytes must lie within the 64; the callers here pass four or
        // five.
        const auto checksumOffset = 6 + 2 * words.size();

        report[0] = inputReportId;
        report[1] = frameMarker;
        // The length byte equals the index of the last checksum byte, 17 for five words. It must
        // be set before the checksum is taken, because the sum includes it.
        report[2] = (unsigned char) (checksumOffset + 1);
        report[5] = type;

        auto offset = (size_t) 6;

        for (const auto word : words)
        {
            report[offset++] = (unsigned char) (word & 0xFF);
            report[offset++] = (unsigned char) (word >> 8);
        }

        const auto checksum = checksumOf (report.data() + 1, checksumOffset - 1);
        report[checksumOffset] = (unsigned char) (checksum & 0xFF);
        report[checksumOffset + 1] = (unsigned char) (checksum >> 8);
        return report;
    }

    std::optional<DeviceModel::Report> DeviceModel::handleOutputReport (const unsigned char* data, size_t length)
    {
        if (! isValidFrame (data, length))
            return std::nullopt;

        // The frame check has established the length, so the words at 6 and 8 are there to read.
        const auto command = wordAt (data, 6);
        const auto value = wordAt (data, 8);

        switch (data[5])
        {
            case reportQuery: return answerQuery (command, value);
            case reportSet:   return applySetting (command, value);
            default:          return std::nullopt;
        }
    }

    std::optional<DeviceModel::Report> DeviceModel::answerQuery (uint16_t command, uint16_t value) const
    {
        // A query is answered only when command and value both match; the firmware command with
        // queryState, for example, gets no answer.
        if (command == cmdFirmwareVersion && value == queryInfo)
            return makeInputReport (reportQuery, { cmdFirmwareVersion, queryInfo, firmwareMajor, firmwareMinor, firmwarePatch });

        if (command == cmdModelInfo && value == queryInfo)
            return makeInputReport (reportQuery, { cmdModelInfo, queryInfo, modelWord3, modelWord4, modelWord5 });

        if (command == cmdNoiseCancel && value == queryState)
            return makeInputReport (reportQuery, { cmdNoiseCancel, queryState, (uint16_t) noiseCancelState(), (uint16_t) currentGain, 0 });

        return std::nullopt;
    }

    std::optional<DeviceModel::Report> DeviceModel::applySetting (uint16_t command, uint16_t value)
    {
        switch (command)
        {
            case cmdGain:
                // The value is read as signed before clamping, so 0xFFFF is -1 and gives gain 1;
                // read as unsigned it would be 65535 and give 100. A value of 0 gives 1, and 150
                // gives 100.
                currentGain = std::clamp ((int) (int16_t) value, minimumGain, maximumGain);
                return statusReport();

            case cmdNoiseCancel:
                noiseCancelOn = value != 0;
                return statusReport();

            case cmdFactoryReset:
                // Any value but 1 leaves the state alone and gets no answer.
                if (value != 1)
                    return std::nullopt;

                noiseCancelOn = true;
                currentGain = defaultGain;
                return statusReport();

            default:
                return std::nullopt;
        }
    }

    // Sent after every accepted setting, even one that changed nothing, and with the gain as
    // clamped. The state is the second word here but the third in the answer to a state query.
    DeviceModel::Report DeviceModel::statusReport() const
    {
        return makeInputReport (reportSet, { cmdNoiseCancel, (uint16_t) noiseCancelState(), cmdGain, (uint16_t) currentGain });
    }
}
