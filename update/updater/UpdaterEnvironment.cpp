/*
 * Captures environment variables as optional strings and turns such texts into run settings. One
 * table links mode names to RunMode values, and both parseRunMode and simulationModeNames walk it,
 * so a mode added there is accepted and listed in messages together. The parsers take the captured
 * texts as arguments and do not read the environment themselves.
 */
#include "UpdaterEnvironment.h"

#include <array>
#include <cstdlib>
#include <limits>
#include <utility>

namespace vx50updater
{

namespace
{
    const std::array<std::pair<const char*, RunMode>, 5> simulationModes { {
        { "success", RunMode::success },
        { "failure", RunMode::failure },
        { "stall", RunMode::stall },
        { "hundred", RunMode::hundred },
        { "garbage", RunMode::garbage },
    } };

    std::optional<std::string> environmentValue (const char* name)
    {
        // A variable set to nothing yields an empty string, not nullopt; the parsers below treat
        // both alike.
        if (const char* value = std::getenv (name))
            return std::string (value);

        return std::nullopt;
    }
}

EnvironmentValues readEnvironment()
{
    return { environmentValue ("XDG_CONFIG_HOME"),
             environmentValue ("HOME"),
             environmentValue ("VX50_UPDATER_SIMULATE"),
             environmentValue ("VX50_UPDATER_STEP_MS"),
             environmentValue ("VX50_UPDATER_STALL_MS") };
}

std::string joinPath (const std::string& folder, const std::string& child)
{
    if (! folder.empty() && folder.back() == '/')
        return folder + child;

    return folder + "/" + child;
}

int parseMilliseconds (const std::optional<std::string>& text, int defaultValue, int minimum, int maximum)
{
    if (! text.has_value())
        return defaultValue;

    const std::string& digits = *text;
    std::size_t position = 0;
    const bool negative = ! digits.empty() && digits.front() == '-';

    if (! digits.empty() && (digits.front() == '-' || digits.front() == '+'))
        ++position;

    // Catches an empty text as well as a lone sign.
    if (position == digits.size())
        return defaultValue;

    constexpr long long saturation = std::numeric_limits<int>::max();
    long long magnitude = 0;

    for (; position < digits.size(); ++position)
    {
        const char c = digits[position];

        if (c < '0' || c > '9')
            return defaultValue;

        // Stops growing once the int maximum is reached, so a long text cannot overflow: the last
        // step starts from 2147483646 at most and stays near 21 billion. The loop still goes on,
        // since a later non-digit must give the default.
        if (magnitude < saturation)
            magnitude = magnitude * 10 + (c - '0');
    }

    const long long value = negative ? -magnitude : magnitude;

    // With a minimum of 0, "-5" gives 0.
    if (value < minimum)
        return minimum;

    if (value > maximum)
        return maximum;

    return static_cast<int> (value);
}

std::optional<RunMode> parseRunMode (const std::optional<std::string>& value)
{
    if (! value.has_value() || value->empty())
        return RunMode::normal;

    for (const auto& [name, mode] : simulationModes)
        if (*value == name)
            return mode;

    return std::nullopt;
}

std::string simulationModeNames()
{
    std::string names;

    for (const auto& entry : simulationModes)
    {
        if (! names.empty())
            names += ", ";

        names += entry.first;
    }

    return names;
}

} // namespace vx50updater
