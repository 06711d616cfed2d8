#pragma once

#include "UpdaterEnvironment.h"

#include <ostream>
#include <string>
#include <vector>

namespace vx50updater
{

/** Runs the updater: arguments are the command line without the program name, environment the
    values read at start. Writes the progress file and at most a few lines to errors; returns the
    process exit code (see RunPlan.h). An unknown simulation mode or an unresolvable
    application-data folder is reported without writing any file.
*/
int runUpdater (const std::vector<std::string>& arguments, const EnvironmentValues& environment, std::ostream& errors);

} // namespace vx50updater
