#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `dualcut-cli check` against a peer program, as whole processes side by side: on each network
# of tools/benchmark_networks.py at p = 0.01, and 1000 values of p on the 10 x 10 grid.
#   tools/peer_benchmark.sh <build folder> <peer> [runs]
# The peer is any program run as `PEER FILE P...` that prints Q for each p, one a line. It is
# built apart from this project (for example on a public decision-diagram library); without it
# the benchmark is skipped. First the two Q at p = 0.01 must agree to 1e-12 relative. Then
# hyperfine times both (wall medians; it gives no per-run CPU), and `runs` alternating pairs
# give the CPU medians (user + system, from wait4); GNU time gives the largest resident sets.
set -euo pipefail
usage="usage: tools/peer_benchmark.sh <build folder> <peer> [runs]"
build="${1:?$usage}"
peer="${2:?$usage}"
runs="${3:-7}"
cli="$build/cli/dualcut-cli"
[ -x "$cli" ] || { echo "build $cli first" >&2; exit 1; }
if [ ! -x "$peer" ]; then
  echo "no peer program at $peer: skipped"
  exit 0
fi
command -v hyperfine >/dev/null || { echo "hyperfine is missing (apt-get install hyperfine)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "GNU time is missing (apt-get install time)" >&2; exit 1; }
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 "$here/benchmark_networks.py" "$work"

# The p of `--p-range 1e-4:0.5:1000`, as dualcut-cli writes them, for the peer's sweep.
"$cli" check --network "$work/grid-10x10.txt" --p-range 1e-4:0.5:1000 --format csv 2>/dev/null |
  tail -n +2 | cut -d, -f1 >"$work/sweep-p"
[ "$(wc -l <"$work/sweep-p")" -eq 1000 ] || { echo "could not read the sweep's p" >&2; exit 1; }

# One row: name, the dualcut-cli arguments after the file, the peer's p.
rows=(
  "grid-10x10|-p 0.01|0.01"
  "grid-12x10|-p 0.01|0.01"
  "triangulated-8x8|-p 0.01|0.01"
  "wheel-99|-p 0.01|0.01"
  "delaunay-30|-p 0.01|0.01"
  "grid-10x10|--p-range 1e-4:0.5:1000|sweep"
)
printf '%-30s %12s %12s %7s %12s %12s %7s %10s %10s\n' network "dualcut CPU" "peer CPU" ratio \
  "dualcut wall" "peer wall" ratio "dualcut MB" "peer MB"
status=0
for row in "${rows[@]}"; do
  IFS='|' read -r name args ps <<<"$row"
  file="$work/$name.txt"
  [ "$ps" = sweep ] && ps="$(paste -sd' ' "$work/sweep-p")" && label="$name, 1000 p" ||
    label="$name, p = $ps"
  ours="$cli check --network $file $args"
  theirs="$peer $file $ps"
  if [ "$args" = "-p 0.01" ]; then
    q_ours="$($ours --format json 2>/dev/null | sed -n 's/.*"Q": \([^,]*\),*/\1/p' | head -1)"
    q_peer="$($theirs | head -1)"
    if ! python3 -c "import sys; a, b = map(float, sys.argv[1:]); sys.exit(abs(a - b) > 1e-12 * abs(b))" \
      "$q_ours" "$q_peer"; then
      echo "$label: Q disagrees: dualcut $q_ours, peer $q_peer" >&2
      status=1
    fi
  fi
  # The sweep takes seconds a run: three are enough there.
  n="$runs"
  [ "$ps" = 0.01 ] || n=$((runs < 3 ? runs : 3))
  hyperfine -N --style none --warmup 1 --runs "$n" --export-json "$work/h.json" \
    --output=null "$ours" "$theirs" >/dev/null 2>&1
  python3 - "$label" "$work/h.json" "$n" "$ours" "$theirs" <<'PY'
import json, os, statistics, subprocess, sys
label, hyper, n, ours, theirs = sys.argv[1:]

def cpu(command):
    child = subprocess.Popen(command.split(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, _, usage = os.wait4(child.pid, 0)
    return usage.ru_utime + usage.ru_stime

# The forked Python's own pages would count in ru_maxrss: GNU time reads the program's alone.
def megabytes(command):
    out = subprocess.run(["/usr/bin/time", "-f", "%M", *command.split()], capture_output=True,
                         text=True).stderr
    return int(out.split()[-1]) / 1024

# Alternating pairs, so that both see the same load.
runs = [(cpu(ours), cpu(theirs)) for _ in range(int(n))]
cpu_a = statistics.median(a for a, _ in runs)
cpu_b = statistics.median(b for _, b in runs)
mb_a = megabytes(ours)
mb_b = megabytes(theirs)
a, b = json.load(open(hyper))["results"]
print(f"{label:30} {cpu_a:11.4f}s {cpu_b:11.4f}s {cpu_a / cpu_b:7.2f} "
      f"{a['median']:11.4f}s {b['median']:11.4f}s {a['median'] / b['median']:7.2f} "
      f"{mb_a:10.1f} {mb_b:10.1f}")
PY
done
echo "CPU: medians of $runs alternating pairs (3 for the sweep), user + system;"
echo "wall: hyperfine medians; MB: largest resident set (GNU time); ratio: dualcut / peer"
exit "$status"
