#pragma once

#include "FirmwareFile.h"
#include "UpdaterEnvironment.h"

#include <string>
#include <vector>

namespace vx50updater
{

constexpr int exitSucceeded = 0;
constexpr int exitFailed = 1;
constexpr int exitStalled = 2;
constexpr int exitUsage = 64;
constexpr int exitCannotWrite = 74;
constexpr int exitNoAppDataFolder = 78;

/** What one run does once its progress file is open: the lines it writes in order (without line
    endings), whether it then stalls, the line it prints on standard error (empty for none) and its exit code.
*/
struct RunPlan
{
    std::vector<std::string> lines;
    bool stallsAfterLines = false;
    std::string errorLine;
    int exitCode = exitSucceeded;
};

/** The run for a mode and a checked command line: a refused firmware file always ends in
    progress::failedLine; in normal mode an accepted one fails too, since this build cannot flash the device.
*/
RunPlan planRun (RunMode mode, const FirmwareCheck& check);

} // namespace vx50updater
