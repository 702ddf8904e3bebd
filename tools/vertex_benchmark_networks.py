#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the networks of the vertex-failure peer benchmark into a folder: the 10 x 10 grid of
benchmark_networks.py with its vertices numbered 1 to 100 row by row (a peer that reads its
terminals as numbers needs them so), in the same anti-diagonal edge order, and for the peer:

    grid-10x10.txt       one edge "u v" a line, read by dualcut-cli and the peer alike
    edges.p              every edge's probability of working, 1 - p, in the file's order
    NAME.terminals       the two terminals, "A B"
    NAME.vertices        "vertex probability-of-working" lines: the terminals 1, the others 1 - q
    sets.txt             one line "NAME A,B LABEL..." a terminal set

for the terminal sets corners (opposite corners, 1 and 100) and inside (2_2 and 7_7 of the grid,
vertices 23 and 78), with p = q = 0.01."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import benchmark_networks  # noqa: E402

SIDE = 10
P = 0.01
Q = 0.01


def number(name):
    row, column = map(int, name.split("_"))
    return row * SIDE + column + 1


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: vertex_benchmark_networks.py FOLDER")
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    edges = [(number(u), number(v)) for u, v in benchmark_networks.grid(SIDE, SIDE)]
    vertices = sorted({v for edge in edges for v in edge})
    (folder / "grid-10x10.txt").write_text("".join(f"{u} {v}\n" for u, v in edges))
    (folder / "edges.p").write_text(" ".join(repr(1 - P) for _ in edges) + "\n")
    sets = {"corners": ([number("0_0"), number(f"{SIDE - 1}_{SIDE - 1}")], "opposite corners"),
            "inside": ([number("2_2"), number(f"{SIDE - 3}_{SIDE - 3}")], "two inside")}
    lines = []
    for name, (terminals, label) in sets.items():
        (folder / f"{name}.terminals").write_text(" ".join(map(str, terminals)) + "\n")
        (folder / f"{name}.vertices").write_text(
            "".join(f"{v} {1.0 if v in terminals else 1 - Q!r}\n" for v in vertices))
        lines.append(f"{name} {','.join(map(str, terminals))} {label}\n")
    (folder / "sets.txt").write_text("".join(lines))


if __name__ == "__main__":
    main()
