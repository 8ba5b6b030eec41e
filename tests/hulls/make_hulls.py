#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the hull collection that tervox-check's hull findings are held to:
correct/ holds realistic hulls of many kinds, each right as it is; mistaken/
holds those hulls with one mistake of the kind people make, and expected.txt
names the finding each must get and the line it must point at.

Run from this folder: python3 make_hulls.py. The files are committed; this
script is how they were made."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from hull_facts import (DENSITY, HALF_1_IN_FILE, HALF_20_IN_FILE,  # noqa: E402
                        LENGTH_IN_SPACINGS, PARTICULARS, SIMPSON_MULTIPLIERS,
                        SIMPSON_MULTIPLIERS_WHOLE_STATIONS, STATION_LABELS, STATION_POSITIONS,
                        STATIONS, VALUE_RECORDS, VALUE_WIDTH)


def shape(x, aft, fore, run, entrance, transom, stem):
    """Half-breadth as a share of the widest at x (0 stern, 1 bow)."""
    if x < aft:
        return transom + (1 - transom) * (1 - ((aft - x) / aft) ** run)
    if x > fore:
        return stem + (1 - stem) * (1 - ((x - fore) / (1 - fore)) ** entrance)
    return 1.0


class Hull:
    def __init__(self, name, length, beam, draught, prismatic, kg, aft=0.4, fore=0.6, run=2.0,
                 entrance=2.0, transom=0.0, stem=0.0, multipliers=SIMPSON_MULTIPLIERS, note=""):
        self.name = name
        self.spacing = length / LENGTH_IN_SPACINGS
        self.draught = draught
        self.kg = kg
        self.half_breadths = [round(beam / 2 * shape(p / LENGTH_IN_SPACINGS, aft, fore, run,
                                                     entrance, transom, stem), 3)
                              for p in STATION_POSITIONS]
        self.multipliers = list(multipliers)
        self.note = note
        area = 2 * self.spacing / 3 * sum(m * y for m, y in zip(self.multipliers,
                                                                 self.half_breadths))
        self.displacement = round(DENSITY * prismatic * area * draught, 1)

    def records(self):
        def value(v):
            return "" if v is None else ("%.4f" % v).rstrip("0").rjust(VALUE_WIDTH)
        lines = []
        def put(caption, v, comment=""):
            lines.append(caption)
            lines.append(value(v) + comment)
        put("mean draught T (m)", self.draught)
        put("displacement (t)", self.displacement)
        put("KG (m)", self.kg)
        put("ordinate spacing h (m)", self.spacing)
        lines.append("half-breadths (m)")
        for label, y in zip(STATION_LABELS, self.half_breadths):
            put("station " + label, y)
        lines.append("Simpson multipliers")
        for label, m in zip(STATION_LABELS, self.multipliers):
            put("station " + label, m)
        return lines

    def write(self, path):
        with open(path, "w", newline="\n") as out:
            out.write("\n".join(self.records()) + "\n")


