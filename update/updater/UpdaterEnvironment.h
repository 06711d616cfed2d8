#pragma once

#include <optional>
#include <string>

namespace vx50updater
{

/** How a run behaves: normal tries to flash the device; the others play a scripted run for tests. */
enum class RunMode
{
    normal,
    success,
    failure,
    stall,
    hundred,
    garbage
};

/** The environment values the updater reads, captured once at start; std::nullopt means unset. */
struct EnvironmentValues
{
    std::optional<std::string> xdgConfigHome;
    std::optional<std::string> home;
    std::optional<std::string> simulate;
    std::optional<std::string> stepMs;
    std::optional<std::string> stallMs;
};

constexpr int defaultStepMs = 200;
constexpr int maximumStepMs = 10000;
constexpr int defaultStallMs = 600000;
constexpr int maximumStallMs = 600000;

/** Reads XDG_CONFIG_HOME, HOME, VX50_UPDATER_SIMULATE, VX50_UPDATER_STEP_MS and VX50_UPDATER_STALL_MS. */
EnvironmentValues readEnvironment();

/** Joins a folder and a child name with exactly one "/" between them. */
std::string joinPath (const std::string& folder, const std::string& child);

/** Parses a whole decimal number of milliseconds (optional sign, digits only) and clamps it to
    minimum..maximum; an unset, empty or non-numeric text gives defaultValue.
*/
int parseMilliseconds (const std::optional<std::string>& text, int defaultValue, int minimum, int maximum);

/** The run mode named by VX50_UPDATER_SIMULATE: unset or empty is normal; an unknown name gives std::nullopt. */
std::optional<RunMode> parseRunMode (const std::optional<std::string>& value);

/** The names parseRunMode accepts, for messages, e.g. "success, failure, stall, hundred, garbage". */
std::string simulationModeNames();

} // namespace vx50updater
