/*
 * Decides a whole run before anything is written: planRun fills a RunPlan with the lines, the
 * error text and the exit code, and does no input or output itself. A refused firmware file
 * overrides the mode; otherwise the mode picks the script. Fields a case leaves alone keep the
 * defaults of RunPlan: no stall, no error line and exitSucceeded.
 */
#include "RunPlan.h"

#include "UpdaterContract.h"

namespace vx50updater
{

namespace
{
    constexpr int percentStep = 10;
    constexpr std::size_t overlongLineSize = 100 * 1024;

    // Includes last when it is a multiple of percentStep: 30 gives 0%, 10%, 20% and 30%.
    std::vector<std::string> risingPercentages (int last)
    {
        std::vector<std::string> lines;

        for (int percent = 0; percent <= last; percent += percentStep)
            lines.push_back (std::to_string (percent) + "%");

        return lines;
    }

    std::vector<std::string> garbageLines()
    {
        auto lines = risingPercentages (30);
        lines.push_back ("progress unknown");

        const char binary[] = { '\x01', '\0', '\xff', '\xfe', '\x7f', '\xc3', '(', '\x1b', '%' };
        // The length is passed because the array holds a zero byte and has no terminator; reading
        // it as a C string would stop after the first byte.
        lines.emplace_back (binary, sizeof (binary));

        lines.emplace_back (overlongLineSize, 'x');
        lines.emplace_back();
        lines.emplace_back();
        return lines;
    }
}

RunPlan planRun (RunMode mode, const FirmwareCheck& check)
{
    RunPlan plan;

    if (! check.isAccepted())
    {
        plan.lines = { progress::failedLine };
        plan.errorLine = check.message;
        plan.exitCode = check.problem == FirmwareProblem::wrongArgumentCount ? exitUsage : exitFailed;
        return plan;
    }

    switch (mode)
    {
        case RunMode::normal:
            plan.lines = { progress::failedLine };
            plan.errorLine = "VX50: cannot flash VRX50 firmware " + check.version.toString()
                           + ": this build has no flashing protocol for the device";
            plan.exitCode = exitFailed;
            break;

        case RunMode::success:
            plan.lines = risingPercentages (100);
            plan.lines.push_back (progress::succeededLine);
            break;

        case RunMode::failure:
            plan.lines = risingPercentages (40);
            plan.lines.push_back (progress::failedLine);
            plan.errorLine = "VX50: simulated flashing failure at 40%";
            plan.exitCode = exitFailed;
            break;

        case RunMode::stall:
            plan.lines = risingPercentages (30);
            plan.stallsAfterLines = true;
            plan.exitCode = exitStalled;
            break;

        // Ends at 100% without a closing success line, yet exits with exitSucceeded.
        case RunMode::hundred:
            plan.lines = risingPercentages (100);
            break;

        case RunMode::garbage:
            plan.lines = garbageLines();
            break;
    }

    return plan;
}

} // namespace vx50updater