def correct_hulls():
    return [
        Hull("coaster", 88, 13.2, 5.5, 0.85, 5.6, aft=0.35, fore=0.6, transom=0.35),
        Hull("barge", 60, 12, 2.5, 0.97, 3.0, aft=0.08, fore=0.92, transom=0.85, stem=0.85),
        Hull("yacht", 12, 3.6, 0.6, 0.55, 0.9, aft=0.55, fore=0.55, run=1.8, entrance=1.6,
             transom=0.45),
        Hull("catamaran-demihull", 20, 1.6, 0.9, 0.6, 2.5, aft=0.5, fore=0.5, transom=0.3),
        Hull("double-ender", 30, 6, 2, 0.75, 2.2),
        Hull("container-ship", 280, 40, 12, 0.78, 16, aft=0.4, fore=0.55, run=2.2,
             transom=0.5),
        Hull("planing-hull", 10, 3.2, 0.5, 0.5, 1.0, aft=0.01, fore=0.45, entrance=1.7,
             transom=0.95),
        Hull("pontoon-light-draught", 30, 12, 0.6, 0.98, 1.5, aft=0.05, fore=0.95,
             transom=0.9, stem=0.9),
        Hull("tanker", 180, 32, 11, 0.92, 10, aft=0.25, fore=0.75, transom=0.3),
        # A displacement too large for the report's field: the echo shows
        # asterisks, the hull and its results are right.
        Hull("very-large-crude-carrier", 320, 60, 21.5, 0.91, 18, aft=0.2, fore=0.8,
             transom=0.3),
        Hull("fishing-vessel", 24, 7, 2.8, 0.7, 3.0, aft=0.45, fore=0.5, transom=0.4),
        Hull("test-tank-model", 4, 0.5, 0.2, 0.8, 0.15),
        Hull("no-half-station-offsets", 88, 13.2, 5.5, 0.85, 5.6, aft=0.35, fore=0.6,
             transom=0.35, multipliers=SIMPSON_MULTIPLIERS_WHOLE_STATIONS),
        # Craft no ordinary ship resembles, right as written: a strut over the
        # submerged hull below, a submarine's narrow surfaced waterline, a
        # keel yacht's draught to the bottom of its keel, a float with the
        # whole trimaran's KG.
        Hull("swath-strut", 40, 1.6, 4.0, 1.8, 6.0, aft=0.35, fore=0.65, transom=0.1),
        Hull("surfaced-submarine", 80, 8, 6.5, 1.15, 3.3, aft=0.3, fore=0.65),
        Hull("keel-yacht-draught-to-keel", 10, 3.0, 1.8, 0.17, 1.6, aft=0.5, fore=0.5,
             run=1.8, entrance=1.6, transom=0.4),
        Hull("trimaran-float", 30, 1.5, 0.95, 0.65, 4.5, aft=0.4, fore=0.55),
        # A craft unlike any of the hull population's families but within
        # every limit of a hull: an enclosed lifeboat, pointed at both ends,
        # loaded with its people.
        Hull("lifeboat", 7.5, 2.6, 0.85, 0.64, 0.95, aft=0.5, fore=0.5, run=1.6,
             entrance=1.6),
        semi_submersible(),
    ]


def semi_submersible():
    """A semi-submersible at its operating draught: four columns of one width
    at the waterline, open water between them, the pontoons below."""
    hull = Hull("semi-submersible-columns", 98.3, 11.034, 12.865, 1.0, 15.452)
    column = [k <= 3 or 7 <= k <= 9 or 13 <= k <= 15 or k >= 19 for k in range(STATIONS)]
    hull.half_breadths = [5.517 if c else 0.0 for c in column]
    hull.displacement = 15914.5
    return hull


def value_line(k):
    """The line of the file's k-th value (0-3 particulars, 4-26 half-breadths)."""
    return VALUE_RECORDS[k]


def station(label):
    return PARTICULARS + STATION_LABELS.index(label)


