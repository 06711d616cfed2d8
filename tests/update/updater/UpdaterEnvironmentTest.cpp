/*
 * Checks how environment values become settings: the application-data folder, a waiting time in
 * milliseconds and the run mode. The functions under test take the values as optional strings, so
 * each case can tell an unset variable from an empty one without touching the real environment.
 * Each test is a table of inputs and expected results.
 */
#include "UpdaterContract.h"
#include "UpdaterEnvironment.h"

#include <gtest/gtest.h>

namespace vx50updater
{
namespace
{

using Text = std::optional<std::string>;

TEST (UpdaterContract, ResolvesTheAppDataFolder)
{
    struct Case { Text xdg, home, expected; };

    // An absolute XDG value wins and is returned as it stands, with its trailing slash. Otherwise
    // an absolute home gets ".config" appended without doubling the slash, and with neither there
    // is no result. A "~" is not expanded, so it counts as relative.
    const Case cases[] = {
        { "/data/config", "/home/user", "/data/config" },
        { "/data/config/", "/home/user", "/data/config/" },
        { "/data/config", std::nullopt, "/data/config" },
        { "relative/config", "/home/user", "/home/user/.config" },
        { "", "/home/user", "/home/user/.config" },
        { std::nullopt, "/home/user", "/home/user/.config" },
        { std::nullopt, "/home/user/", "/home/user/.config" },
        { std::nullopt, "/", "/.config" },
        { "relative", std::nullopt, std::nullopt },
        { std::nullopt, std::nullopt, std::nullopt },
        { std::nullopt, "", std::nullopt },
        { "", "home/user", std::nullopt },
        { "~/.config", "~", std::nullopt },
    };

    for (const auto& c : cases)
        EXPECT_EQ (resolveAppDataFolder (c.xdg, c.home), c.expected)
            << "XDG_CONFIG_HOME=" << c.xdg.value_or ("<unset>") << " HOME=" << c.home.value_or ("<unset>");
}

TEST (UpdaterEnvironment, ParsesAndClampsMilliseconds)
{
    struct Case { Text text; int expected; };

    // Text that is no whole decimal number gives the default of 200, while a number out of range
    // is clamped to 0 or 10000, however many digits it has. "010" is ten, not octal eight. The
    // last literal is split because "\02" would be a single octal escape, and its length of 3
    // keeps the NUL inside the string.
    const Case cases[] = {
        { std::nullopt, 200 },
        { "", 200 },
        { "0", 0 },
        { "1", 1 },
        { "350", 350 },
        { "+35", 35 },
        { "010", 10 },
        { "10000", 10000 },
        { "10001", 10000 },
        { "99999999999999999999999", 10000 },
        { "-5", 0 },
        { "-99999999999999999999999", 0 },
        { "-", 200 },
        { "+", 200 },
        { "abc", 200 },
        { "12ms", 200 },
        { " 12", 200 },
        { "12 ", 200 },
        { "1.5", 200 },
        { "0x10", 200 },
        { std::string ("1\0" "2", 3), 200 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (parseMilliseconds (c.text, defaultStepMs, 0, maximumStepMs), c.expected)
            << "text \"" << c.text.value_or ("<unset>") << "\"";
}

TEST (UpdaterEnvironment, ParsesTheSimulationMode)
{
    struct Case { Text value; std::optional<RunMode> expected; };

    // Unset and empty both mean normal, but the word "normal" is refused. Names must match
    // exactly, including case and spaces.
    const Case cases[] = {
        { std::nullopt, RunMode::normal },
        { "", RunMode::normal },
        { "success", RunMode::success },
        { "failure", RunMode::failure },
        { "stall", RunMode::stall },
        { "hundred", RunMode::hundred },
        { "garbage", RunMode::garbage },
        { "normal", std::nullopt },
        { "Success", std::nullopt },
        { "success ", std::nullopt },
        { "1", std::nullopt },
    };

    for (const auto& c : cases)
        EXPECT_EQ (parseRunMode (c.value), c.expected) << "value \"" << c.value.value_or ("<unset>") << "\"";
}

} // namespace
} // namespace vx50updater
