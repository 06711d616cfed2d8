#include "UpdaterRun.h"

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

int main (int argc, char* argv[])
{
    // The caller may close its end of our standard error early; a failed write must not kill us.
    std::signal (SIGPIPE, SIG_IGN);

    const std::vector<std::string> arguments (argc > 1 ? argv + 1 : argv, argc > 1 ? argv + argc : argv);
    return vx50updater::runUpdater (arguments, vx50updater::readEnvironment(), std::cerr);
}
