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

L, B, T = 40.0, 8.0, 2.5
h = L / 20
plan_spacing = L / 10
# Parabolic waterlines and sections: block coefficient 4/9.
displacement = 1.025 * 4.0 / 9.0 * L * B * T
KG = 2.0


def half_breadth(x):
    return B / 2 * (1 - (2 * x / L) ** 2)


# tervox's stations in file order, with the plan's station where one stands.
names = ["1", "1 1/2"] + [str(j) for j in range(2, 21)] + ["20 1/2", "21"]
plan = {str(2 * p + 1): p for p in range(11)}
simpson = [1, 4, 2, 4, 2, 4, 2, 4, 2, 4, 1]

lines = []


def value(caption, number, comment=""):
    lines.append(caption)
    text = ("%.6f" % number).rstrip("0")
    lines.append((text.rjust(12) + ("  " + comment if comment else "")).rstrip())


value("LINES PLAN, 11 stations 0-10, L 40 m, B 8 m. Mean draught T (m)", T)
value("Displacement (t) = 1.025 * 4/9 L B T", round(displacement, 3), "4/9 is the block coefficient")
value("KG (m)", KG)
value("Ordinate spacing h = L/20 (m), half the plan's spacing L/10", h)
lines.append("--- Half-breadths (m): plan station p is station 2p + 1 ---")
for name in names:
    if name in plan:
        p = plan[name]
        x = -L / 2 + p * plan_spacing
        value("Half-breadth, station %s = plan station %d (x = %g m)" % (name, p, x), half_breadth(x))
    else:
        value("Half-breadth, station %s: not on the plan" % name, 0.0, "not counted (multiplier 0)")
lines.append("--- Simpson multipliers: the plan's, doubled, at its stations; 0 between ---")
for name in names:
    m = 2 * simpson[plan[name]] if name in plan else 0
    value("Multiplier, station " + name, m)
with open("examples/lines-plan/tervox.dat", "w") as out:
    out.write("\n".join(lines) + "\n")
