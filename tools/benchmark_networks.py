#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the networks the peer benchmark times, one edge "u v" per line, into a folder:
grid-10x10, grid-12x10 (rows x columns of vertices), triangulated-8x8 (one diagonal in every
square), wheel-99 (a hub and 99 spokes) and delaunay-30 (the Delaunay triangulation of 30 random
points, always the same ones)."""
import random
import sys
from pathlib import Path


def grid(rows, columns):
    # Edges into each vertex from above and from the left, the vertices taken by anti-diagonals:
    # a program that takes the file's order then keeps a frontier of one anti-diagonal open.
    edges = []
    for s in range(rows + columns - 1):
        for i in range(max(0, s - columns + 1), min(rows, s + 1)):
            j = s - i
            if i > 0:
                edges.append((f"{i - 1}_{j}", f"{i}_{j}"))
            if j > 0:
                edges.append((f"{i}_{j - 1}", f"{i}_{j}"))
    return edges


def triangulated_grid(rows, columns):
    # Row by row: with the diagonals, anti-diagonals keep more vertices open for a program that
    # takes the file's order.
    edges = []
    for i in range(rows):
        for j in range(columns):
            if i + 1 < rows:
                edges.append((f"{i}_{j}", f"{i + 1}_{j}"))
            if j + 1 < columns:
                edges.append((f"{i}_{j}", f"{i}_{j + 1}"))
            if i + 1 < rows and j + 1 < columns:
                edges.append((f"{i}_{j}", f"{i + 1}_{j + 1}"))
    return edges


def wheel(spokes):
    # Spoke and rim edge in turn, so that a program taking the file's order keeps few vertices open.
    edges = []
    for i in range(spokes):
        edges += [("hub", f"r{i}"), (f"r{i}", f"r{(i + 1) % spokes}")]
    return edges


def delaunay(count, seed):
    """Bowyer-Watson on integer points, in exact arithmetic."""
    rng = random.Random(seed)
    points = set()
    while len(points) < count:
        points.add((rng.randrange(1 << 16), rng.randrange(1 << 16)))
    points = sorted(points)
    big = 1 << 20
    everything = points + [(-big, -big), (big * 3, -big), (-big, big * 3)]

    def ccw(a, b, c):
        (ax, ay), (bx, by), (cx, cy) = everything[a], everything[b], everything[c]
        return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax) > 0

    def inside(t, p):
        a, b, c = (everything[v] for v in t)
        px, py = everything[p]
        rows = [(x - px, y - py, (x - px) ** 2 + (y - py) ** 2) for x, y in (a, b, c)]
        det = (rows[0][0] * (rows[1][1] * rows[2][2] - rows[1][2] * rows[2][1])
               - rows[0][1] * (rows[1][0] * rows[2][2] - rows[1][2] * rows[2][0])
               + rows[0][2] * (rows[1][0] * rows[2][1] - rows[1][1] * rows[2][0]))
        return det > 0

    n = len(points)
    triangles = [(n, n + 1, n + 2)]
    for p in range(n):
        bad = [t for t in triangles if inside(t, p)]
        boundary = {}
        for t in bad:
            for e in ((t[0], t[1]), (t[1], t[2]), (t[2], t[0])):
                key = frozenset(e)
                boundary[key] = None if key in boundary else e
        triangles = [t for t in triangles if t not in bad]
        for e in boundary.values():
            if e is not None:
                t = (e[0], e[1], p)
                triangles.append(t if ccw(*t) else (e[1], e[0], p))
    edges = set()
    for t in triangles:
        for a, b in ((t[0], t[1]), (t[1], t[2]), (t[2], t[0])):
            if a < n and b < n:
                edges.add((min(a, b), max(a, b)))
    return [(f"p{a}", f"p{b}") for a, b in sorted(edges)]


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: benchmark_networks.py FOLDER")
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    networks = {
        "grid-10x10": grid(10, 10),
        "grid-12x10": grid(12, 10),
        "triangulated-8x8": triangulated_grid(8, 8),
        "wheel-99": wheel(99),
        "delaunay-30": delaunay(30, 2024),
    }
    for name, edges in networks.items():
        (folder / f"{name}.txt").write_text("".join(f"{u} {v}\n" for u, v in edges))


if __name__ == "__main__":
    main()
