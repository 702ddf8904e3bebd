# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the scripts need; sourced by them.
# Quick when everything is present: only missing packages reach apt-get.
# Names are unversioned so that they outlive one Debian release.

# Building and running the program.
DUALCUT_BUILD_PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-qpa-plugins libdouble-conversion-dev libmpfr-dev qt6-translations-l10n
  fonts-liberation2
  libboost-graph-dev qt6-charts-dev qt6-svg-dev libqt6opengl6-dev
  libcli11-dev nlohmann-json3-dev
  libigraph-dev libplanarity-dev
)

# Only the tests need these: the test frameworks, clang with libFuzzer, an X server for the
# screenshots and the end-to-end tests, a window manager and screen capture for the one that
# looks at the stacking, the accessibility bus, the validators and lintian, the Python
# module with what its tests use, and Open MPI for dualcut-mpi (built wherever MPI is found).
DUALCUT_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev clang-format clang-tidy python3
  xvfb xauth fonts-dejavu-core
  dbus at-spi2-core python3-pyatspi x11-apps xclip xdotool
  openbox x11-utils imagemagick
  desktop-file-utils appstream libglib2.0-bin dpkg-dev lintian
  pybind11-dev python3-dev python3-numpy python3-pytest python3-networkx python3-matplotlib
  python3-pybind11 python3-venv python3-pip python3-setuptools python3-wheel python3-build mypy
  python3-scipy python3-pandas python3-igraph
  libopenmpi-dev openmpi-bin
)

# Succeeds when dpkg has the package fully installed; a removed package whose configuration
# files remain ("rc") is not.
dualcut_installed() {
  dpkg-query -W -f='${db:Status-Status}\n' "$1" 2>/dev/null | grep -qx installed
}

# Installs the build packages and the given ones, those that are not installed yet.
dualcut_install_deps() {
  local missing=()
  local pkg
  for pkg in "${DUALCUT_BUILD_PACKAGES[@]}" "$@"; do
    dualcut_installed "$pkg" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "need root or sudo to install: ${missing[*]}" >&2; return 1; }
    sudo=(sudo)
  fi
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Configures the build folder DIR of the source tree ROOT for the scripts that build the
# program: a new folder gets the optimised configuration the package ships, without the tests,
# whose frameworks only scripts/test installs; an existing one keeps its options.
dualcut_configure() {
  local root="$1" dir="$2"
  local options=()
  [ -f "$dir/CMakeCache.txt" ] || options=(-DCMAKE_BUILD_TYPE=Release -DDUALCUT_TESTS=OFF)
  cmake -S "$root" -B "$dir" "${options[@]}" >/dev/null
}

# The fuzz build: clang with libFuzzer and the sanitizers, numeric core only.
DUALCUT_FUZZ_CONFIG=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DDUALCUT_GUI=OFF -DDUALCUT_TESTS=OFF
  -DDUALCUT_BENCHMARKS=OFF -DDUALCUT_FUZZ=ON)

dualcut_jobs() { nproc 2>/dev/null || echo 2; }
