// SPDX-License-Identifier: GPL-3.0-or-later

#include "shared_library.h"

#include <dlfcn.h>

namespace dualcut::planar {

SharedLibrary OpenSharedLibrary(const char* soname) {
    SharedLibrary library;
    library.handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (library.handle == nullptr) {
        const char* why = dlerror();
        library.error = why ? why : std::string(soname) + " cannot be opened";
    }
    return library;
}

}  // namespace dualcut::planar
