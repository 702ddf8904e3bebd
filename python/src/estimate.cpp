// SPDX-License-Identifier: GPL-3.0-or-later

#include "estimate.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <vector>

#include "bindings.h"

namespace py = pybind11;

namespace dualcut::python {

// Runs the window's calculation on two numpy matrices and returns its result texts in a
// dictionary. The lambda in BindEstimate copies both arrays into vectors, calls Estimate with the
// interpreter lock released, and passes the outcome to OutcomeDict once the lock is back.
py::dict OutcomeDict(const EstimateOutcome& outcome) {
    py::dict out;
    out["D"] = outcome.Result(ResultSlot::D);
    out["C"] = outcome.Result(ResultSlot::C);
    out["P"] = outcome.Result(ResultSlot::P);
    out["count"] = outcome.Result(ResultSlot::Count);
    out["aux"] = outcome.Result(ResultSlot::Auxiliary);
    out["error"] = Optional(outcome.error);
    return out;
}

void BindEstimate(py::module_& m) {
    m.def(
        "estimate",
        [](const py::array_t<int, py::array::c_style | py::array::forcecast>& adjacency,
           const py::array_t<double, py::array::c_style | py::array::forcecast>& weights,
           double p) {
            const auto order = static_cast<std::size_t>(adjacency.shape(0));
            // c_style and forcecast make pybind11 deliver a contiguous, row by row array of the
            // right element type, converting if needed, so data() to data() + size() covers the
            // matrix. Copying now means that Estimate touches no Python memory without the lock.
            const std::vector<int> a(adjacency.data(), adjacency.data() + adjacency.size());
            const std::vector<double> w(weights.data(), weights.data() + weights.size());
            EstimateOutcome outcome;
            {
                py::gil_scoped_release release;
                outcome = dualcut::Estimate(order, a, w, p);
            }
            return OutcomeDict(outcome);
        },
        py::arg("adjacency"), py::arg("weights"), py::arg("p"),
        "The window's calculation on two square matrices of one order: its result texts by "
        "slot, and the message it stopped with or None.");
}

}  // namespace dualcut::python
