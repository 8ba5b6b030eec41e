#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes examples/lines-plan/tervox.dat: a hull taken off a lines plan that
gives half-breadths at 11 stations, 0 to 10, spaced L/10, and none between
them. Its waterline is the parabola y = B/2 (1 - (2x/L)^2), with L = 40 m,
B = 8 m and T = 2.5 m. Run from the project root.

The plan's station p stands where tervox's station 2p + 1 stands, with
h = L/20, half the plan's spacing. The stations between (2, 4, ..., 20) and
the half stations 1 1/2 and 20 1/2 were not measured: they hold 0.0 and the
multiplier 0, and the 11 measured stations hold Simpson's multipliers over
the plan's 10 intervals, doubled because h is half the plan's spacing:
2, 8, 4, 8, ..., 4, 8, 2 (sum 60, as every set of multipliers for 20 h)."""
import os

from hull_facts import (DATA_FILE_NAME, DENSITY, LENGTH_IN_SPACINGS,
                        SIMPSON_MULTIPLIERS_PLAN_STATIONS, STATION_LABELS, STATION_POSITIONS,
                        VALUE_WIDTH)

L, B, T = 40.0, 8.0, 2.5
h = L / LENGTH_IN_SPACINGS
plan_spacing = L / 10
# Parabolic waterlines and sections: block coefficient 4/9.
displacement = DENSITY * 4.0 / 9.0 * L * B * T
KG = 2.0


def half_breadth(x):
    return B / 2 * (1 - (2 * x / L) ** 2)


# tervox's stations in file order, with the plan's station where one stands:
# the stations whose multiplier counts them, two spacings h apart.
plan = {name: int(p) // 2 for name, p, m in
        zip(STATION_LABELS, STATION_POSITIONS, SIMPSON_MULTIPLIERS_PLAN_STATIONS) if m}

lines = []


def value(caption, number, comment=""):
    lines.append(caption)
    text = ("%.6f" % number).rstrip("0")
    lines.append((text.rjust(VALUE_WIDTH) + ("  " + comment if comment else "")).rstrip())


value("LINES PLAN, 11 stations 0-10, L 40 m, B 8 m. Mean draught T (m)", T)
value("Displacement (t) = 1.025 * 4/9 L B T", round(displacement, 3), "4/9 is the block coefficient")
value("KG (m)", KG)
value("Ordinate spacing h = L/20 (m), half the plan's spacing L/10", h)
lines.append("--- Half-breadths (m): plan station p is station 2p + 1 ---")
for name in STATION_LABELS:
    if name in plan:
        p = plan[name]
        x = -L / 2 + p * plan_spacing
        value("Half-breadth, station %s = plan station %d (x = %g m)" % (name, p, x), half_breadth(x))
    else:
        value("Half-breadth, station %s: not on the plan" % name, 0.0, "not counted (multiplier 0)")
lines.append("--- Simpson multipliers: the plan's, doubled, at its stations; 0 between ---")
for name, m in zip(STATION_LABELS, SIMPSON_MULTIPLIERS_PLAN_STATIONS):
    value("Multiplier, station " + name, m)
with open(os.path.join("examples", "lines-plan", DATA_FILE_NAME), "w") as out:
    out.write("\n".join(lines) + "\n")
