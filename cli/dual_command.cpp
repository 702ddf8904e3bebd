// SPDX-License-Identifier: GPL-3.0-or-later

#include "dual_command.h"

#include <iostream>
#include <memory>
#include <string>

#include "network_file.h"
#include "refusal.h"
#include "text_files.h"

namespace dualcut::cli {
namespace {

struct DualOptions {
    std::string network;
    std::string prefix;
    char32_t separator = U'.';
};

int RunDualCommand(const DualOptions& options) {
    const NetworkDual networkDual = LoadNetworkDual(options.network, options.separator, std::cerr);
    const DualMatrices matrices = MatricesOf(networkDual.dual, options.separator);
    const std::string adjacency = FormatCellBlock(matrices.adjacency);
    const std::string weights = FormatCellBlock(matrices.weights);
    if (options.prefix.empty()) {
        std::cout << adjacency << '\n' << weights << std::flush;
        return kExitCompleted;
    }
    WriteOutputFile(options.prefix + ".adjacency.tsv", adjacency);
    WriteOutputFile(options.prefix + ".weights.tsv", weights);
    WriteOutputFile(options.prefix + ".faces.tsv", FormatCellBlock(FaceTable(networkDual)));
    return kExitCompleted;
}

}  // namespace

Command AddDualCommand(CLI::App& program) {
    auto options = std::make_shared<DualOptions>();
    CLI::App* app = program.add_subcommand(
        "dual", "The dual of a planar network as the two matrices the window and estimate take");
    AddVersionFlag(*app);
    app->add_option("NETWORK", options->network,
                    "Planar network, one edge \"u v [weight]\" per line (\"-\": standard input)")
        ->required();
    app->add_option("--output", options->prefix,
                    "Write PREFIX.adjacency.tsv, PREFIX.weights.tsv and PREFIX.faces.tsv "
                    "instead of printing the matrices")
        ->type_name("PREFIX");
    AddSeparatorOption(*app, options->separator);
    return {app, [options] { return RunDualCommand(*options); }};
}

}  // namespace dualcut::cli
