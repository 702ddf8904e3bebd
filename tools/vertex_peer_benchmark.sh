#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Exact Q with failing vertices, `dualcut-cli check` against a peer program, as whole processes
# side by side: the 10 x 10 grid of tools/vertex_benchmark_networks.py with two terminals
# (opposite corners, and two inside), every edge failing with p = 0.01, and every other vertex
# perfect or failing with q = 0.01 (--node-q). Each program's own ratio, failing vertices over
# perfect ones, and the ratio between the programs.
#   tools/vertex_peer_benchmark.sh [options] <build folder> [runs]
#     --peer PATH        also time the peer (without it dualcut is timed alone)
#     --peer-memory SIZE the peer's address-space limit, in bytes or with K, M or G (default:
#                        80 % of the memory available at the start)
#     --cores all|2|both on every core, on two (taskset -c 0,1), or both (the default)
# The peer is run as `PEER GRAPH TERMINALS EDGE_P` for perfect vertices and as
# `PEER -reduce -vertex --vertexfile=VERTICES GRAPH TERMINALS EDGE_P` for failing ones, the
# command line of the public reliability program of the TdZdd family (built apart from this
# project); its files hold probabilities of working (see vertex_benchmark_networks.py), and it
# takes the file's edge order, whose anti-diagonals suit it. It reports Q as a line "Q VALUE"
# on its standard output; one that only reports the reliability as "prob = R" on its error
# output, to ten digits, is taken as Q = 1 - R and checked to 1e-10 rather than 1e-12.
# Every run is a whole process under GNU time (its largest resident set); its CPU (user +
# system, from wait4) and wall time are the medians of `runs` (default 3) runs, the programs
# and the two sides alternating so that each sees the same load, and every run's Q must agree
# with dualcut's to 1e-12 relative (a side whose Q does not is left out of the table, and the
# script fails). The load average is printed before each setting.
set -euo pipefail
usage="usage: tools/vertex_peer_benchmark.sh [--peer PATH] [--peer-memory SIZE] \
[--cores all|2|both] <build folder> [runs]"
peer=""
peer_memory=""
cores=both
while [ $# -gt 0 ]; do
  case "$1" in
    --peer) peer="${2:?$usage}"; shift 2 ;;
    --peer-memory) peer_memory="${2:?$usage}"; shift 2 ;;
    --cores) cores="${2:?$usage}"; shift 2 ;;
    --help | -h) echo "$usage"; exit 0 ;;
    -*) echo "$usage" >&2; exit 2 ;;
    *) break ;;
  esac
done
[[ -z "$peer_memory" || "$peer_memory" =~ ^[1-9][0-9]*[KMG]?$ ]] || { echo "$usage" >&2; exit 2; }
case "$cores" in all | 2 | both) ;; *) echo "$usage" >&2; exit 2 ;; esac
build="${1:?$usage}"
runs="${2:-3}"
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "$usage" >&2; exit 2; }
cli="$build/cli/dualcut-cli"
[ -x "$cli" ] || { echo "build $cli first" >&2; exit 1; }
grep -q -- --node-q <<<"$("$cli" check --help 2>/dev/null)" ||
  { echo "$cli has no --node-q: it cannot fail vertices" >&2; exit 1; }
if [ -n "$peer" ] && [ ! -x "$peer" ]; then
  echo "no peer program at $peer" >&2
  exit 1
fi
[ -x /usr/bin/time ] || { echo "GNU time is missing (apt-get install time)" >&2; exit 1; }
if [ "$cores" != all ]; then
  command -v taskset >/dev/null || { echo "taskset is missing (apt-get install util-linux)" >&2; exit 1; }
  [ "$(nproc --all)" -ge 2 ] || { echo "two cores are needed for --cores $cores" >&2; exit 1; }
fi
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 "$here/vertex_benchmark_networks.py" "$work"
[ -n "$peer" ] || echo "no --peer: dualcut is timed alone"

python3 - "$work" "$runs" "$cores" "$cli" "$peer" "$peer_memory" <<'PY'
import json, os, re, resource, statistics, subprocess, sys, tempfile, time

work, runs, cores, cli, peer, peer_memory = sys.argv[1:]
runs = int(runs)
settings = {"all": [("all", [])], "2": [("2", ["taskset", "-c", "0,1"])]}
settings["both"] = settings["all"] + settings["2"]
with open("/proc/meminfo") as meminfo:
    available = next(int(line.split()[1]) * 1024 for line in meminfo if line.startswith("MemAvailable:"))
peer_limit = int(available * 0.8)
if peer_memory:
    scale = {"K": 1 << 10, "M": 1 << 20, "G": 1 << 30}
    peer_limit = int(peer_memory.rstrip("KMG")) * scale.get(peer_memory[-1], 1)


def limit_peer():
    resource.setrlimit(resource.RLIMIT_AS, (peer_limit, peer_limit))


graph = os.path.join(work, "grid-10x10.txt")
edge_p = os.path.join(work, "edges.p")
sets = [line.split(maxsplit=2) for line in open(os.path.join(work, "sets.txt")).read().splitlines()]
sides = ("perfect", "failing")


