#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The figures tervox-check weighs a hull's KG and results by, per craft
family, over the correct hulls of the tuning half of the population of
hull_population.py (hull numbers below half of HULLS, seed SEED): L/B, B/T,
Cw = A/(L B), V/(A T), KG/T, KG/B and GM/B, formed as the checker forms them
(L = 20 h, B twice the widest half-breadth, V = displacement / 1.025, A by
Simpson's rule with the file's multipliers, GM = KB + BM - KG as tervox
works it out). With --table it prints the rows of FAMILIES in
src/check/plausibility/stability.cpp, in the order of the population's
FAMILIES: the ranges a hull with its KG as written, or with a slip in its
KG undone, must lie in to be an ordinary ship.

Each range is widened on either side as craft_family_ranges.py widens its
ranges: by the factor (high / low) ** MARGIN for the ratios, which are
positive, and by MARGIN times the range's width for GM/B, which is negative
for a float carrying the whole ship's KG.

With --gap it prints, for the correct hulls of each quarter of the tuning
half judged by the ranges of the other quarter, how much nearer the middle
of some family's ranges the likeliest KG slip undone would bring them: the
checker names a slip only where undoing it brings the hull nearer by more
than the largest of these (stability.hpp, CLEARLY_NEARER). Hulls that the
other quarter's ranges do not hold as written are listed apart: a gap in a
quarter's ranges, not in the margin.

Usage: stability_ranges.py [--hulls N] [--seed S] [--table | --gap]"""
import argparse
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import hull_population as hp  # noqa: E402
# A family's row, or its second condition's (a semi-submersible at transit
# draught): one row for both would hold ordinary ships.
from craft_family_ranges import row_of  # noqa: E402

FIGURES = ("l_b", "b_t", "cw", "vat", "kg_t", "kg_b", "gm_b")
LINEAR = ("gm_b",)  # figures that take either sign
MARGIN = 0.5
FOOT = 0.3048


def figures(texts, multipliers):
    values = [float(t) if t else 0.0 for t in texts]
    draught, displacement, kg, spacing = values[:4]
    ys = values[4:]
    area, _, _, gm = hp.hydrostatics(draught, displacement, kg, spacing, ys, multipliers)
    length, beam = 20 * spacing, 2 * max(ys)
    volume = displacement / hp.DENSITY
    return dict(l_b=length / beam, b_t=beam / draught, cw=area / (length * beam),
                vat=volume / (area * draught), kg_t=kg / draught, kg_b=kg / beam,
                gm_b=gm / beam)


def widened(name, low, high):
    if name in LINEAR:
        return low - MARGIN * (high - low), high + MARGIN * (high - low)
    factor = (high / low) ** MARGIN
    return low / factor, high * factor


def ranges(numbers, seed):
    found = {}
    for number in numbers:
        hull = hp.draw_hull(number, seed)
        row = found.setdefault(row_of(hull), {f: [math.inf, -math.inf] for f in FIGURES})
        for name, value in figures(hull.texts, hull.multipliers).items():
            row[name][0] = min(row[name][0], value)
            row[name][1] = max(row[name][1], value)
    return {family: {f: widened(f, *row[f]) for f in FIGURES} for family, row in found.items()}


def reach(name, low, high, value):
    """0 at the middle of the range, 1 at either end (in logarithms for a ratio)."""
    if name in LINEAR:
        return abs(2 * (value - low) / (high - low) - 1)
    if not value > 0:
        return math.inf
    return abs(2 * math.log(value / low) / math.log(high / low) - 1)


def nearest(table, values):
    return min(max(reach(f, *row[f], values[f]) for f in FIGURES) for row in table.values())


def slips_undone(texts):
    """The texts with each slip of KG the checker weighs undone."""
    draught, kg = float(texts[0]), float(texts[2])
    yield [texts[0], texts[1], repr(kg * FOOT)] + texts[3:]  # KG in feet
    yield [texts[0], texts[1], repr(kg + draught)] + texts[3:]  # KG from the waterline
    yield [texts[0], texts[1], repr(kg / 10)] + texts[3:]  # KG a point off
    yield [texts[2], texts[1], texts[0]] + texts[3:]  # the draught and KG swapped


def gaps(hulls, seed):
    quarter = hulls // 4
    first, second = range(quarter), range(quarter, 2 * quarter)
    largest = 0.0
    for fit, test in ((first, second), (second, first)):
        table = ranges(fit, seed)
        for number in test:
            hull = hp.draw_hull(number, seed)
            written = nearest(table, figures(hull.texts, hull.multipliers))
            for texts in slips_undone(hull.texts):
                if float(texts[0]) <= 0 or float(texts[2]) <= 0:
                    continue
                undone = nearest(table, figures(texts, hull.multipliers))
                if written > 1.0:
                    # Not held as written by the other quarter's ranges:
                    # a gap in the ranges, not in the margin.
                    print("not held as written: %s (%.3f)" % (hull.family, written))
                    break
                if undone <= 1.0 and written - undone > largest:
                    largest = written - undone
                    print("%.3f nearer: %s (%.3f as written, %.3f undone)"
                          % (largest, hull.family, written, undone))
    print("largest: %.3f" % largest)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--hulls", type=int, default=hp.HULLS)
    parser.add_argument("--seed", type=int, default=hp.SEED)
    parser.add_argument("--table", action="store_true")
    parser.add_argument("--gap", action="store_true")
    args = parser.parse_args()
    if args.gap:
        gaps(args.hulls, args.seed)
        return
    table = ranges(range(args.hulls // 2), args.seed)  # the tuning half only
    names = [fam["name"] for fam in hp.FAMILIES] + sorted(r for r in table if "/" in r)
    for name in names:
        row = table[name]
        if args.table:
            cells = ["{%.3g, %.3g}" % row[f] for f in FIGURES]
            print("    {%s}, // %s" % (", ".join(cells), name))
        else:
            print("%-28s" % name +
                  "".join("%17s" % ("%.3g..%.3g" % row[f]) for f in FIGURES))


if __name__ == "__main__":
    main()
