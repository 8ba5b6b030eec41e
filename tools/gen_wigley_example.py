#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes examples/wigley/tervox.dat: a Wigley-type hull of length L = 100 m,
beam B = 10 m and draught T = 4 m, whose waterline is the parabola
y = B/2 (1 - (2x/L)^2). Run from the project root."""

L, B, T = 100.0, 10.0, 4.0
h = L / 20  # 20 spaces between stations 1 and 21
# Displaced volume of the Wigley form (parabolic waterlines and sections):
# V = 4/9 L B T; displacement in tonnes of sea water.
displacement = 1.025 * 4.0 / 9.0 * L * B * T
KG = 3.5


def half_breadth(x):
    return B / 2 * (1 - (2 * x / L) ** 2)


# x from the after perpendicular (station 1) to the fore one (station 21).
stations = [("1", -L / 2), ("1 1/2", -L / 2 + h / 2)]
stations += [(str(j), -L / 2 + (j - 1) * h) for j in range(2, 21)]
stations += [("20 1/2", L / 2 - h / 2), ("21", L / 2)]
multipliers = [0.5, 2, 1.5] + [4 if j % 2 else 2 for j in range(3, 20)] + [1.5, 2, 0.5]

lines = []


def value(caption, number, comment=""):
    lines.append(caption)
    text = ("%.6f" % number).rstrip("0")
    lines.append((text.rjust(12) + ("  " + comment if comment else "")).rstrip())


value("WIGLEY HULL L 100 m, B 10 m. Mean draught T (m)", T)
value("Displacement (t) = 1.025 * 4/9 L B T", round(displacement, 3), "4/9 is the block coefficient")
value("KG (m)", KG)
value("Ordinate spacing h = L/20 (m)", h)
lines.append("--- Half-breadths y = B/2 (1 - (2x/L)^2) (m) ---")
for name, x in stations:
    value("Half-breadth, station %s (x = %g m)" % (name, x), half_breadth(x))
lines.append("--- Simpson multipliers ---")
for (name, _), m in zip(stations, multipliers):
    value("Multiplier, station " + name, m)
with open("examples/wigley/tervox.dat", "w") as out:
    out.write("\n".join(lines) + "\n")
