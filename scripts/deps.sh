# Installs the Debian packages the build and the tests need; sourced by the scripts.
# Quick when everything is present: only missing packages reach apt-get.

DUALCUT_PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-qpa-plugins
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth fonts-liberation2 fonts-dejavu-core
  desktop-file-utils appstream
  dbus at-spi2-core python3-pyatspi
)

dualcut_install_deps() {
  local missing=()
  local pkg
  for pkg in "${DUALCUT_PACKAGES[@]}" "$@"; do
    dpkg -s "$pkg" >/dev/null 2>&1 || missing+=("$pkg")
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

# The fuzz build: clang with libFuzzer and the sanitizers, numeric core only.
DUALCUT_FUZZ_CONFIG=(-DCMAKE_CXX_COMPILER=clang++ -DDUALCUT_GUI=OFF -DDUALCUT_TESTS=OFF
  -DDUALCUT_BENCHMARKS=OFF -DDUALCUT_FUZZ=ON)

dualcut_jobs() { nproc 2>/dev/null || echo 2; }
