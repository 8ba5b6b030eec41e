#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The generated hull population is what it claims to be: every family's
hulls on a few seeds are read by the built tervox with exit status 0, with
finite results that lie where the family's figures say (waterplane
coefficient, V/(A T), GM over the beam), and every injected mistake changes
exactly the lines it records, each of which held the text it records as
meant. Usage: population_test.py TERVOX"""
import math
import os
import random
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import hull_population as hp  # noqa: E402

TERVOX = None
SEEDS = (1, 2)


def run_tervox(folder, lines):
    with open(os.path.join(folder, "tervox.dat"), "w", newline="\n") as out:
        out.write("\n".join(lines) + "\n")
    with open(os.path.join(folder, "tervox.out"), "wb"):
        pass
    run = subprocess.run([TERVOX], cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                         check=False)
    with open(os.path.join(folder, "tervox.out"), "rb") as report:
        return run, report.read().split(b"\r\n")


def read(text):
    """A value line as tervox reads it (these are written with a point)."""
    return float(text[:12]) if text.strip() else 0.0


def field(line):
    """A particular or result: columns 21 to 29 of a report line."""
    return float(line[20:29].decode("ascii"))


class PopulationReadByTervox(unittest.TestCase):
    def test_every_family_runs_clean_with_its_own_figures(self):
        with tempfile.TemporaryDirectory() as folder:
            for seed in SEEDS:
                for number in range(len(hp.FAMILIES)):
                    hull = hp.draw_hull(number, seed)
                    with self.subTest(seed=seed, family=hull.family):
                        self.check_hull(folder, hull)

    def check_hull(self, folder, hull):
        run, report = run_tervox(folder, hull.records())
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stderr, b"")
        self.assertEqual(len(report), 35)  # 34 lines, each ended by CR LF
        draught, displacement, kg, spacing = (field(report[k]) for k in range(4))
        self.assertAlmostEqual(displacement, float(hull.texts[1]), delta=1e-6 * displacement + 6e-4)
        area, kb, bm, gm = (field(report[k]) for k in range(30, 34))
        for value in (area, kb, bm, gm):
            self.assertTrue(math.isfinite(value))
        fam = hp.FAMILY[hull.family]
        if fam["form"] == "model":
            model_of = [f for f in hp.MODELLED
                        if hp.FAMILY[f]["l_b"][0] - 0.01 <= hull.figures["length"] /
                        hull.figures["beam"] <= hp.FAMILY[f]["l_b"][1] + 0.01]
            self.assertTrue(model_of, hull.figures)
            return
        beam = hull.figures["beam"]
        length = hull.figures["length"]
        self.assertAlmostEqual(20 * spacing, length, delta=20 * 0.0006)
        self.assertTrue(fam["l_b"][0] * 0.98 <= length / beam <= fam["l_b"][1] * 1.02,
                        length / beam)
        if fam["form"] != "columns":
            cw = area / (length * beam)
            self.assertTrue(fam["cw"][0] - 0.03 <= cw <= fam["cw"][1] + 0.03, cw)
        volume = displacement / hp.DENSITY
        canoe = hull.figures["canoe_draught"]
        cvp = volume / (area * canoe)
        self.assertTrue(fam["cvp"][0] * 0.99 <= cvp <= fam["cvp"][1] * 1.01, cvp)
        if fam["entry"] == "keel":
            # The draught to the keel's bottom, the canoe body's 2.5 to 4.5 times.
            self.assertTrue(2.4 * canoe <= draught <= 4.6 * canoe, (draught, canoe))
            self.assertLess(kg, draught)  # a lead keel: G below the waterline
        elif fam["gm_b"] is not None:
            low, high = fam["gm_b"]
            slack = 0.001 * beam + 0.002
            self.assertTrue(low * beam - slack <= gm <= high * beam + slack, (gm, beam))
            self.assertGreater(kb, 0.0)
            self.assertLess(kb, draught)


# Line of each particular; a half-breadth's line is odd, 11 to 55.
DRAUGHT, DISPLACEMENT, KG, SPACING = 2, 4, 6, 8
OFFSET = "offset"
# kind: the line(s) it concerns and the factor from the meant value to the
# written one (None: a relation of its own, tested by the line count alone).
SCALED = {
    "offset-point-right-1": (OFFSET, 10), "offset-point-right-2": (OFFSET, 100),
    "offset-point-left-1": (OFFSET, 0.1), "offset-point-left-2": (OFFSET, 0.01),
    "offset-full-breadth": (OFFSET, 2), "offset-blank": (OFFSET, 0), "offset-sign": (OFFSET, -1),
    "draught-point-right-1": (DRAUGHT, 10), "draught-in-feet": (DRAUGHT, 1 / hp.FOOT),
    "kg-point-right-1": (KG, 10), "kg-blank": (KG, 0), "kg-sign": (KG, -1),
    "kg-in-feet": (KG, 1 / hp.FOOT), "kg-from-waterline": (KG, None),
    "spacing-point-right-1": (SPACING, 10), "spacing-in-feet": (SPACING, 1 / hp.FOOT),
    "spacing-as-length": (SPACING, 20),
    "displacement-in-kilonewtons": (DISPLACEMENT, 9.81),
    "displacement-in-kilograms": (DISPLACEMENT, 1000),
    "displacement-ten-times-large": (DISPLACEMENT, 10),
    "displacement-ten-times-small": (DISPLACEMENT, 0.1),
    "displacement-other-condition": (DISPLACEMENT, None),
    "displacement-as-volume": (DISPLACEMENT, 1 / 1.025),
    "displacement-in-long-tons": (DISPLACEMENT, 1 / 1.016047),
}
ALL_OFFSETS = {"offsets-all-full-breadths": 2, "offsets-in-millimetres": 1000,
               "offsets-in-centimetres": 100, "offsets-in-feet": 1 / hp.FOOT}


def scaled(meant, written, factor):
    """Written is meant times factor, to the digits a person writes."""
    return abs(written - factor * meant) <= 0.005 + 1e-6 * abs(factor * meant)


class Mistakes(unittest.TestCase):
    def test_a_mistake_changes_exactly_the_lines_it_records(self):
        for number in range(0, 3 * len(hp.FAMILIES), 3):
            hull = hp.draw_hull(number, SEEDS[0])
            correct = hull.records()
            rng = random.Random(number)
            for kind, _, _, _ in hp.MISTAKES:
                made = hp.inject(hull, kind, rng)
                if made is None:
                    continue
                texts, lines = made
                with self.subTest(family=hull.family, kind=kind):
                    mistaken = hull.records(texts)
                    self.assertEqual(len(mistaken), len(correct))
                    # A blank written for a 0.0 changes the text, not the value.
                    differing = {k + 1 for k, (a, b) in enumerate(zip(correct, mistaken))
                                 if a != b and read(a) != read(b)}
                    self.assertEqual(differing, set(lines))
                    for line, meant in lines.items():
                        self.assertEqual(correct[line - 1].strip(), meant)
                    self.check_kind(kind, lines, mistaken)

    def check_kind(self, kind, lines, mistaken):
        # Every particular and half-breadth as read, by line.
        written = {hp.value_line(k): read(mistaken[hp.value_line(k) - 1])
                   for k in range(4 + hp.STATIONS)}
        offsets = [k for k in lines if 11 <= k <= 55 and k % 2 == 1]
        if kind in SCALED:
            at, factor = SCALED[kind]
            self.assertEqual(len(lines), 1)
            (line, meant), = lines.items()
            self.assertTrue(line in offsets if at == OFFSET else line == at, line)
            if factor is not None:
                self.assertTrue(scaled(float(meant), written[line], factor),
                                (meant, written[line], factor))
        elif kind in ALL_OFFSETS:
            self.assertEqual(offsets, sorted(lines))
            for line, meant in lines.items():
                self.assertTrue(scaled(float(meant), written[line], ALL_OFFSETS[kind]))
        elif kind == "offsets-neighbours-swapped":
            first, second = sorted(lines)
            self.assertEqual((second - first, offsets), (2, [first, second]))
            self.assertEqual((written[first], written[second]),
                             (float(lines[second]), float(lines[first])))
        elif kind == "draught-kg-swapped":
            self.assertEqual(sorted(lines), [DRAUGHT, KG])
            self.assertEqual(written[DRAUGHT], float(lines[KG]))
        elif kind in ("offsets-station-skipped", "offsets-21-in-23-places"):
            self.assertEqual(offsets, sorted(lines))
            self.assertEqual(written[55], 0.0)  # the waterline ends before the last station
        else:
            self.assertEqual(kind, "digits-transposed")
            self.assertEqual(len(lines), 1)
            (line, meant), = lines.items()
            self.assertEqual(sorted(mistaken[line - 1].strip()), sorted(meant))

    def test_every_detectable_kind_applies_to_most_hulls(self):
        made = {kind: 0 for kind, _, _, _ in hp.MISTAKES}
        hulls = [hp.draw_hull(number, SEEDS[1]) for number in range(len(hp.FAMILIES))]
        for hull in hulls:
            rng = random.Random(hull.number)
            for kind in made:
                made[kind] += hp.inject(hull, kind, rng) is not None
        for kind, detectable, _, _ in hp.MISTAKES:
            if detectable:
                self.assertGreaterEqual(made[kind], 0.6 * len(hulls), kind)

    def test_a_real_craft_is_told_from_a_ship_no_craft_is(self):
        # Every correct hull could be one of its own family; the displacement
        # ten times off or the spacing given as the length makes a ship no
        # family is.
        for seed in SEEDS:
            for number in range(len(hp.FAMILIES)):
                hull = hp.draw_hull(number, seed)
                with self.subTest(seed=seed, family=hull.family):
                    self.assertIn(hull.family, hp.possible_craft(hull.texts, hull.multipliers))
                    for kind in ("displacement-ten-times-large", "spacing-as-length"):
                        texts, _ = hp.inject(hull, kind, random.Random(number))
                        self.assertEqual(hp.possible_craft(texts, hull.multipliers), [], kind)

    def test_the_point_moves_in_the_written_digits(self):
        self.assertEqual(hp.moved_point("6.36", 1), "63.6")
        self.assertEqual(hp.moved_point("6.36", 2), "636.0")
        self.assertEqual(hp.moved_point("6.36", -2), "0.0636")
        self.assertEqual(hp.converted("5.5", 1 / hp.FOOT), "18.04")


class Seeds(unittest.TestCase):
    def test_the_seed_is_the_data(self):
        self.assertEqual(hp.draw_hull(7, 3).records(), hp.draw_hull(7, 3).records())
        self.assertNotEqual(hp.draw_hull(7, 3).records(), hp.draw_hull(7, 4).records())
        self.assertEqual(hp.half_of(0, 2000), "tuning")
        self.assertEqual(hp.half_of(1999, 2000), "held-out")

    def test_every_family_of_craft_is_drawn(self):
        drawn = {hp.draw_hull(n, SEEDS[0]).family for n in range(len(hp.FAMILIES))}
        self.assertEqual(drawn, {f["name"] for f in hp.FAMILIES})
        self.assertGreaterEqual(len(drawn), 25)


if __name__ == "__main__":
    TERVOX = os.path.abspath(sys.argv.pop(1))
    unittest.main()
