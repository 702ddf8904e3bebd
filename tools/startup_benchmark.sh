#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# dualcut-cli's start-up against a hello-world that loads the same shared libraries, as whole
# processes side by side in one hyperfine run; prints the ratios of wall and CPU time.
#   tools/startup_benchmark.sh <build folder> [extra hyperfine options]
set -euo pipefail
build="${1:?usage: tools/startup_benchmark.sh <build folder> [hyperfine options]}"
shift
cli="$build/cli/dualcut-cli"
baseline="$build/tools/startup-baseline"
for program in "$cli" "$baseline"; do
  [ -x "$program" ] || { echo "build $program first" >&2; exit 1; }
done
needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort | paste -sd' '; }
echo "dualcut-cli loads:      $(needed "$cli")"
echo "startup-baseline loads: $(needed "$baseline")"
[ "$(needed "$cli")" = "$(needed "$baseline")" ] ||
  echo "warning: the two load different libraries; the comparison is not like for like" >&2

json="$(mktemp)"
trap 'rm -f "$json"' EXIT
hyperfine -N --warmup 50 --runs 500 --export-json "$json" "$@" "$cli --version" "$baseline"
python3 - "$json" <<'PY'
import json, sys
cli, base = json.load(open(sys.argv[1]))["results"]
def cpu(r):
    return r["user"] + r["system"]
print(f"wall: dualcut-cli {cli['median'] * 1e3:.2f} ms, baseline {base['median'] * 1e3:.2f} ms "
      f"(medians), ratio {cli['median'] / base['median']:.2f}")
print(f"CPU:  dualcut-cli {cpu(cli) * 1e3:.2f} ms, baseline {cpu(base) * 1e3:.2f} ms "
      f"(means), ratio {cpu(cli) / cpu(base):.2f}")
PY
