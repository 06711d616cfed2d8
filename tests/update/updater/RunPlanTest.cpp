/*
 * Checks the plan that planRun makes from a run mode and a firmware check: the lines to write, the
 * error line, the exit code and whether the run stalls. No process or file is involved, so the
 * plan's contents can be compared directly. One group of tests passes an accepted check and
 * compares the modes with each other; the last passes refused checks and expects the mode to make
 * no difference. The helpers from ProgressText read the lines as a progress reader would.
 */
#include "RunPlan.h"

#include "ProgressText.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vx50updater
{
namespace
{

// Sets only the version and relies on a fresh FirmwareCheck standing for an accepted file.
FirmwareCheck acceptedVersion107()
{
    FirmwareCheck check;
    check.version = { 1, 0, 7 };
    return check;
}

/** The percentages at the start of a plan's lines, which must rise strictly within 0..100. */
std::vector<int> leadingPercentages (const RunPlan& plan)
{
    std::vector<int> percentages;

    for (const auto& line : plan.lines)
    {
        // A percentage is one or more digits followed by a single closing '%': the first character
        // that is no digit must be the last one. "40%" passes, while "%", "-5%" and "success 1"
        // end the collection.
        if (line.size() < 2 || line.back() != '%' || line.find_first_not_of ("0123456789") != line.size() - 1)
            break;

        percentages.push_back (progressNumber (line));
    }

    return percentages;
}

TEST (RunPlan, EachModeEndsAsTheReaderExpects)
{
    struct Case
    {
        RunMode mode;
        std::string lastLine;
        int exitCode;
        bool stalls;
        bool printsError;
    };

    // Garbage ends with an empty line, so its last non-empty line is the one of 102400 characters
    // before it. Stall has an exit code as well, for a run that outlasts its waiting time.
    const Case cases[] = {
        { RunMode::normal, "success -1", 1, false, true },
        { RunMode::success, "success 1", 0, false, false },
        { RunMode::failure, "success -1", 1, false, true },
        { RunMode::stall, "30%", 2, true, false },
        { RunMode::hundred, "100%", 0, false, false },
        { RunMode::garbage, std::string (100 * 1024, 'x'), 0, false, false },
    };

    for (const auto& c : cases)
    {
        const auto plan = planRun (c.mode, acceptedVersion107());
        const auto mode = static_cast<int> (c.mode);

        EXPECT_EQ (lastNonEmptyLine (plan.lines), c.lastLine) << "mode " << mode;
        EXPECT_EQ (plan.exitCode, c.exitCode) << "mode " << mode;
        EXPECT_EQ (plan.stallsAfterLines, c.stalls) << "mode " << mode;
        EXPECT_EQ (! plan.errorLine.empty(), c.printsError) << "mode " << mode;
        EXPECT_EQ (plan.errorLine.find ('\n'), std::string::npos) << "mode " << mode;

        // One entry must stay one line in the file; an embedded break would make it read back as
        // two.
        for (const auto& line : plan.lines)
            EXPECT_EQ (line.find_first_of ("\r\n"), std::string::npos) << "mode " << mode << ": a line holds a line break";
    }
}

TEST (RunPlan, SimulatedRunsShowRisingProgressFirst)
{
    struct Case { RunMode mode; int lastPercentage; };

    // Normal mode is absent because its plan holds just the result line and no percentages.
    const Case cases[] = {
        { RunMode::success, 100 },
        { RunMode::failure, 40 },
        { RunMode::stall, 30 },
        { RunMode::hundred, 100 },
        { RunMode::garbage, 30 },
    };

    for (const auto& c : cases)
    {
        const auto percentages = leadingPercentages (planRun (c.mode, acceptedVersion107()));
        const auto mode = static_cast<int> (c.mode);

        // Fatal on purpose: front and back below must not be called on an empty list.
        ASSERT_GE (percentages.size(), 3u) << "mode " << mode;
        EXPECT_EQ (percentages.front(), 0) << "mode " << mode;
        EXPECT_EQ (percentages.back(), c.lastPercentage) << "mode " << mode;

        for (std::size_t i = 1; i < percentages.size(); ++i)
            EXPECT_LT (percentages[i - 1], percentages[i]) << "mode " << mode;
    }
}

TEST (RunPlan, NormalRunNamesTheFirmwareVersion)
{
    const auto plan = planRun (RunMode::normal, acceptedVersion107());

    EXPECT_EQ (plan.lines, std::vector<std::string> { "success -1" });
    EXPECT_EQ (plan.errorLine, "VX50: cannot flash VRX50 firmware 1.0.7: this build has no flashing protocol for the device");
}

TEST (RunPlan, GarbageHoldsLinesThatAreNoProgress)
{
    const auto lines = planRun (RunMode::garbage, acceptedVersion107()).lines;

    // The generic parameter lets each lambda below be passed although each has its own type.
    const auto has = [&lines] (auto predicate) { return std::any_of (lines.begin(), lines.end(), predicate); };

    EXPECT_TRUE (has ([] (const std::string& l) { return ! l.empty() && l.find_first_of ("0123456789") == std::string::npos; }));
    // Searching for a single character finds a NUL inside the string, where a search with a C
    // string would stop at it.
    EXPECT_TRUE (has ([] (const std::string& l) { return l.find ('\0') != std::string::npos && l.find ('\xff') != std::string::npos; }));
    EXPECT_TRUE (has ([] (const std::string& l) { return l.size() >= 100 * 1024; }));
    EXPECT_TRUE (lines.back().empty());
    // No line may start like a result line, or the garbage could be taken for the end of a run.
    EXPECT_FALSE (has ([] (const std::string& l) { return l.rfind ("success", 0) == 0; }));
}

TEST (RunPlan, ARefusedFirmwareFileFailsInEveryMode)
{
    FirmwareCheck missing;
    missing.problem = FirmwareProblem::notFound;
    missing.message = "VX50: firmware file not found: /nowhere.bin";

    FirmwareCheck usage;
    usage.problem = FirmwareProblem::wrongArgumentCount;
    usage.message = "VX50: usage: VX50.exe <firmware file> (expected 1 argument, got 0)";

    // The refusal wins over the mode: even stall must not wait, and success must not report
    // success. The check's message becomes the error line unchanged, and a wrong argument count
    // gives 64 where other refusals give 1.
    for (const auto mode : { RunMode::normal, RunMode::success, RunMode::failure, RunMode::stall, RunMode::hundred, RunMode::garbage })
    {
        for (const auto& check : { missing, usage })
        {
            const auto plan = planRun (mode, check);

            EXPECT_EQ (plan.lines, std::vector<std::string> { "success -1" });
            EXPECT_EQ (plan.errorLine, check.message);
            EXPECT_FALSE (plan.stallsAfterLines);
            EXPECT_EQ (plan.exitCode, check.problem == FirmwareProblem::wrongArgumentCount ? 64 : 1);
        }
    }
}

} // namespace
} // namespace vx50updater
