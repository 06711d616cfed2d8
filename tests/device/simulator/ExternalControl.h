#pragma once

#include <chrono>
#include <cstddef>
#include <fstream>
#include <string>

namespace simulated_vrx50
{
    /** How a program run against the simulated library is steered from outside, read once from the
        environment: VRX50_SIM_DEVICES (devices plugged at start, default 1), VRX50_SIM_LOG (a file that
        receives one line per written report), VRX50_SIM_CONTROL (a file whose text "unplug" or
        "plug" pulls the devices or plugs them back) and VRX50_SIM_WRITE_STALL_MS with
        VRX50_SIM_WRITE_FAILS (writes that stall, then maybe fail). Not thread-safe; the Simulator guards it. */
    class ExternalControl
    {
    public:
        enum class Request { none, unplug, plug };

        /** Reads the variables; a missing or unusable VRX50_SIM_DEVICES gives 1, values above 16
            give 16. A log file that cannot be opened is left out. */
        ExternalControl();

        /** How many devices to plug in at the first hidapi call. */
        int initialDeviceCount() const noexcept { return deviceCount; }

        /** How long each write to those devices stalls (VRX50_SIM_WRITE_STALL_MS, default 0), and
            whether it then fails (VRX50_SIM_WRITE_FAILS set to 1). */
        int writeStallMs() const noexcept       { return stallMs; }
        bool failsAfterStall() const noexcept   { return stallFails; }

        /** Appends "MILLISECONDS stalling" to the log when a write begins to stall. */
        void logStall (std::chrono::milliseconds sinceStart);

        /** Appends "MILLISECONDS B0 B1 ..." (upper-case hex) to the log and flushes it; nothing
            without a log. */
        void logWrite (std::chrono::milliseconds sinceStart, const unsigned char* bytes, size_t length);

        /** What the control file asks for now: unplug when it contains "unplug", else plug when it
            contains "plug", else (also without a control file) none. */
        Request currentRequest() const;

    private:
        int deviceCount = 1;
        int stallMs = 0;
        bool stallFails = false;
        std::ofstream log;
        std::string controlPath;
    };
}
