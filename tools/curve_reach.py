#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""How far each station of the correct hulls of the tuning half of the hull
population stands off the line through its neighbours (at an end, the line
on from the next two), as a share of the widest half-breadth: the least and
the most, each station taken with its mirror image. Waterlines with open
water between stations (semi-submersible columns) are left out: they are
judged apart.

It prints the widest end (as a share of the widest half-breadth) next to
which a waterline falls and rises again within the two places from that
end: the checker allows such a fall and rise (the waist behind a bulb) only
next to an end so narrow.

With --header it writes src/check/plausibility/family_reaches.hpp (to
standard output, or to the path given): the reaches of every craft
(DRAWN_BELOW, DRAWN_ABOVE) and each family's own (DRAWN_BY_FAMILY), as
curve.cpp judges waterlines by them, rounded outwards to the thousandth.
From the project root:

  python3 tools/curve_reach.py --header src/check/plausibility/family_reaches.hpp

With --folds it takes the reaches of nine of ten folds of the tuning half
(by hull number, each fold with every family), each station's with its
neighbours' as the checker takes them, and prints the correct hulls of the
tenth that stand farthest beyond them: how many times its reach (less the
checker's allowance of 2 % of the widest) each needs, the most of which
the checker's WIDER must exceed.

Each family's own reaches are taken as the checker's FAMILY_REACH takes
them: each station's with those of the two stations on either side (a
family's shoulders stand a station or two apart from hull to hull), and
never less than FAMILY_LEAST of the widest. With --families --folds it
prints the correct hulls of the tenth fold that stand farthest beyond their
own family's reaches from the other nine folds.

Usage: curve_reach.py [--seed S] [--hulls N] [--header [PATH] | --folds [--families]]"""
import argparse
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import hull_population  # noqa: E402
import generated_file  # noqa: E402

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


ALLOWANCE = 0.02  # of the widest half-breadth, as the checker allows


def reaches(waterlines):
    """The least and most of each station, mirrored, with its neighbours'."""
    below = [0.0] * N
    above = [0.0] * N
    for y in waterlines:
        for k, off in enumerate(offs(y)):
            below[k] = min(below[k], off)
            above[k] = max(above[k], off)
    below = [min(below[k], below[N - 1 - k]) for k in range(N)]
    above = [max(above[k], above[N - 1 - k]) for k in range(N)]
    return below, above


def bulb_ends(waterlines):
    """The share of each end next to which the waterline falls and rises
    again within its first three places."""
    for y in waterlines:
        widest = max(y)
        for way in (y, y[::-1]):
            s = [v / widest for v in way]
            if (s[1] < s[0] and s[1] < s[2]) or (s[2] < s[1] and s[2] < s[3]):
                yield s[0]


def with_neighbours(r, most, reach=1):
    pick = max if most else min
    return [pick(r[max(k - reach, 0):k + reach + 1]) for k in range(N)]


FAMILY_NEIGHBOURS = 2
FAMILY_LEAST = 0.03  # of the widest half-breadth


def family_reaches(waterlines):
    """A family's least and most of each station, as the checker takes them."""
    below, above = reaches(waterlines)
    below = [min(v, -FAMILY_LEAST) for v in with_neighbours(below, False, FAMILY_NEIGHBOURS)]
    above = [max(v, FAMILY_LEAST) for v in with_neighbours(above, True, FAMILY_NEIGHBOURS)]
    return below, above


def as_checked(y, multipliers):
    """The waterline as the checker judges it: a station whose multiplier is
    0 counts for nothing and stands on the line between the nearest that
    count."""
    counted = [m != 0 for m in multipliers]
    out = list(y)
    for k in range(N):
        if counted[k]:
            continue
        before = next((j for j in range(k, -1, -1) if counted[j]), None)
        after = next((j for j in range(k, N) if counted[j]), None)
        if before is not None and after is not None:
            out[k] = line_at(y, before, after, k)
    return out


def by_family(numbers, seed):
    """{family: [waterline]} of the correct hulls drawn, without open water,
    as the checker judges them."""
    found = {}
    for number in numbers:
        hull = hull_population.draw_hull(number, seed)
        y = as_checked([abs(float(t)) for t in hull.texts[4:]], hull.multipliers)
        if not open_water(y):
            found.setdefault(hull.family, []).append((number, y))
    return found


def needs_beyond(y, below, above, family, number, out):
    """How many times each station's reach (less the allowance) the hull's
    offsets need, added to out as (need, family, hull, station)."""
    for k, off in enumerate(offs(y)):
        reach = above[k] if off > 0 else below[k]
        if abs(off) > ALLOWANCE:
            out.append(((abs(off) - ALLOWANCE) / abs(reach) if reach else math.inf,
                        family, number, k))


def print_needs(needs, whose):
    needs.sort(reverse=True)
    for need, family, n, k in needs[:5]:
        print("%.3f times %s reach: hull %d (%s), station %s"
              % (need, whose, n, family, hull_population.LABELS[k]))


def family_folds(seed, hulls):
    families = len(hull_population.FAMILIES)
    drawn = by_family(range(hulls // 2), seed)
    needs = []
    for fold in range(10):
        for family, hulls_drawn in drawn.items():
            below, above = family_reaches(
                [y for n, y in hulls_drawn if (n // families) % 10 != fold])
            for n, y in hulls_drawn:
                if (n // families) % 10 == fold:
                    needs_beyond(y, below, above, family, n, needs)
    print_needs(needs, "its family's")


HEADER = "src/check/plausibility/family_reaches.hpp"


def any_craft(seed, hulls):
    """The waterlines of the correct hulls of the tuning half without open
    water, as written."""
    waterlines = []
    for number in range(hulls // 2):
        y = [abs(float(t)) for t in hull_population.draw_hull(number, seed).texts[4:]]
        if not open_water(y):
            waterlines.append(y)
    return waterlines


def outwards(values, most):
    """The values rounded outwards to the thousandth, as C++ literals."""
    step = math.ceil if most else math.floor
    return ["%.3f" % (step(v * 1000) / 1000) for v in values]


def wrapped(cells, indent):
    """The cells of a station table on two lines: the first twelve places
    (stations 1 to 11 and 1 1/2), then the rest."""
    return (", ".join(cells[:12]) + ",\n" + " " * indent + ", ".join(cells[12:]))


def header(seed, hulls):
    """The bytes of family_reaches.hpp."""
    given = "".join(" --%s %d" % (name, value) for name, value, default in
                    (("seed", seed, hull_population.SEED), ("hulls", hulls, hull_population.HULLS))
                    if value != default)
    below, above = reaches(any_craft(seed, hulls))
    lines = [
        "// SPDX-License-Identifier: MIT",
        "// Generated by tools/curve_reach.py; do not edit. From the project root:",
        "//   python3 tools/curve_reach.py%s --header %s" % (given, HEADER),
        "//",
        "// How far each station of the correct hulls stands off the line through",
        "// its neighbours (at an end: the line on from the next two), as a share of",
        "// the widest half-breadth, least and most, over the tuning half of the hull",
        "// population (seed %d, hulls 0 to %d, waterlines without open water), each"
        % (seed, hulls // 2 - 1),
        "// station taken with its mirror image, as offsets run stern to bow or bow",
        "// to stern, rounded outwards to the thousandth. Steep runs and shoulders",
        "// reach far, a parallel middle body hardly at all.",
        "#pragma once",
        "",
        '#include "check/plausibility/population.hpp"',
        '#include "hydro/data_file.hpp"',
        "",
        "#include <array>",
        "",
        "namespace check::plausibility {",
        "",
        "static_assert(hydro::STATIONS == %d, \"a station's reach for every station\");" % N,
        "static_assert(FAMILY_COUNT == %d, \"a reach for every family\");"
        % len(hull_population.FAMILIES),
        "",
        "// A least and a most of each station, as shares of the widest half-breadth.",
        "struct Reach {",
        "    std::array<double, hydro::STATIONS> below;",
        "    std::array<double, hydro::STATIONS> above;",
        "};",
        "",
        "// clang-format off",
        "inline constexpr std::array<double, hydro::STATIONS> DRAWN_BELOW{",
        "    %s};" % wrapped(outwards(below, False), 4),
        "inline constexpr std::array<double, hydro::STATIONS> DRAWN_ABOVE{",
        "    %s};" % wrapped(outwards(above, True), 4),
        "// clang-format on",
        "",
        "// The same for each family's own hulls, in the order of its table, taken as",
        "// the checker judges waterlines (a station whose multiplier is 0 on the line",
        "// between those that count): each station with the %d stations on either"
        % FAMILY_NEIGHBOURS,
        "// side, since a family's shoulders stand a station or two apart from hull",
        "// to hull, and never less than %g %% of the widest." % (100 * FAMILY_LEAST),
        "// clang-format off",
        "inline constexpr std::array<Reach, FAMILY_COUNT> DRAWN_BY_FAMILY{{",
    ]
    drawn = by_family(range(hulls // 2), seed)
    for family in hull_population.FAMILIES:
        below, above = family_reaches([y for _, y in drawn[family["name"]]])
        lines.append("    // %s" % family["name"])
        lines.append("    {{%s},\n     {%s}}," % (wrapped(outwards(below, False), 6),
                                                  wrapped(outwards(above, True), 6)))
    lines += ["}};", "// clang-format on", "", "} // namespace check::plausibility", ""]
    return "\n".join(lines)


def folds(seed, hulls):
    families = len(hull_population.FAMILIES)
    drawn = {}
    for number in range(hulls // 2):
        hull = hull_population.draw_hull(number, seed)
        y = [abs(float(t)) for t in hull.texts[4:]]
        if not open_water(y):
            drawn[number] = (hull.family, y)
    needs = []
    for fold in range(10):
        below, above = reaches(y for n, (_, y) in drawn.items() if (n // families) % 10 != fold)
        below, above = with_neighbours(below, False), with_neighbours(above, True)
        for n, (family, y) in drawn.items():
            if (n // families) % 10 == fold:
                needs_beyond(y, below, above, family, n, needs)
    print_needs(needs, "the")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--seed", type=int, default=hull_population.SEED)
    parser.add_argument("--hulls", type=int, default=hull_population.HULLS)
    parser.add_argument("--header", nargs="?", const="-", metavar="PATH",
                        help="write %s (to standard output without a PATH)" % HEADER)
    parser.add_argument("--folds", action="store_true")
    parser.add_argument("--families", action="store_true")
    args = parser.parse_args()
    if args.families and not args.folds:
        parser.error("--families goes with --folds")
    if args.header:
        generated_file.write(header(args.seed, args.hulls), args.header)
    elif args.folds:
        (family_folds if args.families else folds)(args.seed, args.hulls)
    else:
        print("widest end with a fall and rise beside it: %.3f"
              % max(bulb_ends(any_craft(args.seed, args.hulls)), default=0.0))


if __name__ == "__main__":
    main()
