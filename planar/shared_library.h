// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <dlfcn.h>

#include <cstring>
#include <string>

// Libraries opened by their sonames on first use rather than linked, when only some files need
// them and linking would load them, and all they bring, on every start.
namespace dualcut::planar {

struct SharedLibrary {
    void* handle = nullptr;
    std::string error;  // why it could not be opened; empty when it was
};

// Never closed: what is taken from it is kept for the rest of the run.
SharedLibrary OpenSharedLibrary(const char* soname);

// Points `slot`, a function pointer, at the library's symbol `name`; false when it has none.
template <typename Slot>
bool Bind(void* library, const char* name, Slot& slot) {
    void* symbol = dlsym(library, name);
    if (symbol == nullptr) return false;
    static_assert(sizeof(slot) == sizeof(symbol));
    std::memcpy(&slot, &symbol, sizeof slot);
    return true;
}

}  // namespace dualcut::planar