def commands(name, terminals):
    """{(program, side): (command, preexec)} for one terminal set."""
    ours = [cli, "check", "--network", graph, "--terminals", terminals, "-p", "0.01",
            "--format", "json"]
    found = {("dualcut", "perfect"): (ours, None),
             ("dualcut", "failing"): (ours + ["--node-q", "0.01"], None)}
    if peer:
        files = [graph, os.path.join(work, f"{name}.terminals"), edge_p]
        vertices = os.path.join(work, f"{name}.vertices")
        found[("peer", "perfect")] = ([peer, *files], limit_peer)
        found[("peer", "failing")] = ([peer, "-reduce", "-vertex", f"--vertexfile={vertices}",
                                       *files], limit_peer)
    return found


def q_of(program, stdout, stderr):
    """Q and the relative tolerance it is checked to, or None."""
    if program == "dualcut":
        return float(json.loads(stdout)["Q"]), 1e-12
    lines = re.findall(r"^Q\s+(\S+)\s*$", stdout, re.M)
    if lines:
        return float(lines[-1]), 1e-12
    reliability = re.findall(r"prob = (\S+)", stderr)
    return (1 - float(reliability[-1]), None) if reliability else (None, None)


def run(command, preexec):
    """CPU (user + system), wall seconds, largest resident set in MB, stdout and stderr of one
    run under GNU time, or an error."""
    with tempfile.NamedTemporaryFile("r") as report, tempfile.TemporaryFile("w+") as out, \
            tempfile.TemporaryFile("w+") as err:
        start = time.monotonic()
        child = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", report.name, *command],
                                 stdout=out, stderr=err, preexec_fn=preexec, text=True)
        _, status, usage = os.wait4(child.pid, 0)
        wall = time.monotonic() - start
        out.seek(0)
        err.seek(0)
        stdout, stderr = out.read(), err.read()
        code = os.waitstatus_to_exitcode(status)
        if code != 0:
            lines = stderr.strip().splitlines()
            return None, (lines[-1] if lines else f"exit status {code}")
        kilobytes = int(report.read().split()[-1])
        return (usage.ru_utime + usage.ru_stime, wall, kilobytes / 1024, stdout, stderr), None


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


programs = ["dualcut"] + (["peer"] if peer else [])
print(f"{'terminals':17} {'cores':>5} {'program':12} {'perfect CPU':>12} {'failing CPU':>12}"
      f" {'ratio':>6} {'perfect wall':>13} {'failing wall':>13} {'ratio':>6}"
      f" {'perfect MB':>11} {'failing MB':>11}")
status = 0
for setting, prefix in settings[cores]:
    print(f"load average before the {setting}-core runs: {load()}", flush=True)
    for name, terminals, label in sets:
        found = commands(name, terminals)
        measured = {key: [] for key in found}
        failed = {}
        ours = {}
        for _ in range(runs):
            # The sides and the programs alternate, so that each sees the same load.
            for side in sides:
                for program in programs:
                    key = (program, side)
                    if key in failed:
                        continue
                    command, preexec = found[key]
                    result, error = run(prefix + command, preexec)
                    if error:
                        failed[key] = error
                        print(f"{label}, {side} vertices: {program} failed: {error}", file=sys.stderr)
                        status = 1
                        continue
                    cpu, wall, megabytes, stdout, stderr = result
                    q, tolerance = q_of(program, stdout, stderr)
                    if program == "dualcut":
                        ours[side] = q
                    elif q is None or side not in ours or \
                            abs(q - ours[side]) > (tolerance * ours[side] if tolerance else 1e-10):
                        print(f"{label}, {side} vertices: Q disagrees: dualcut {ours.get(side)!r},"
                              f" peer {q!r}", file=sys.stderr)
                        status = 1
                        # A wrong answer's time is no comparison.
                        failed[key] = "Q disagrees"
                        measured[key] = []
                        continue
                    measured[key].append((cpu, wall, megabytes))
        medians = {key: tuple(statistics.median(v[i] for v in values) for i in range(3))
                   for key, values in measured.items() if values}

        def cell(program, side, i, width, unit):
            key = (program, side)
            return f" {medians[key][i]:{width - len(unit)}.{1 if unit == '' else 3}f}{unit}" \
                if key in medians else f" {'-':>{width}}"

        def ratio(a, b, i):
            return f" {medians[a][i] / medians[b][i]:6.2f}" if a in medians and b in medians \
                else f" {'-':>6}"

        for program in programs:
            print(f"{label:17} {setting:>5} {program:12}" + cell(program, "perfect", 0, 12, "s")
                  + cell(program, "failing", 0, 12, "s")
                  + ratio((program, "failing"), (program, "perfect"), 0)
                  + cell(program, "perfect", 1, 13, "s") + cell(program, "failing", 1, 13, "s")
                  + ratio((program, "failing"), (program, "perfect"), 1)
                  + cell(program, "perfect", 2, 11, "") + cell(program, "failing", 2, 11, ""))
        if peer:
            # dualcut over the peer, side by side.
            text = f"{label:17} {setting:>5} {'dualcut/peer':12}"
            for i, width in ((0, 12), (1, 13), (2, 11)):
                for side in sides:
                    text += ratio(("dualcut", side), ("peer", side), i).rjust(width + 1)
                if i < 2:
                    text += " " * 7
            print(text, flush=True)
print(f"medians of {runs} alternating runs" if runs > 1 else "one run of each",
      end="; CPU: user + system; MB: largest resident set (GNU time); ")
print("ratio: failing vertices / perfect ones; dualcut/peer: dualcut's figure / the peer's")
sys.exit(status)
PY
