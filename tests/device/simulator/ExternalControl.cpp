/*
 * Turns environment variables into settings once, at construction, and afterwards serves two live
 * channels: a log that is appended to and a control file that is read afresh on each request.
 * Values that cannot be used fall back to defaults instead of stopping the program.
 */
#include "ExternalControl.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace simulated_vrx50
{
    namespace
    {
        constexpr int maximumDeviceCount = 16;
        constexpr size_t controlTextLimit = 256;

        // An unset variable reads like an empty one; a std::string must not be built from the null
        // that getenv returns for it.
        std::string environmentText (const char* name)
        {
            const auto* value = std::getenv (name);
            return value != nullptr ? value : "";
        }

        int parseDeviceCount (const std::string& text)
        {
            if (text.empty())
                return 1;

            char* end = nullptr;
            const auto count = std::strtol (text.c_str(), &end, 10);

            // Trailing characters void the whole number: "3x" gives 1, as does "-2", while "0" is
            // accepted and plugs in nothing.
            if (*end != '\0' || count < 0)
                return 1;

            // Capped while still a long, so a huge number cannot overflow the int: "40" gives 16.
            return (int) std::min (count, (long) maximumDeviceCount);
        }
    }

    ExternalControl::ExternalControl()
        : deviceCount (parseDeviceCount (environmentText ("VRX50_SIM_DEVICES"))),
          controlPath (environmentText ("VRX50_SIM_CONTROL"))
    {
        // Text that is no number counts as 0, and so does a negative one.
        stallMs = std::max (0, std::atoi (environmentText ("VRX50_SIM_WRITE_STALL_MS").c_str()));
        stallFails = environmentText ("VRX50_SIM_WRITE_FAILS") == "1";

        const auto logPath = environmentText ("VRX50_SIM_LOG");

        if (! logPath.empty())
            log.open (logPath, std::ios::app);
    }

    void ExternalControl::logWrite (std::chrono::milliseconds sinceStart, const unsigned char* bytes, size_t length)
    {
        if (! log.is_open())
            return;

        std::string line = std::to_string (sinceStart.count());

        for (size_t i = 0; i < length; ++i)
        {
            // Room for a space, two digits and the terminating zero.
            char hex[4];
            std::snprintf (hex, sizeof (hex), " %02X", bytes[i]);
            line += hex;
        }

        log << line << '\n';
        log.flush();
    }

    void ExternalControl::logStall (std::chrono::milliseconds sinceStart)
    {
        if (! log.is_open())
            return;

        log << sinceStart.count() << " stalling\n";
        log.flush();
    }

    ExternalControl::Request ExternalControl::currentRequest() const
    {
        if (controlPath.empty())
            return Request::none;

        std::ifstream file (controlPath);
        std::string text (controlTextLimit, '\0');
        file.read (text.data(), (std::streamsize) text.size());
        // A missing or short file is no error: gcount() is then 0 or the length read, and the text
        // shrinks to that.
        text.resize ((size_t) file.gcount());

        // Must be tested first, because "unplug" also contains "plug".
        if (text.find ("unplug") != std::string::npos)
            return Request::unplug;

        if (text.find ("plug") != std::string::npos)
            return Request::plug;

        return Request::none;
    }
}
