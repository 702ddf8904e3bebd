// SPDX-License-Identifier: GPL-3.0-or-later

#include "dual.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <optional>
#include <string>

#include "bindings.h"
#include "dual_graph.h"
#include "numeric_text.h"

namespace py = pybind11;

namespace dualcut::python {
namespace {

// Hands the dual of a network to Python as numpy arrays and as text. BindDual computes it with the
// interpreter lock released, then uses each flat, row by row vector twice: Square copies it into a
// new array and MatrixText formats it cell by cell.
template <typename T>
py::array_t<T> Square(const std::vector<T>& values, std::size_t order) {
    py::array_t<T> array({order, order});
    // The copy runs to the end of values, so values must hold order * order elements; their row
    // order matches numpy's default layout.
    std::copy(values.begin(), values.end(), array.mutable_data());
    return array;
}

// A matrix as dualcut-cli dual writes it: TAB between cells, reals as the window shows them.
template <typename T, typename Format>
std::string MatrixText(const std::vector<T>& values, std::size_t order, Format format) {
    std::string text;
    for (std::size_t i = 0; i < order; ++i) {
        for (std::size_t j = 0; j < order; ++j) {
            if (j > 0) text += '\t';
            const T value = values[i * order + j];
            // Zeros skip the format and are a bare "0" in both matrices. With order 2, the cell in
            // row 1, column 0 is values[2].
            text += value == T{} ? std::string("0") : format(value);
        }
        text += '\n';
    }
    return text;
}

}  // namespace

void BindDual(py::module_& m) {
    m.attr("MAX_FACES") = planar::kMaxFaces;
    m.def(
        "dual",
        [](const planar::Network& network, std::optional<std::size_t> max_faces) {
            DualResult result;
            {
                py::gil_scoped_release release;
                // None turns into kAnyFaces here; the limit exported as MAX_FACES applies only
                // when the caller passes it.
                result = dualcut::Dual(network, max_faces.value_or(planar::kAnyFaces));
            }
            const std::size_t n = result.order;
            py::dict out;
            out["adjacency"] = Square(result.adjacency, n);
            out["weights"] = Square(result.weights, n);
            // Each matrix already ends its last row with a newline, so the extra one leaves an
            // empty line between the two.
            out["text"] =
                MatrixText(result.adjacency, n, IntToText) + "\n" +
                MatrixText(result.weights, n, [](double w) { return RealToText(w, U'.'); });
            out["faces"] = result.faces;
            return out;
        },
        py::arg("network"), py::arg("max_faces") = py::none(),
        "The dual's matrices, their texts and each face's edges; any number of faces when "
        "max_faces is None.");
}

}  // namespace dualcut::python
