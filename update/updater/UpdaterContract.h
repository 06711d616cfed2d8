#pragma once

#include <cstddef>
#include <optional>
#include <string>

/** What the program and the updater must agree on, in one place: where the application-data folder
    is, what the updater writes into its progress file there and where a firmware file keeps its
    version. Plain C++, so that both the updater and the program include it.
*/
namespace vx50updater
{
    /** The application-data folder: xdgConfigHome when it is an absolute path, else home + "/.config"
        when home is an absolute path, else std::nullopt (the folder cannot be resolved). The
        environment expands no "~" and no relative path.
    */
    inline std::optional<std::string> resolveAppDataFolder (const std::optional<std::string>& xdgConfigHome,
                                                            const std::optional<std::string>& home)
    {
        const auto isAbsolute = [] (const std::optional<std::string>& path)
        {
            return path.has_value() && ! path->empty() && path->front() == '/';
        };

        if (isAbsolute (xdgConfigHome))
            return *xdgConfigHome;

        if (isAbsolute (home))
            return *home + (home->back() == '/' ? "" : "/") + ".config";

        return std::nullopt;
    }

    /** The progress file, folderName/fileName below the application-data folder: every line the
        updater writes is a percentage, except the one that ends a run.
    */
    namespace progress
    {
        inline constexpr const char* folderName = "VX50";
        inline constexpr const char* fileName = "VX50_bin.txt";

        /** The last line of a run that wrote the firmware. */
        inline constexpr const char* succeededLine = "success 1";

        /** The last line of a run that failed. */
        inline constexpr const char* failedLine = "success -1";
    }

    /** A firmware file's version: three unsigned bytes (major, minor, patch) from versionOffset on. */
    namespace firmware
    {
        inline constexpr std::size_t versionOffset = 88;
        inline constexpr std::size_t versionLength = 3;
    }
}
