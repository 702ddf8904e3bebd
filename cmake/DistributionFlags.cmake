# SPDX-License-Identifier: GPL-3.0-or-later

# Compile and link flags a distribution expects of a package: hardening as Debian builds
# (dpkg-buildflags with hardening=+all) and no build paths in the binaries.

# Position-independent executables, so that address space layout randomisation covers them.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()

# The sanitizers bring their own checks and do not go with fortified libc calls.
if(DUALCUT_HARDENING AND NOT DUALCUT_SANITIZE AND NOT DUALCUT_FUZZ)
  # glibc fortifies only optimised code and warns otherwise. The -U avoids a redefinition
  # warning where the compiler already defines it (Ubuntu) or the user's flags do.
  set(dualcut_optimised "$<OR:$<CONFIG:Release>,$<CONFIG:RelWithDebInfo>,$<CONFIG:MinSizeRel>>")
  add_compile_options("$<${dualcut_optimised}:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  add_compile_options(-fstack-protector-strong)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()

# __FILE__ names sources relative to the checkout, so the stripped program is the same
# wherever it was built; debug information keeps full paths for debuggers.
add_compile_options(-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)
