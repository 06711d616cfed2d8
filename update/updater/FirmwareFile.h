#pragma once

#include "UpdaterContract.h"

#include <cstddef>
#include <string>
#include <vector>

namespace vx50updater
{

/** The firmware version stored in a firmware file: three unsigned bytes from firmware::versionOffset on. */
struct FirmwareVersion
{
    int majorNumber = 0;
    int minorNumber = 0;
    int patchNumber = 0;

    /** The version as "major.minor.patch", e.g. "1.0.7". */
    std::string toString() const;
};

/** Why a firmware file was refused; none means it can be handed to the device. */
enum class FirmwareProblem
{
    none,
    wrongArgumentCount,
    emptyPath,
    notFound,
    notRegularFile,
    unreadable,
    tooShort
};

/** The outcome of checking the command line and its firmware file. */
struct FirmwareCheck
{
    FirmwareProblem problem = FirmwareProblem::none;
    FirmwareVersion version;    // valid only when problem is none
    std::string message;        // one line for standard error when problem is not none

    /** True when the firmware file was accepted. */
    bool isAccepted() const noexcept { return problem == FirmwareProblem::none; }
};

constexpr std::size_t minimumFirmwareSize = firmware::versionOffset + firmware::versionLength;

/** Checks the command-line arguments (program name excluded): exactly one, the firmware file path,
    which is then checked with checkFirmwareFile.
*/
FirmwareCheck checkArguments (const std::vector<std::string>& arguments);

/** Checks that path (taken literally, percent escapes included) names an existing, regular, readable
    file of at least minimumFirmwareSize bytes, and reads its version. Never blocks on special files.
*/
FirmwareCheck checkFirmwareFile (const std::string& path);

} // namespace vx50updater
