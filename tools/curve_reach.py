#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""How far each station of the correct hulls of the tuning half of the hull
population stands off the line through its neighbours (at an end, the line
on from the next two), as a share of the widest half-breadth: the least and
the most, each station taken with its mirror image. These are the reaches
of src/check/plausibility/curve.cpp. Waterlines with open water between
stations (semi-submersible columns) are left out: they are judged apart.

Usage: curve_reach.py [--seed S] [--hulls N]"""
import argparse
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import hull_population  # noqa: E402

X = hull_population.POSITIONS
N = hull_population.STATIONS


def line_at(y, a, b, k):
    return y[a] + (y[b] - y[a]) * (X[k] - X[a]) / (X[b] - X[a])


def offs(y):
    widest = max(y)
    out = []
    for k in range(N):
        a, b = (1, 2) if k == 0 else (N - 2, N - 3) if k == N - 1 else (k - 1, k + 1)
        out.append((y[k] - line_at(y, a, b, k)) / widest)
    return out


def open_water(y):
    inside = [k for k in range(N) if y[k] > 0]
    return not inside or any(y[k] == 0 for k in range(inside[0], inside[-1] + 1))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--seed", type=int, default=hull_population.SEED)
    parser.add_argument("--hulls", type=int, default=hull_population.HULLS)
    args = parser.parse_args()
    below = [0.0] * N
    above = [0.0] * N
    for number in range(args.hulls):
        if hull_population.half_of(number, args.hulls) != "tuning":
            continue
        hull = hull_population.draw_hull(number, args.seed)
        y = [abs(float(t)) for t in hull.texts[4:]]
        if open_water(y):
            continue
        for k, off in enumerate(offs(y)):
            below[k] = min(below[k], off)
            above[k] = max(above[k], off)
    below = [min(below[k], below[N - 1 - k]) for k in range(N)]
    above = [max(above[k], above[N - 1 - k]) for k in range(N)]
    # Rounded outwards to the thousandth.
    print("BELOW", ", ".join("%.3f" % (math.floor(v * 1000) / 1000) for v in below))
    print("ABOVE", ", ".join("%.3f" % (math.ceil(v * 1000) / 1000) for v in above))


if __name__ == "__main__":
    main()
