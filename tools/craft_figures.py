#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The figures of real craft that tervox-check weighs a ship by: per craft
family of the population of hull_population.py (and per second floating
condition of a family, as a row of its own), over the correct hulls of the
tuning half (hull numbers below half of HULLS, seed SEED), the range of
each of the nine figures below, formed as the checker forms them (L = 20 h,
B twice the widest half-breadth, V = displacement / 1.025, A by Simpson's
rule with the file's multipliers, KB by Morrish's formula, BM = I / V, GM =
KB + BM - KG):

  log L, log L/B, log B/T, log Cw, log V/(A T), log KG/T, GM/B, and the
  half-breadths at the wider and the narrower end over the widest

Each range is that of the hulls seen, widened on either side by its width
over (hulls - 1): the gap a further draw of the same family leaves beyond
the extremes of n draws, on average. With --header it writes
src/check/plausibility/family_ranges.hpp (to standard output, or to the
path given), whose ROWS hold the ranges in the order of the population's
FAMILIES, then the second conditions; each row with its count of hulls (a
row's weight among the craft). From the project root:

  python3 tools/craft_figures.py --header src/check/plausibility/family_ranges.hpp

With --folds it cross-validates the constants of the weighing within the
tuning half (ten folds of its hull numbers, each with every family): the
tables from nine folds, the tenth's correct hulls and mistakes weighed by
them, for each softness of the ranges' edges tried. It prints, per
softness, the most that undoing a candidate mistake makes any correct hull
likelier (CLEARLY_LIKELIER must exceed it), the least likely correct hulls
(NO_CRAFT must lie below them) and bodies without KG (BODY_OF_A_CRAFT lies
below them by CLEARLY_LIKELIER), and per mistake kind how often its
explanation would be named. The weighing here is the checker's
(src/check/plausibility/ship.cpp, ship_mistakes.hpp, population.cpp)
written again for this purpose only, without its limits of what any hull can be: the checker's own
figures are what make evaluate measures.

Usage: craft_figures.py [--hulls N] [--seed S] [--header [PATH] | --folds]"""
import argparse
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import hull_population as hp  # noqa: E402
import generated_file  # noqa: E402

FIGURES = ("log L", "log L/B", "log B/T", "log Cw", "log V/(A T)", "log KG/T", "GM/B",
           "wider end", "narrower end")
FOOT = 0.3048


def figures(texts, multipliers):
    """The nine figures of a hull's value texts; KG's two (KG/T, GM/B) None
    where KG is not positive; None where the hull gives none."""
    values = [float(t) if t.strip() else 0.0 for t in texts]
    draught, displacement, kg, spacing = values[:4]
    ys = [abs(y) for y in values[4:]]
    return figures_of(draught, displacement, kg, spacing, ys, multipliers)


def figures_of(draught, displacement, kg, spacing, ys, multipliers):
    length, beam = 20 * spacing, 2 * max(ys)
    area = hp.simpson_area(spacing, ys, multipliers)
    volume = displacement / hp.DENSITY
    if not (length > 0 and beam > 0 and draught > 0 and volume > 0 and area > 0):
        return None
    vat = volume / (area * draught)
    _, _, _, gm = hp.hydrostatics(draught, displacement, kg, spacing, ys, multipliers)
    known = kg > 0
    ends = sorted((ys[0], ys[-1]))
    return [math.log(length), math.log(length / beam), math.log(beam / draught),
            math.log(area / (length * beam)), math.log(vat),
            math.log(kg / draught) if known else None, gm / beam if known else None,
            2 * ends[1] / beam, 2 * ends[0] / beam]


def row_of(hull):
    """A family's row, or that of its second condition (a semi-submersible
    at transit draught), whose figures lie apart from the first's."""
    return hull.family + ("/" + hull.condition if hull.condition else "")


def rows(numbers, seed):
    """{row: [hulls, [[low, high] of each figure]]} over the hulls drawn."""
    found = {}
    for number in numbers:
        hull = hp.draw_hull(number, seed)
        row = found.setdefault(row_of(hull), [0, [[math.inf, -math.inf] for _ in FIGURES]])
        row[0] += 1
        for r, value in zip(row[1], figures(hull.texts, hull.multipliers)):
            r[0] = min(r[0], value)
            r[1] = max(r[1], value)
    for count, ranges in found.values():
        for r in ranges:
            gap = (r[1] - r[0]) / max(count - 1, 1)
            r[0] -= gap
            r[1] += gap
    return found


def ordered(table):
    names = [fam["name"] for fam in hp.FAMILIES]
    return names + sorted(r for r in table if "/" in r)


HEADER = "src/check/plausibility/family_ranges.hpp"


