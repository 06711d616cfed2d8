/*
 * Carries out one updater run from start to exit code. The mode and the application-data folder
 * are settled first, then the plan is made, and then the progress file is opened and the planned
 * lines are written at a fixed pace. Error texts go to the given stream, and the run blocks its
 * thread while it waits.
 */
#include "UpdaterRun.h"

#include "FirmwareFile.h"
#include "ProgressFileWriter.h"
#include "RunPlan.h"
#include "UpdaterContract.h"

#include <chrono>
#include <thread>

namespace vx50updater
{

int runUpdater (const std::vector<std::string>& arguments, const EnvironmentValues& environment, std::ostream& errors)
{
    const auto mode = parseRunMode (environment.simulate);

    if (! mode.has_value())
    {
        errors << "VX50: unknown VX50_UPDATER_SIMULATE value \"" << *environment.simulate
               << "\"; valid values: " << simulationModeNames() << std::endl;
        return exitUsage;
    }

    const auto appDataFolder = resolveAppDataFolder (environment.xdgConfigHome, environment.home);

    if (! appDataFolder.has_value())
    {
        errors << "VX50: cannot find the application-data folder: "
                  "neither XDG_CONFIG_HOME nor HOME is an absolute path" << std::endl;
        return exitNoAppDataFolder;
    }

    // A refused firmware file does not return here: its plan holds the failed line, which a reader
    // of the progress file has to see.
    const RunPlan plan = planRun (*mode, checkArguments (arguments));
    const std::chrono::milliseconds step (parseMilliseconds (environment.stepMs, defaultStepMs, 0, maximumStepMs));

    ProgressFileWriter progress (*appDataFolder);

    if (! progress.isOpen())
    {
        errors << progress.getError() << std::endl;
        return exitCannotWrite;
    }

    for (std::size_t i = 0; i < plan.lines.size(); ++i)
    {
        // No wait before the first line: 12 lines at the default 200 ms take 11 waits, about 2.2
        // seconds.
        if (i > 0)
            std::this_thread::sleep_for (step);

        if (! progress.appendLine (plan.lines[i]))
        {
            errors << progress.getError() << std::endl;
            return exitCannotWrite;
        }
    }

    if (plan.stallsAfterLines)
    {
        const int stallMs = parseMilliseconds (environment.stallMs, defaultStallMs, 0, maximumStallMs);
        std::this_thread::sleep_for (std::chrono::milliseconds (stallMs));
        errors << "VX50: simulated stall ended after " << stallMs << " ms" << std::endl;
    }

    if (! plan.errorLine.empty())
        errors << plan.errorLine << std::endl;

    return plan.exitCode;
}

} // namespace vx50updater
