// SPDX-License-Identifier: GPL-3.0-or-later

// dualcut-cli: the window's calculation from files, the dual of a planar network, and the true
// probability that the network falls apart beside the estimate.
#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>
#include <vector>

#include "check_command.h"
#include "command.h"
#include "cuts_command.h"
#include "dual_command.h"
#include "error.h"
#include "estimate_command.h"
#include "exit_status.h"

namespace {

int Main(int argc, char** argv) {
    using namespace dualcut::cli;
    CLI::App program("Estimates how likely a planar network is to fall apart", "dualcut-cli");
    program.require_subcommand(1);
    AddVersionFlag(program);
    const std::vector<Command> commands = {
        AddEstimateCommand(program),
        AddDualCommand(program),
        AddCheckCommand(program),
        AddCutsCommand(program),
    };

    try {
        program.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return program.exit(e) == 0 ? kExitCompleted : kExitRefused;
    }
    for (const Command& command : commands) {
        if (!command.app->parsed()) continue;
        const int status = command.run();
        // A full disk or a closed pipe must not pass for results delivered.
        if (!(std::cout << std::flush)) {
            std::cerr << "dualcut-cli: cannot write to standard output\n";
            return kExitRefused;
        }
        return status;
    }
    return kExitRefused;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Main(argc, argv);
    } catch (const dualcut::Stopped& e) {
        std::cerr << "dualcut-cli: " << e.what() << '\n';
        return dualcut::cli::kExitRunStopped;
    } catch (const std::exception& e) {
        std::cerr << "dualcut-cli: " << e.what() << '\n';
    } catch (...) {
        std::cerr << "dualcut-cli: unexpected failure\n";
    }
    return dualcut::cli::kExitRefused;
}
