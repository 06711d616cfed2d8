#pragma once

#include "SimulatedVrx50.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

namespace simulated_vrx50
{
    /** The microphone's firmware as the host sees it: it checks each output report, keeps the noise
        cancelling state and the gain, and answers with 64-byte input reports. Not thread-safe; the
        Simulator guards it. */
    class DeviceModel
    {
    public:
        using Report = std::vector<unsigned char>;

        static constexpr size_t outputReportSize = 12;
        static constexpr size_t inputReportSize = 64;

        /** A device with the firmware version and model word of its DeviceSpec, noise cancelling on, gain 50. */
        explicit DeviceModel (const DeviceSpec& spec);

        /** The 16-bit two's complement of the sum of count bytes: appended to them, the bytes and the
            little-endian checksum add up to 0 modulo 0x10000. */
        static uint16_t checksumOf (const unsigned char* bytes, size_t count) noexcept;

        /** True for exactly 12 bytes starting 51 C4 0B whose checksum over bytes 1 to 9 is right. */
        static bool isValidFrame (const unsigned char* data, size_t length) noexcept;

        /** An input report: 0x52, 0xC4, a length, two zero bytes, the type, the words little-endian,
            a checksum over everything from byte 1 to the last word, then zeros up to 64 bytes. */
        static Report makeInputReport (unsigned char type, std::initializer_list<uint16_t> words);

        /** Acts on one output report and returns the device's answer, if it gives one: nothing for a
            bad frame, a heartbeat or a command it does not know. */
        std::optional<Report> handleOutputReport (const unsigned char* data, size_t length);

        /** 1 while noise cancelling is on, 0 while it is off. */
        int noiseCancelState() const noexcept { return noiseCancelOn ? 1 : 0; }

        /** The current gain, 1 to 100. */
        int gain() const noexcept { return currentGain; }

    private:
        std::optional<Report> answerQuery (uint16_t command, uint16_t value) const;
        std::optional<Report> applySetting (uint16_t command, uint16_t value);
        Report statusReport() const;

        const uint16_t firmwareMajor, firmwareMinor, firmwarePatch, modelWord5;
        bool noiseCancelOn = true;
        int currentGain = 50;
    };
}
