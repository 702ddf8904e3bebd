// SPDX-License-Identifier: GPL-3.0-or-later

#include "cuts_command.h"

#include <iostream>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include "check_options.h"
#include "check_plot.h"
#include "cuts.h"
#include "cuts_output.h"
#include "cuts_plot.h"
#include "error.h"
#include "exit_status.h"
#include "network_file.h"
#include "number_options.h"
#include "option_names.h"
#include "output_files.h"
#include "terminal_options.h"

namespace dualcut::cli {
namespace {

struct CutsOptions {
    std::string network;
    std::string p;
    CutsSettings settings;
    CutsFormat format = CutsFormat::Text;
    std::string plot;
    std::string prefix;
    planar::NetworkFormat input = planar::NetworkFormat::kAuto;
    std::size_t max_input = planar::kDefaultMaxInput;
};

int RunCutsCommand(CutsOptions& options) {
    const bool csv = options.format == CutsFormat::Csv;
    if (!options.prefix.empty() && !csv)
        throw Refusal("--output writes the tables of --format csv; it needs --format csv");
    OutputFiles files({options.network});
    if (!options.plot.empty()) files.Claim(options.plot);
    if (!options.prefix.empty()) {
        files.Claim(options.prefix + ".cuts.csv");
        files.Claim(options.prefix + ".edges.csv");
        files.Claim(options.prefix + ".vertices.csv");
    }
    options.settings.names = OptionName;
    options.settings.memory = ParseMemory(options.settings.memory_text);
    if (!options.p.empty()) {
        CheckP(options.p, options.settings.separator);
        options.settings.p_text = options.p;
    }
    planar::Network network = LoadNetwork(options.network, options.settings.separator, std::cerr,
                                          options.input, options.max_input);
    CutsReport report;
    try {
        report = FindCuts(std::move(network), options.settings);
    } catch (const WindowDisagrees& e) {
        std::cerr << "dualcut-cli: " << e.what() << '\n';
        return kExitRunStopped;
    }
    if (!report.importance_note.empty())
        std::cerr << "dualcut-cli: " << report.importance_note << '\n';
    WriteCuts(std::cout, report, options.format, options.settings.separator);
    std::cout << std::flush;
    // Both tables as files, the cut table too, so that the set on the disk is whole.
    if (!options.prefix.empty()) {
        files.Write(options.prefix + ".cuts.csv", [&](std::ostream& out) {
            WriteCuts(out, report, CutsFormat::Csv, options.settings.separator);
        });
        files.Write(options.prefix + ".edges.csv",
                    [&](std::ostream& out) { WriteCutEdgesCsv(out, report); });
        if (!report.vertex_q.empty())
            files.Write(options.prefix + ".vertices.csv",
                        [&](std::ostream& out) { WriteCutVerticesCsv(out, report); });
    }
    if (!options.plot.empty()) WriteCutsPlot(report, options.plot, files);
    files.Commit();
    return kExitCompleted;
}

}  // namespace

Command AddCutsCommand(CLI::App& program) {
    auto options = std::make_shared<CutsOptions>();
    CLI::App* app = program.add_subcommand(
        "cuts", "Every minimum cut of a planar network and each edge's share of the risk");
    AddVersionFlag(*app);
    app->add_option("NETWORK", options->network,
                    "Planar network: one edge \"u v [weight]\" per line, GraphML, GML or DOT "
                    "(\"-\": standard input)")
        ->required();
    AddInputFormatOption(*app, options->input);
    AddMaxInputOption(*app, options->max_input);
    app->add_option("-p", options->p,
                    "Edge failure probability: each edge without a q or rate of its own fails "
                    "with probability weight·p")
        ->type_name("P");
    AddRealOption(*app, "--time", options->settings.time,
                  "Time T: an edge with a failure rate r fails with probability 1 − e^(−r·T)",
                  {0, true, kNoLimit, false})
        ->type_name("T");
    AddTerminalOptions(*app, options->settings.terminals);
    AddRealOption(*app, "--node-q", options->settings.node_q,
                  "Every vertex that is no terminal and has no q or rate of its own fails with "
                  "probability Q; the cuts are then sets of vertices and edges (needs terminals)",
                  {0, true, 1, true})
        ->type_name("Q");
    AddCountOption(*app, "--up-to", options->settings.up_to,
                   "List the minimal cuts of up to K edges too (at most D + 2 without --deep)", 1,
                   64)
        ->type_name("K");
    app->add_flag("--deep", options->settings.deep,
                  "Allow --up-to beyond D + 2; each edge more multiplies the search by up to "
                  "the highest degree of the dual");
    AddCountOption(*app, "--max-cuts", options->settings.max_cuts,
                   "Refuse to list more cuts than this (default 1000000)", std::size_t{1},
                   std::numeric_limits<std::size_t>::max())
        ->type_name("N");
    app->add_option_function<std::string>(
           "--format",
           [options](const std::string& name) {
               options->format = name == "json"  ? CutsFormat::Json
                                 : name == "csv" ? CutsFormat::Csv
                                                 : CutsFormat::Text;
           },
           "Output: summary lines and two tables (text, the default), json or csv")
        ->check(CLI::IsMember({"text", "json", "csv"}));
    app->add_option("--memory", options->settings.memory_text,
                    "Most memory for the exact computation of the importance, in bytes or with "
                    "K, M or G (default 64M); beyond it the column is left out")
        ->type_name("SIZE");
    AddSeparatorOption(*app, options->settings.separator);
    app->add_option("--plot", options->plot,
                    "Draw the network with its minimum cuts marked to FILE, an .svg or .png "
                    "picture")
        ->type_name("FILE")
        ->check(PlotPathProblem);
    app->add_option("--output", options->prefix,
                    "With --format csv, write the cut table to PREFIX.cuts.csv, the edge table "
                    "to PREFIX.edges.csv and, where vertices fail, theirs to PREFIX.vertices.csv "
                    "(standard output holds the cuts still)")
        ->type_name("PREFIX");
    return {app, [options] { return RunCutsCommand(*options); }};
}

}  // namespace dualcut::cli