def mistakes(hulls):
    by = {h.name: h for h in hulls}
    out = []

    def make(name, base, change, finding, k):
        import copy
        hull = copy.deepcopy(by[base])
        change(hull)
        out.append((name, hull, finding, value_line(k)))

    def set_y(label, v):
        def change(h):
            h.half_breadths[STATION_LABELS.index(label)] = v
        return change

    coaster = by["coaster"]
    y = lambda label: coaster.half_breadths[STATION_LABELS.index(label)]
    make("half-breadth-point-one-place-right", "coaster", set_y("7", y("7") * 10),
         "half-breadth-off-curve", station("7"))
    make("midship-half-breadth-a-tenth", "coaster", set_y("11", y("11") / 10),
         "half-breadth-off-curve", station("11"))
    make("a-full-breadth-among-half-breadths", "coaster", set_y("8", y("8") * 2),
         "half-breadth-off-curve", station("8"))
    make("a-blank-half-breadth", "coaster", set_y("12", None), "half-breadth-off-curve",
         station("12"))
    make("a-dip-to-zero-amidships", "coaster", set_y("10", 0.0), "half-breadth-off-curve",
         station("10"))

    def swap(a, b):
        def change(h):
            i, j = STATION_LABELS.index(a), STATION_LABELS.index(b)
            h.half_breadths[i], h.half_breadths[j] = h.half_breadths[j], h.half_breadths[i]
        return change
    make("two-stations-swapped", "coaster", swap("4", "5"), "half-breadths-swapped",
         station("5"))
    make("yacht-stations-swapped", "yacht", swap("15", "16"), "half-breadths-swapped",
         station("15"))
    # Near the ends, where the waterline is steep: named where made, not
    # blamed on the neighbour.
    make("a-tenth-near-the-bow", "coaster", set_y("20", y("20") / 10), "half-breadth-off-curve",
         station("20"))
    make("a-full-breadth-near-the-stern", "coaster", set_y("2", y("2") * 2),
         "half-breadth-off-curve", station("2"))
    # Against every craft's waterlines together these stand within reach (a
    # SWATH strut's step, a fine end): against the tanker's and the fishing
    # vessel's own families they do not.
    tanker = by["tanker"]
    make("tanker-full-breadth-at-station-5", "tanker",
         set_y("5", tanker.half_breadths[STATION_LABELS.index("5")] * 2),
         "half-breadth-off-curve", station("5"))
    fishing = by["fishing-vessel"]
    make("fishing-vessel-tenth-at-the-stern", "fishing-vessel",
         set_y("1", fishing.half_breadths[STATION_LABELS.index("1")] / 10),
         "half-breadth-off-curve", station("1"))
    make("stations-swapped-near-the-bow", "coaster", swap("19", "20"), "half-breadths-swapped",
         station("19"))
    # Beside a half station that counts for nothing, which stands on the
    # line between its neighbours: undone, the slip moves it too.
    plain = by["no-half-station-offsets"]
    make("no-half-stations-tenth-at-station-2", "no-half-station-offsets",
         set_y("2", plain.half_breadths[STATION_LABELS.index("2")] / 10),
         "half-breadth-off-curve", station("2"))
    # Digits transposed (41.208 for 14.208): no slip of the point explains it,
    # but the beam it alone gives makes the body no craft's.
    make("tanker-digits-transposed-at-station-4", "tanker", set_y("4", 41.208),
         "half-breadth-off-curve", station("4"))
    # A column's side beside open water: the columns are alike, so the slip
    # is the value unlike them, not the column's other side.
    make("semi-submersible-column-a-hundredth", "semi-submersible-columns",
         set_y("20", 0.05517), "half-breadth-off-curve", station("20"))
    # A value no single slip explains (no moved point, full breadth or swap
    # makes a fair waterline of it): still named where it stands.
    make("a-midship-value-no-slip-explains", "coaster", set_y("11", y("11") * 0.42),
         "half-breadth-off-curve", station("11"))
    # Two slips at once, each named: a sign does not hide a decimal point.
    def sign_and_point(h):
        set_y("6", -y("6"))(h)
        set_y("14", y("14") * 10)(h)
    make("a-sign-and-a-point-elsewhere", "coaster", sign_and_point, "negative-half-breadth",
         station("6"))
    make("a-sign-and-a-point-elsewhere", "coaster", sign_and_point, "half-breadth-off-curve",
         station("14"))

    # Typed one place off: a station skipped (the last place blank, the
    # coaster's 0 at the bow one station early), and the 21 whole stations'
    # offsets typed into the 23 places.
    def skip(label):
        def change(h):
            i = STATION_LABELS.index(label)
            h.half_breadths[i:] = h.half_breadths[i + 1:] + [None]
        return change
    make("a-station-skipped", "coaster", skip("8"), "half-breadth-off-curve",
         station("20 1/2"))

    def whole_stations_in_order(h):
        ys = h.half_breadths
        h.half_breadths = [y for k, y in enumerate(ys)
                           if k not in (HALF_1_IN_FILE, HALF_20_IN_FILE)] + [None, None]
    make("whole-stations-in-23-places", "coaster", whole_stations_in_order,
         "half-breadths-shifted", station("20 1/2"))

    def scale_all(factor):
        def change(h):
            h.half_breadths = [v * factor for v in h.half_breadths]
        return change
    make("all-full-breadths", "coaster", scale_all(2), "volume-too-small", station("8"))
    make("offsets-in-millimetres", "coaster", scale_all(1000), "offsets-out-of-scale",
         station("8"))
    # Halved, the tanker's full breadths keep V/(A T) just above what a
    # hull can have: proportions no craft has together.
    make("tanker-all-full-breadths", "tanker", scale_all(2), "hull-of-no-craft", station("6"))

    def particular(attribute, function):
        def change(h):
            setattr(h, attribute, function(getattr(h, attribute)))
        return change
    make("displacement-in-kilonewtons", "coaster", particular("displacement", lambda d: round(d * 9.81)),
         "cannot-float", 1)
    make("displacement-ten-times-too-small", "coaster",
         particular("displacement", lambda d: round(d / 10, 1)), "volume-too-small", 1)
    make("more-than-the-hull-can-float", "fishing-vessel",
         particular("displacement", lambda d: round(d * 1.6)), "cannot-float", 1)
    make("barge-displacement-in-kilonewtons", "barge",
         particular("displacement", lambda d: round(d * 9.81)), "cannot-float", 1)
    make("kg-point-one-place-right", "coaster", particular("kg", lambda v: v * 10),
         "kg-out-of-scale", 2)
    make("barge-kg-point-one-place-right", "barge", particular("kg", lambda v: v * 10),
         "kg-out-of-scale", 2)
    make("yacht-kg-point-one-place-right", "yacht", particular("kg", lambda v: v * 10),
         "kg-out-of-scale", 2)
    make("negative-kg", "coaster", particular("kg", lambda v: -v), "kg-negative", 2)

    def swap_draught_kg(h):
        h.draught, h.kg = h.kg, h.draught
    make("draught-and-kg-swapped", "yacht", swap_draught_kg, "volume-too-small", 0)
    # Slips of KG that show only in GM: a KG no craft has with this hull.
    make("kg-in-feet", "container-ship", particular("kg", lambda v: round(v / 0.3048, 2)),
         "kg-of-no-craft", 2)
    # KG in feet where it is out of scale (a float or strut, whose KG is
    # the whole ship's): the feet undone, not a decimal point.
    for craft in ("trimaran-float", "swath-strut"):
        make("kg-in-feet-on-a-" + craft, craft,
             particular("kg", lambda v: round(v / 0.3048, 2)), "kg-out-of-scale", 2)
    make("kg-from-the-waterline", "container-ship",
         particular("kg", lambda v: round(v - by["container-ship"].draught, 3)),
         "kg-of-no-craft", 2)
    make("kg-blank", "coaster", particular("kg", lambda v: None), "kg-of-no-craft", 2)
    make("container-ship-draught-and-kg-swapped", "container-ship", swap_draught_kg,
         "kg-of-no-craft", 0)
    make("spacing-given-as-length", "coaster",
         particular("spacing", lambda s: s * LENGTH_IN_SPACINGS), "spacing-as-length", 3)
    make("draught-in-feet", "coaster", particular("draught", lambda t: round(t / 0.3048, 2)),
         "volume-too-small", 0)
    make("tanker-draught-in-feet", "tanker",
         particular("draught", lambda t: round(t / 0.3048, 2)), "volume-too-small", 0)
    make("draught-in-millimetres", "coaster", particular("draught", lambda t: t * 1000),
         "draught-out-of-scale", 0)

    # The unusual craft with a mistake no craft explains keep their warning.
    make("swath-strut-displacement-in-kilonewtons", "swath-strut",
         particular("displacement", lambda d: round(d * 9.81)), "cannot-float", 1)
    make("keel-yacht-displacement-ten-times-too-small", "keel-yacht-draught-to-keel",
         particular("displacement", lambda d: round(d / 10, 2)), "volume-too-small", 1)
    make("trimaran-float-kg-point-one-place-right", "trimaran-float",
         particular("kg", lambda v: v * 10), "kg-out-of-scale", 2)

    def no_half_offsets(h):
        h.half_breadths[HALF_1_IN_FILE] = 0.0
        h.half_breadths[HALF_20_IN_FILE] = 0.0
    make("half-stations-zero-with-their-multipliers", "coaster", no_half_offsets,
         "half-stations-without-offsets", station("1 1/2"))
    return out


def main():
    hulls = correct_hulls()
    os.makedirs("correct", exist_ok=True)
    os.makedirs("mistaken", exist_ok=True)
    for hull in hulls:
        hull.write(os.path.join("correct", hull.name + ".dat"))
    # Offsets stern to bow: the coaster's, the other way round.
    reversed_coaster = correct_hulls()[0]
    reversed_coaster.half_breadths.reverse()
    reversed_coaster.write(os.path.join("correct", "offsets-bow-to-stern.dat"))
    with open("expected.txt", "w") as expected:
        expected.write("# SPDX-License-Identifier: MIT\n"
                       "# mistaken file, the finding it must get, the line it must name\n")
        for name, hull, finding, line in mistakes(hulls):
            hull.write(os.path.join("mistaken", name + ".dat"))
            expected.write("%s %s %d\n" % (name, finding, line))


if __name__ == "__main__":
    main()