def header(table, hulls, seed):
    """The bytes of family_ranges.hpp: the rows of the table as C++."""
    given = "".join(" --%s %d" % (name, value) for name, value, default in
                    (("hulls", hulls, hp.HULLS), ("seed", seed, hp.SEED)) if value != default)
    lines = [
        "// SPDX-License-Identifier: MIT",
        "// Generated by tools/craft_figures.py; do not edit. From the project root:",
        "//   python3 tools/craft_figures.py%s --header %s" % (given, HEADER),
        "//",
        "// The figures of the correct hulls of each family in the tuning half of the",
        "// hull population (tools/hull_population.py, seed %d, hulls 0 to %d), in"
        % (seed, hulls // 2 - 1),
        "// the order of Figure, each range widened on either side by its width over",
        "// the family's hulls less one. After the families, the rows of a family's",
        "// second floating condition: the semi-submersible at transit draught,",
        "// afloat on its pontoons with its columns above water. The held-out half",
        "// (hulls %d to %d) was not looked at in making them." % (hulls // 2, hulls - 1),
        "//",
        "// The keel yacht's draught and KG are taken from the bottom of its fin",
        "// keel; the semi-submersible is one pontoon with its columns at the",
        "// waterline, the SWATH strut its strut at the waterline over the submerged",
        "// hull, the submarine surfaced with its waterline narrower than the hull",
        "// below; the demihull, the trimaran's float, the semi-submersible and the",
        "// strut carry the whole ship's KG.",
        "#pragma once",
        "",
        '#include "check/plausibility/population.hpp"',
        "",
        "#include <array>",
        "#include <cstddef>",
        "",
        "namespace check::plausibility {",
        "",
        "// One figure's range over a row's hulls, widened.",
        "struct Range {",
        "    double low;",
        "    double high;",
        "};",
        "",
        "// A family's row, or that of a family's second condition, with its hulls.",
        "struct Row {",
        "    Family family;",
        "    std::size_t hulls;",
        "    std::array<Range, FIGURE_COUNT> ranges;",
        "};",
        "",
        "static_assert(FAMILY_COUNT == %d, \"a row for every family\");" % len(hp.FAMILIES),
        "",
        "// clang-format off",
        "inline constexpr std::array<Row, FAMILY_COUNT + %d> ROWS{{"
        % (len(table) - len(hp.FAMILIES)),
    ]
    for name in ordered(table):
        count, ranges = table[name]
        family = name.split("/")[0]
        cells = ", ".join("{%.4g, %.4g}" % tuple(r) for r in ranges)
        lines.append("    {Family::%s, %d,\n     {{%s}}},%s"
                     % (family.replace("-", "_"), count, cells,
                        " // " + name.split("/")[1] if "/" in name else ""))
    lines += ["}};", "// clang-format on", "", "} // namespace check::plausibility", ""]
    return "\n".join(lines)


# --- The weighing, for choosing its constants ------------------------------------

SOFT_LEAST = (0.3, 0.05, 0.05, 0.02, 0.03, 0.05, 0.02, 0.03, 0.03)
LIGHTER = (2.0, 2.5, 3.0, 3.5, 4.0)
CLEARLY_LIKELIER = 5.0
AS_LIKELY = 2.0


def log_sum(values):
    top = max(values)
    if top == -math.inf:
        return top
    return top + math.log(sum(math.exp(v - top) for v in values))


def log_likelihood(z, table, softness):
    if z is None:
        return -math.inf
    total = sum(count for count, _ in table.values())
    weights = []
    for count, ranges in table.values():
        s = math.log(count / total)
        for (low, high), value, least in zip(ranges, z, SOFT_LEAST):
            if value is None:
                continue
            width = high - low
            soft = max(softness * width, least)
            off = low - value if value < low else value - high if value > high else 0.0
            s -= math.log(width + math.sqrt(2 * math.pi) * soft) + off * off / (2 * soft * soft)
        weights.append(s)
    return log_sum(weights)


# The candidate mistakes, as the checker undoes them, each by the mistake
# kind of the population it undoes: factors of the draught, displacement,
# spacing and offsets, a KG undone, or a swap.
UNDONE = [
    ("displacement-in-kilonewtons", dict(displacement=1 / 9.81)),
    ("displacement-ten-times-large", dict(displacement=0.1)),
    ("displacement-in-kilograms", dict(displacement=0.001)),
    ("displacement-ten-times-small", dict(displacement=10.0)),
    ("draught-point-right-1", dict(draught=0.1)),
    ("draught-point-left-1", dict(draught=10.0)),
    ("draught-in-millimetres", dict(draught=0.001)),
    ("draught-in-centimetres", dict(draught=0.01)),
    ("draught-in-feet", dict(draught=FOOT)),
    ("draught-kg-swapped", dict(swap=True)),
    ("spacing-point-right-1", dict(spacing=0.1)),
    ("spacing-point-left-1", dict(spacing=10.0)),
    ("spacing-as-length", dict(spacing=0.05)),
    ("spacing-in-feet", dict(spacing=FOOT)),
    ("offsets-all-full-breadths", dict(offsets=0.5)),
    ("offsets-in-feet", dict(offsets=FOOT)),
    ("offsets-in-millimetres", dict(offsets=0.001)),
    ("offsets-in-centimetres", dict(offsets=0.01)),
    ("kg-in-feet", dict(kg=lambda kg, t: kg * FOOT)),
    ("kg-from-waterline", dict(kg=lambda kg, t: kg + t)),
    ("kg-point-right-1", dict(kg=lambda kg, t: kg / 10)),
]
# The kN and a point one place off give hulls 2 % apart: either restores
# the other's value.
SAME = {"displacement-in-kilonewtons": "displacement-ten-times-large",
        "displacement-ten-times-large": "displacement-in-kilonewtons"}


def undone(texts, multipliers, draught=1.0, displacement=1.0, kg=None, spacing=1.0, offsets=1.0,
           swap=False):
    values = [float(t) if t.strip() else 0.0 for t in texts]
    t, d, g, h = values[:4]
    if swap:
        t, g = g, t
    g = kg(g, t) if kg is not None and g > 0 else g
    return figures_of(t * draught, d * displacement, g, h * spacing,
                      [abs(y) * offsets for y in values[4:]], multipliers)


def weigh(texts, multipliers, table, softness):
    """The hull's log-likelihood as written, and each candidate's."""
    written = log_likelihood(figures(texts, multipliers), table, softness)
    t, kg = (float(texts[k]) if texts[k].strip() else 0.0 for k in (0, 2))
    candidates = {}
    for name, how in UNDONE:
        if ("kg" in how or "swap" in how) and not kg > 0:
            continue
        if "swap" in how and not (kg > 1.15 * t or kg * 1.15 < t):
            continue
        candidates[name] = log_likelihood(undone(texts, multipliers, **how), table, softness)
    lighter = [log_likelihood(undone(texts, multipliers, displacement=f), table, softness)
               for f in LIGHTER]
    candidates["displacement-other-condition"] = log_sum(lighter) - math.log(len(LIGHTER))
    return written, candidates


def folds(hulls, seed, softnesses):
    """Ten folds of the tuning half by hull number, each with every family:
    each fold's hulls weighed by the tables of the other nine."""
    tuning = range(hulls // 2)
    families = len(hp.FAMILIES)
    fold_of = {n: (n // families) % 10 for n in tuning}
    drawn = {n: hp.draw_hull(n, seed) for n in tuning}
    tables = [rows([n for n in tuning if fold_of[n] != f], seed) for f in range(10)]
    for softness in softnesses:
        likelier, least, bodies = [], [], []
        named, counted = {}, {}
        for n in tuning:
            table = tables[fold_of[n]]
            hull = drawn[n]
            written, candidates = weigh(hull.texts, hull.multipliers, table, softness)
            least.append((written, hull.family))
            body = figures(hull.texts, hull.multipliers)
            body[5] = body[6] = None  # without KG
            bodies.append((log_likelihood(body, table, softness), hull.family))
            likelier.append((max(candidates.values()) - written, hull.family))
            rng = random.Random("%d:%d:mistakes" % (seed, n))
            for kind, _, _, _ in hp.MISTAKES:
                made = hp.inject(hull, kind, rng)
                if made is None or (kind not in dict(UNDONE) and
                                    kind != "displacement-other-condition"):
                    continue
                if kind.startswith("kg-") and not float(made[0][2] or 0) > 0:
                    continue  # a KG of 0 or below has a finding of its own
                written, candidates = weigh(made[0], hull.multipliers, table, softness)
                ranked = sorted(candidates, key=candidates.get, reverse=True)
                best = candidates[ranked[0]]
                close = [c for c in ranked[:3] if candidates[c] >= best - AS_LIKELY]
                counted[kind] = counted.get(kind, 0) + 1
                named[kind] = named.get(kind, 0) + (
                    best > written + CLEARLY_LIKELIER and
                    any(c in (kind, SAME.get(kind)) for c in close))
        likelier.sort(reverse=True)
        least.sort()
        bodies.sort()
        print("softness %.2f:" % softness)
        print("  correct hulls made likeliest by a candidate undone: %s"
              % ", ".join("%.2f (%s)" % pair for pair in likelier[:3]))
        print("  least likely correct hulls: %s" % ", ".join("%.2f (%s)" % p for p in least[:3]))
        print("  least likely correct bodies (without KG): %s"
              % ", ".join("%.2f (%s)" % p for p in bodies[:3]))
        for kind in sorted(counted):
            print("  %-32s named %5.1f %%" % (kind, 100.0 * named[kind] / counted[kind]))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--hulls", type=int, default=hp.HULLS)
    parser.add_argument("--seed", type=int, default=hp.SEED)
    parser.add_argument("--header", nargs="?", const="-", metavar="PATH",
                        help="write %s (to standard output without a PATH)" % HEADER)
    parser.add_argument("--folds", action="store_true")
    args = parser.parse_args()
    if args.folds:
        folds(args.hulls, args.seed, (0.1, 0.15, 0.25))
        return
    table = rows(range(args.hulls // 2), args.seed)  # the tuning half only
    if args.header:
        generated_file.write(header(table, args.hulls, args.seed), args.header)
        return
    print("tuning half (hulls 0-%d, seed %d): hulls, then each figure's range"
          % (args.hulls // 2 - 1, args.seed))
    for name in ordered(table):
        count, ranges = table[name]
        print("%-34s %3d  %s" % (name, count, "  ".join("%.3g..%.3g" % tuple(r) for r in ranges)))


if __name__ == "__main__":
    main()
