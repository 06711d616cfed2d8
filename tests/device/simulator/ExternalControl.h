#pragma once

#include <chrono>
#include <cstddef>
#include <fstream>
#include <string>

namespace simulated_vrx50
{
    /** How a program run against the simulated library is steered from outside, read once from the
        environment: VRX50_SIM_DEVICES (devices plugged at start, default 1), VRX50_SIM_LOG (a file that
        receives one line per written report) and VRX50_SIM_CONTROL (a file whose text "unplug" or
        "plug" pulls the devices or plugs them back). Not thread-safe; the Simulator guards it. */
    class ExternalControl
    {
    public:
        enum class Request { none, unplug, plug };

        /** Reads the three variables; a missing or unusable VRX50_SIM_DEVICES gives 1, values above 16
            give 16. A log file that cannot be opened is left out. */
        ExternalControl();

        /** How many devices to plug in at the first hidapi call. */
        int initialDeviceCount() const noexcept { return deviceCount; }

        /** Appends "MILLISECONDS B0 B1 ..." (upper-case hex) to the log and flushes it; nothing
            without a log. */
        void logWrite (std::chrono::milliseconds sinceStart, const unsigned char* bytes, size_t length);

        /** What the control file asks for now: unplug when it contains "unplug", else plug when it
            contains "plug", else (also without a control file) none. */
        Request currentRequest() const;

    private:
        int deviceCount = 1;
        std::ofstream log;
        std::string controlPath;
    };
}
