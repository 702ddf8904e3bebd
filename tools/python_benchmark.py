#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""dualcut.check on the 10 × 10 grid from a networkx graph, against the same call from C++.

Runs tools/api_benchmark (the C++ side) and the Python call in one run, alternating, and
prints each one's processor time per call (the machine may be shared: wall time would count
the others' work) and their ratio. Usage:

    tools/python_benchmark.py [BUILD]    # BUILD: the build folder, build/ by default
"""

import json
import pathlib
import statistics
import subprocess
import sys
import time

ROOT = pathlib.Path(__file__).resolve().parents[1]


def cpp_ms(build: pathlib.Path) -> float:
    done = subprocess.run(
        [str(build / "tools" / "api_benchmark"), "--benchmark_format=json",
         "--benchmark_min_time=2"], capture_output=True, text=True, check=True)
    (result,) = json.loads(done.stdout)["benchmarks"]
    return float(result["cpu_time"])


def python_ms(dualcut, nx, seconds: float = 2.0) -> float:
    dualcut.check(nx.grid_2d_graph(10, 10), 0.001)  # warm-up
    times = []
    start = time.perf_counter()
    while time.perf_counter() - start < seconds:
        t = time.process_time()
        dualcut.check(nx.grid_2d_graph(10, 10), 0.001)
        times.append(time.process_time() - t)
    return statistics.mean(times) * 1000


def main() -> None:
    build = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ROOT / "build").resolve()
    sys.path.insert(0, str(build / "python"))
    import dualcut
    import networkx as nx

    rounds = 5
    cpp, py = [], []
    for _ in range(rounds):
        cpp.append(cpp_ms(build))
        py.append(python_ms(dualcut, nx))
    c, p = statistics.median(cpp), statistics.median(py)
    print(f"C++     {c:8.2f} ms per check   (rounds: {', '.join(f'{x:.2f}' for x in cpp)})")
    print(f"Python  {p:8.2f} ms per check   (rounds: {', '.join(f'{x:.2f}' for x in py)})")
    print(f"Python / C++ = {p / c:.3f}")


if __name__ == "__main__":
    main()
