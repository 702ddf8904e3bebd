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

# Loading and relocating libstdc++ took 1.9 M of the 3 M instructions of `dualcut-cli
# --version`, and a check of a small network costs little more than that: the command line
# carries its own copy, and double-conversion's, which would load libstdc++ in turn. The
# window loads Qt and with it the shared run time anyway. libgcc_s stays shared, so that one
# unwinder serves the C++ libraries opened on first use (Boost.Graph's DOT parser) as well.
set(dualcut_static_runtime OFF)
if(DUALCUT_STATIC_RUNTIME AND NOT DUALCUT_SANITIZE AND NOT DUALCUT_FUZZ)
  find_library(DUALCUT_DOUBLE_CONVERSION_ARCHIVE libdouble-conversion.a)
  if(DUALCUT_DOUBLE_CONVERSION_ARCHIVE)
    set(dualcut_static_runtime ON)
  else()
    message(STATUS "libdouble-conversion.a not found: dualcut-cli loads the shared run time")
  endif()
endif()

# Each function and datum in a section of its own, so that the command line's link can drop what
# it never reaches (cli/): fewer pages to map and fault in at every start.
set(dualcut_optimised_build "$<OR:$<CONFIG:Release>,$<CONFIG:RelWithDebInfo>,$<CONFIG:MinSizeRel>>")
add_compile_options("$<${dualcut_optimised_build}:-ffunction-sections;-fdata-sections>")

# __FILE__ names sources relative to the checkout, so the stripped program is the same
# wherever it was built; debug information keeps full paths for debuggers.
add_compile_options(-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)
