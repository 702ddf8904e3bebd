#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The forward pass over MPI ranks on one machine against the one-process pass, on n × n grids
# at p = 0.01: one process on 1 and 4 threads, then 1, 2 and 4 ranks; wall time, the widest
# level, and per rank the states held, the bytes its budget counted and its peak resident
# memory. Then the memory a rank would need for the 17 × 17 and 18 × 18 grids, from the widest
# levels measured and the bytes a state took with the 128-bit keys those grids take.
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

run() {  # run RANKS ARGS...
  local ranks="$1"
  shift
  (ulimit -v 6000000; "${mpirun[@]}" -n "$ranks" "$bench" "$@") | tee -a "$dir/lines"
}
for n in "${sizes[@]}"; do
  run 1 --one-process 1 "$n"
  run 1 --one-process 4 "$n"
  for ranks in 1 2 4; do
    run "$ranks" "$n"
  done
done
# The bytes a state takes with 128-bit keys, as the 17 x 17 and 18 x 18 grids' take: measured
# with two corners for terminals, whose keys are that wide past 12 open vertices.
for n in "${sizes[@]: -2}"; do
  run 4 --corners "$n"
done

# Widest level against n: log-linear through the last three sizes. Bytes a state from the
# 4-rank runs: as counted on the largest grid, and resident as the growth from the smallest
# grid's to the largest's over the growth in states a rank held (which leaves out what MPI and
# the program hold before any state); the same for 128-bit keys from the corners' runs.
python3 - "$dir/lines" <<'PY'
import math, re, sys
widest, runs, wide = {}, {}, {}
for line in open(sys.argv[1]):
    n = int(re.search(r"grid (\d+)x", line).group(1))
    m = re.search(r"widest +(\d+) states", line)
    corners = "corners" in line
    if m and not corners:
        widest[n] = int(m.group(1))
    if " 4 ranks " in line and m:
        held = int(re.search(r"states/rank +(\d+)", line).group(1))
        counted = float(re.search(r"counted +([\d.]+) MB", line).group(1)) * 1e6
        resident = float(re.search(r"resident +[\d.]+.([\d.]+)", line).group(1)) * 1e6
        (wide if corners else runs)[n] = (held, counted, resident)
sizes = sorted(widest)[-3:]
if len(sizes) < 2 or len(runs) < 2 or len(wide) < 2:
    sys.exit("need two sizes with 4-rank runs to extrapolate")
if min(wide) < 12:
    sys.exit("128-bit keys need two corners of a grid from 12 x 12: give two sizes from 12")

def per_state(runs):
    small, large = runs[min(runs)], runs[max(runs)]
    return large[1] / large[0], (large[2] - small[2]) / (large[0] - small[0])

narrow_bytes, wide_bytes = per_state(runs), per_state(wide)
xs, ys = sizes, [math.log(widest[n]) for n in sizes]
mx, my = sum(xs) / len(xs), sum(ys) / len(ys)
slope = sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sum((x - mx) ** 2 for x in xs)
print(f"\nwidest level grows {math.exp(slope):.2f} x a row (grids {sizes[0]}..{sizes[-1]}); "
      f"on 4 ranks a state took {narrow_bytes[0]:.0f} bytes counted, {narrow_bytes[1]:.0f} "
      f"resident with 64-bit keys, {wide_bytes[0]:.0f} and {wide_bytes[1]:.0f} with 128-bit keys")
# Past 16 open vertices (grids from 16 x 16) the keys take 128 bits.
for n in (17, 18):
    w = math.exp(my + slope * (n - mx))
    need = ", ".join(f"{r} ranks {w * wide_bytes[1] / r / 2**30:.1f} GiB" for r in (1, 4, 16, 64))
    print(f"grid {n}x{n}: widest level about {w:.3g} states; resident a rank: {need}")
PY
