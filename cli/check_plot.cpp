// SPDX-License-Identifier: GPL-3.0-or-later

#include "check_plot.h"

#include <stdexcept>

#include "disconnection_plot.h"
#include "refusal.h"

namespace dualcut::cli {

std::string PlotPathProblem(const std::string& path) {
    return IsPictureFile(path) ? std::string() : "the picture must be a .svg or a .png file";
}

void WriteCheckPlot(const std::vector<CheckRow>& rows, const std::string& path) {
    std::vector<PlotRow> points;
    points.reserve(rows.size());
    for (const CheckRow& row : rows) {
        PlotRow point;
        point.p = row.p;
        point.estimate = row.estimate_value;
        point.second = row.second;
        point.q = row.q;
        point.low = row.low;
        point.high = row.high;
        points.push_back(point);
    }
    try {
        WriteDisconnectionPlot(points, path);
    } catch (const std::runtime_error& e) {
        throw Refusal(std::string("--plot: ") + e.what());
    }
}

}  // namespace dualcut::cli
