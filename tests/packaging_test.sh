#!/usr/bin/env bash
# Installs a build into a scratch prefix and checks what menus and software centres read
# from it: the program, its desktop entry, its AppStream metainfo and its icon.
# Usage: packaging_test.sh BUILD_DIR [PROJECT_VERSION]
# Exits 1 on a failed check, 77 (skipped) when a validator is missing but all else passed.
set -uo pipefail

build="${1:?usage: packaging_test.sh BUILD_DIR [PROJECT_VERSION]}"
version="${2:-}"
cmake="${CMAKE:-cmake}"

prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT

failures=0
missing_tools=()
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

if ! out="$("$cmake" --install "$build" --prefix "$prefix" 2>&1)"; then
  echo "$out" >&2
  echo "FAIL: cmake --install $build failed" >&2
  exit 1
fi

[[ -f "$prefix/bin/dualcut" && -x "$prefix/bin/dualcut" ]] ||
  fail "bin/dualcut is missing or not executable"

shopt -s nullglob
desktops=("$prefix"/share/applications/*.desktop)
metainfos=("$prefix"/share/metainfo/*.metainfo.xml)
shopt -u nullglob
[ ${#desktops[@]} -eq 1 ] ||
  fail "expected one desktop file in share/applications, found ${#desktops[@]}"
[ ${#metainfos[@]} -eq 1 ] ||
  fail "expected one metainfo file in share/metainfo, found ${#metainfos[@]}"

# Prints the value of KEY from the [Desktop Entry] group (not a localised KEY[xx]).
desktop_key() {
  awk -v key="$2" '
    /^\[/ { in_entry = ($0 == "[Desktop Entry]"); next }
    in_entry && index($0, key "=") == 1 { print substr($0, length(key) + 2); exit }
  ' "$1"
}

for desktop in "${desktops[@]}"; do
  name="${desktop##*/}"
  if command -v desktop-file-validate >/dev/null; then
    # Hints are left out: the entry sits in two main menu categories on purpose.
    if ! out="$(desktop-file-validate --no-hints "$desktop" 2>&1)" || [ -n "$out" ]; then
      echo "$out" >&2
      fail "desktop-file-validate rejects $name"
    fi
  else
    missing_tools+=(desktop-file-validate)
  fi

  exec_line="$(desktop_key "$desktop" Exec)"
  program="${exec_line%% *}"
  if [ -z "$program" ]; then
    fail "$name has no Exec"
  elif [[ "$program" == */* ]]; then
    # A path would point outside the prefix the package is installed to.
    fail "$name runs '$program': Exec must name the program, not a path"
  elif [ ! -x "$prefix/bin/$program" ]; then
    fail "$name runs '$program', which is not installed in bin/"
  fi

  icon="$(desktop_key "$desktop" Icon)"
  shopt -s nullglob
  icon_files=("$prefix"/share/icons/hicolor/*/apps/"$icon".{svg,png})
  shopt -u nullglob
  [[ -n "$icon" && ${#icon_files[@]} -gt 0 ]] ||
    fail "$name names icon '$icon', which is not installed in the hicolor theme"
done

for metainfo in "${metainfos[@]}"; do
  name="${metainfo##*/}"
  if command -v appstreamcli >/dev/null; then
    # --strict fails on anything above a pedantic hint, so new infos are seen too.
    if ! out="$(appstreamcli validate --no-net --pedantic --strict "$metainfo" 2>&1)"; then
      echo "$out" >&2
      fail "appstreamcli validate rejects $name"
    fi
  else
    missing_tools+=(appstreamcli)
  fi

  launchable="$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")"
  [[ -n "$launchable" && -f "$prefix/share/applications/$launchable" ]] ||
    fail "$name launches '$launchable', which is not installed in share/applications"

  binary="$(sed -n 's|.*<binary>\(.*\)</binary>.*|\1|p' "$metainfo")"
  [[ -n "$binary" && -x "$prefix/bin/$binary" ]] ||
    fail "$name provides binary '$binary', which is not installed in bin/"

  if [ -n "$version" ] && ! grep -q "<release version=\"$version\"" "$metainfo"; then
    fail "$name has no release entry for version $version"
  fi
done

# Checks the metainfo against the tree as a software centre's indexer would.
if [ ${#metainfos[@]} -gt 0 ] && command -v appstreamcli >/dev/null; then
  if ! out="$(appstreamcli validate-tree --no-net --strict "$prefix" 2>&1)"; then
    echo "$out" >&2
    fail "appstreamcli validate-tree rejects the installed tree"
  fi
fi

if [ "$failures" -gt 0 ]; then
  echo "packaging: $failures check(s) failed" >&2
  exit 1
fi
if [ ${#missing_tools[@]} -gt 0 ]; then
  echo "packaging: not validated, missing ${missing_tools[*]}"
  exit 77
fi
echo "packaging: installed tree is valid"
