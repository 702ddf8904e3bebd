// SPDX-License-Identifier: GPL-3.0-or-later

#include "dual.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <algorithm>

#include "bindings.h"
#include "cell_block.h"
#include "dual_graph.h"

namespace py = pybind11;

namespace dualcut::python {
namespace {

template <typename T>
py::array_t<T> Square(const std::vector<T>& values, std::size_t order) {
    py::array_t<T> array({order, order});
    std::copy(values.begin(), values.end(), array.mutable_data());
    return array;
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
                result = dualcut::Dual(network, max_faces.value_or(planar::kAnyFaces));
            }
            py::dict out;
            out["adjacency"] = Square(result.adjacency, result.order);
            out["weights"] = Square(result.weights, result.order);
            out["text"] = FormatCellBlock(result.texts.adjacency) + "\n" +
                          FormatCellBlock(result.texts.weights);
            out["faces"] = result.faces;
            return out;
        },
        py::arg("network"), py::arg("max_faces") = py::none(),
        "The dual's matrices, their texts and each face's edges; any number of faces when "
        "max_faces is None.");
}

}  // namespace dualcut::python
