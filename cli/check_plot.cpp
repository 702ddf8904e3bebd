// SPDX-License-Identifier: GPL-3.0-or-later

#include "check_plot.h"

#include "disconnection_data.h"
#include "error.h"
#include "picture_program.h"

namespace dualcut::cli {

std::string PlotPathProblem(const std::string& path) {
    return PicturePathProblem(path);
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
        DrawPicture("disconnection", DisconnectionData(points), path);
    } catch (const PictureError& e) {
        throw Refusal(std::string("--plot: ") + e.what());
    }
}

}  // namespace dualcut::cli
