#pragma once

/** What the updater writes into its progress file and the update page reads from it: the file's
    place below the application-data folder and the lines that end a run. Every other line is a
    percentage. Plain C++, so that both the updater and the program include it.
*/
namespace vx50updater::progress
{
    inline constexpr const char* folderName = "VX50";
    inline constexpr const char* fileName = "VX50_bin.txt";

    /** The last line of a run that wrote the firmware. */
    inline constexpr const char* succeededLine = "success 1";

    /** The last line of a run that failed. */
    inline constexpr const char* failedLine = "success -1";
}
