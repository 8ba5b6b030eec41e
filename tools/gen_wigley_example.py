#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes examples/wigley/tervox.dat: a Wigley-type hull of length L = 100 m,
beam B = 10 m and draught T = 4 m, whose waterline is the parabola
y = B/2 (1 - (2x/L)^2). Run from the project root."""
import os

from hull_facts import (DATA_FILE_NAME, DENSITY, LENGTH_IN_SPACINGS, SIMPSON_MULTIPLIERS,
                        STATION_LABELS, STATION_POSITIONS, VALUE_WIDTH)

L, B, T = 100.0, 10.0, 4.0
h = L / LENGTH_IN_SPACINGS
# Displaced volume of the Wigley form (parabolic waterlines and sections):
# V = 4/9 L B T; displacement in tonnes of sea water.
displacement = DENSITY * 4.0 / 9.0 * L * B * T
KG = 3.5


def half_breadth(x):
    return B / 2 * (1 - (2 * x / L) ** 2)


# x from the after perpendicular (station 1) to the fore one (station 21).
stations = [(name, -L / 2 + p * h) for name, p in zip(STATION_LABELS, STATION_POSITIONS)]

lines = []


def value(caption, number, comment=""):
    lines.append(caption)
    text = ("%.6f" % number).rstrip("0")
    lines.append((text.rjust(VALUE_WIDTH) + ("  " + comment if comment else "")).rstrip())


value("WIGLEY HULL L 100 m, B 10 m. Mean draught T (m)", T)
value("Displacement (t) = 1.025 * 4/9 L B T", round(displacement, 3), "4/9 is the block coefficient")
value("KG (m)", KG)
value("Ordinate spacing h = L/20 (m)", h)
lines.append("--- Half-breadths y = B/2 (1 - (2x/L)^2) (m) ---")
for name, x in stations:
    value("Half-breadth, station %s (x = %g m)" % (name, x), half_breadth(x))
lines.append("--- Simpson multipliers ---")
for (name, _), m in zip(stations, SIMPSON_MULTIPLIERS):
    value("Multiplier, station " + name, m)
with open(os.path.join("examples", "wigley", DATA_FILE_NAME), "w") as out:
    out.write("\n".join(lines) + "\n")
