#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The figures tervox-check weighs a hull by, per craft family, over the
correct hulls of the tuning half of the population of hull_population.py
(hull numbers below half of HULLS, seed SEED): L/B, B/T, Cw = A/(L B),
V/(A T), KG/T and KG/B, formed as the checker forms them (L = 20 h, B twice
the widest half-breadth, V = displacement / 1.025, A by Simpson's rule with
the file's multipliers). With --table it prints the rows of FAMILIES in
src/check/plausibility/population.cpp, one a family in the generator's
order: the ranges of every figure, whether the body is one no ordinary ship
has (an explanation of a mistake that makes only such a body is not
believed), and the note that names the families whose correct hulls a rule
for an ordinary ship would warn on.

Each range is widened on either side by the factor (high / low) ** MARGIN,
as further hulls of a family draw beyond the extremes of the hulls seen (the
KG ratios, products of several draws, have long upper tails). MARGIN is
chosen within the tuning half too: the smallest at which the ranges of each
quarter of it hold every hull of the other quarter (--margins prints the
hulls left outside for each margin tried).

Usage: craft_family_ranges.py [--hulls N] [--seed S] [--table | --margins]"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import hull_population as hp  # noqa: E402

FIGURES = ("l_b", "b_t", "cw", "vat", "kg_t", "kg_b")
# The families whose correct hulls some rule for an ordinary ship would
# warn on, and the text of the note that names each.
UNUSUAL = {"sailing-yacht-keel-draught": "craft_keel_yacht",
           "semi-submersible": "craft_semi_submersible", "swath-strut": "craft_swath_strut",
           "surfaced-submarine": "craft_submarine", "catamaran-demihull": "craft_demihull",
           "trimaran-float": "craft_trimaran_float"}
# The families whose bodies no ordinary ship has (wider below the waterline,
# or entered with the keel's draught): an explanation of a mistake that
# makes only one of them is not believed.
UNUSUAL_BODY = ("sailing-yacht-keel-draught", "semi-submersible", "swath-strut",
                "surfaced-submarine")
MARGIN = 0.5


def figures(hull):
    texts = [float(t) for t in hull.texts]
    draught, displacement, kg, spacing = texts[:4]
    ys = texts[4:]
    area = hp.simpson_area(spacing, ys, hull.multipliers)
    length, beam = 20 * spacing, 2 * max(ys)
    volume = displacement / hp.DENSITY
    return dict(l_b=length / beam, b_t=beam / draught, cw=area / (length * beam),
                vat=volume / (area * draught), kg_t=kg / draught, kg_b=kg / beam)


def row_of(hull):
    """A family's row, or that of its second condition (a semi-submersible
    at transit draught), whose figures lie apart from the first's."""
    return hull.family + ("/" + hull.condition if hull.condition else "")


def ranges(numbers, seed):
    found = {}
    for number in numbers:
        hull = hp.draw_hull(number, seed)
        row = found.setdefault(row_of(hull), {f: [float("inf"), float("-inf")] for f in FIGURES})
        for name, value in figures(hull).items():
            row[name][0] = min(row[name][0], value)
            row[name][1] = max(row[name][1], value)
    return found


def widened(low, high, margin):
    factor = (high / low) ** margin
    return low / factor, high * factor


def margins(hulls, seed):
    """Hulls of the unusual families in one quarter of the tuning half
    outside the other quarter's ranges, for each margin tried."""
    quarter = hulls // 4
    first, second = range(quarter), range(quarter, 2 * quarter)
    hulls_of = {q: [hp.draw_hull(n, seed) for n in q] for q in (first, second)}
    fitted = {q: ranges(q, seed) for q in (first, second)}
    for margin in (0.15, 0.25, 0.3, 0.4, 0.5, 0.6):
        outside = 0
        for fit, test in ((first, second), (second, first)):
            for hull in hulls_of[test]:
                if hull.family not in UNUSUAL:
                    continue
                row = fitted[fit][row_of(hull)]
                outside += any(not widened(*row[f], margin)[0] <= v <= widened(*row[f], margin)[1]
                               for f, v in figures(hull).items())
        print("margin %.2f: %d hulls outside the other quarter's ranges" % (margin, outside))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--hulls", type=int, default=hp.HULLS)
    parser.add_argument("--seed", type=int, default=hp.SEED)
    parser.add_argument("--table", action="store_true")
    parser.add_argument("--margins", action="store_true")
    args = parser.parse_args()
    if args.margins:
        margins(args.hulls, args.seed)
        return
    found = ranges(range(args.hulls // 2), args.seed)  # the tuning half only
    if args.table:
        rows = [fam["name"] for fam in hp.FAMILIES]
        rows += sorted(row for row in found if "/" in row)
        for row in rows:
            name = row.split("/")[0]
            cells = ["{%.3g, %.3g}" % widened(*found[row][f], MARGIN) for f in FIGURES]
            print("%s    {Family::%s,\n     %s,\n     %s, Text::%s},"
                  % ("    // %s\n" % row if "/" in row else "", name.replace("-", "_"),
                     ", ".join(cells), "true" if name in UNUSUAL_BODY else "false",
                     UNUSUAL.get(name, "none")))
        return
    print("tuning half (hulls 0-%d, seed %d): min - max" % (args.hulls // 2 - 1, args.seed))
    print("%-28s" % "family" + "".join("%16s" % f for f in FIGURES))
    for name in sorted(found, key=lambda r: ([f["name"] for f in hp.FAMILIES].index(
            r.split("/")[0]), r)):
        row = found[name]
        print("%-28s" % name +
              "".join("%16s" % ("%.3g-%.3g" % tuple(row[f])) for f in FIGURES))


if __name__ == "__main__":
    main()
