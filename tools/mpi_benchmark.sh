#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The forward pass over MPI ranks on one machine against the one-process pass, on n × n grids
# at p = 0.01: one process on 1 and 4 threads, then 1, 2 and 4 ranks; wall time, the widest
# level, and per rank the states held, the bytes its budget counted and its peak resident
# memory. Then the memory a rank would need for the 17 × 17 and 18 × 18 grids, from the widest
# levels measured and the bytes a state took on the largest grid run.
#   tools/mpi_benchmark.sh BUILD_DIR [N...]      (default N: 12 13 14)
# Ranks are not bound to cores (--bind-to none): on a shared machine a bound rank waits for
# whatever else runs on its core. Each run is held to 6 GB of address space a process.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: tools/mpi_benchmark.sh BUILD_DIR [N...]" >&2; exit 2; }
bench="$(realpath "$1")/tools/mpi_benchmark"
shift
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(12 13 14)
mpirun=(mpirun --allow-run-as-root --oversubscribe --bind-to none)
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

for n in "${sizes[@]}"; do
  for how in "1 --one-process 1" "1 --one-process 4" "1" "2" "4"; do
    read -r ranks rest <<<"$how"
    # shellcheck disable=SC2086
    (ulimit -v 6000000; "${mpirun[@]}" -n "$ranks" "$bench" $rest "$n") | tee -a "$dir/lines"
  done
done

# Widest level against n: log-linear through the last three sizes. Bytes a state from the
# 4-rank runs: as counted on the largest grid, and resident as the growth from the smallest
# grid's to the largest's over the growth in states a rank held (which leaves out what MPI and
# the program hold before any state).
python3 - "$dir/lines" <<'PY'
import math, re, sys
widest, runs = {}, {}
for line in open(sys.argv[1]):
    n = int(re.search(r"grid (\d+)x", line).group(1))
    m = re.search(r"widest +(\d+) states", line)
    if m:
        widest[n] = int(m.group(1))
    if " 4 ranks " in line and m:
        held = int(re.search(r"states/rank +(\d+)", line).group(1))
        counted = float(re.search(r"counted +([\d.]+) MB", line).group(1)) * 1e6
        resident = float(re.search(r"resident +[\d.]+.([\d.]+)", line).group(1)) * 1e6
        runs[n] = (held, counted, resident)
sizes = sorted(widest)[-3:]
if len(sizes) < 2 or len(runs) < 2:
    sys.exit("need two sizes with 4-rank runs to extrapolate")
small, large = runs[min(runs)], runs[max(runs)]
per_state = (max(runs), large[1] / large[0], (large[2] - small[2]) / (large[0] - small[0]))
xs, ys = sizes, [math.log(widest[n]) for n in sizes]
mx, my = sum(xs) / len(xs), sum(ys) / len(ys)
slope = sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sum((x - mx) ** 2 for x in xs)
print(f"\nwidest level grows {math.exp(slope):.2f} x a row (grids {sizes[0]}..{sizes[-1]}); "
      f"a state took {per_state[1]:.0f} bytes counted, {per_state[2]:.0f} resident "
      f"(grid {per_state[0]}, 4 ranks)")
# Past 16 open vertices (grids from 16 x 16) a key takes 16 bytes rather than 8: a state and its
# children's records, keys and masses alike at 8 bytes below that, take about 1.5 times as much.
for n in (17, 18):
    w = math.exp(my + slope * (n - mx))
    wide = 1.5 if n + 1 > 16 else 1.0
    need = ", ".join(f"{r} ranks {w * per_state[2] * wide / r / 2**30:.1f} GiB"
                     for r in (1, 4, 16, 64))
    print(f"grid {n}x{n}: widest level about {w:.3g} states; resident a rank "
          f"(16-byte keys, x {wide}): {need}")
PY
