// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <pybind11/pybind11.h>

// The extension module _dualcut, one function per file: the package dualcut turns Python's
// graphs and arrays into its arguments and its dictionaries into records.
namespace dualcut::python {

void BindNetwork(pybind11::module_& m);
void BindDual(pybind11::module_& m);
void BindEstimate(pybind11::module_& m);
void BindCheck(pybind11::module_& m);
void BindCuts(pybind11::module_& m);

// An optional as None or its value.
template <typename T>
pybind11::object Optional(const std::optional<T>& value) {
    return value ? pybind11::cast(*value) : pybind11::none();
}

}  // namespace dualcut::python
