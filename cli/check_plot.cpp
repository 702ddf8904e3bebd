// SPDX-License-Identifier: GPL-3.0-or-later

#include "check_plot.h"

#include <stdexcept>

#include "disconnection_plot.h"
#include "errors.h"
#include "numeric_text.h"
#include "refusal.h"

namespace dualcut::cli {

bool CanPlot() {
    return true;
}

void WriteCheckPlot(const std::vector<CheckRow>& rows, const std::string& path,
                    char32_t separator) {
    std::vector<PlotRow> points;
    for (const CheckRow& row : rows) {
        PlotRow point;
        point.p = row.p;
        if (!row.estimate.empty())
            point.estimate = static_cast<double>(TextToReal(row.estimate, separator));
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
