#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A population of correct hull files of real craft, and the mistakes people
make in them.

FAMILIES is the table of craft: each family's ranges of proportions and form
coefficients, the shape of its waterline, how its KG is measured and the
source of the figures. A hull is drawn from its family with its own random
generator, seeded from the population's seed and the hull's number, so the
seed is the data: the same seed writes the same files byte for byte.

MISTAKES is the table of mistakes. Each kind is applied to the written text
of a correct hull's values (a decimal point moved in the digits as written,
a unit converted and rounded to the digits the person wrote) and records the
lines to correct and the text each should hold. Controls are mistakes that
leave a ship no craft can tell from a real one; a checker must stay silent.

Hulls are split into two halves by number: the tuning half (the first
half of the numbers) on which limits may be chosen, and the held-out half on
which they are judged.

Usage: hull_population.py FOLDER [--hulls N] [--seed S] [--no-mistakes]
writes FOLDER/hulls/*.dat and FOLDER/manifest.jsonl (one JSON object a file:
name, family, half, kind ("correct" or a mistake's), lines {line: intended
text}, half_beam, real: whether a mistake of the ship as a whole leaves a
ship some craft of the population could be as written)."""
import argparse
import json
import math
import os
import random
from decimal import Decimal

# The data file's stations, their multipliers, the records of the values,
# and the tonnes of sea water per cubic metre, as tervox takes them.
from hull_facts import (DENSITY, HALF_1_IN_FILE, HALF_20_IN_FILE, LENGTH_IN_SPACINGS,
                        PARTICULARS, SIMPSON_MULTIPLIERS, SIMPSON_MULTIPLIERS_WHOLE_STATIONS,
                        STATION_LABELS, STATION_POSITIONS, STATIONS, VALUE_RECORDS,
                        VALUE_WIDTH)

SEED = 24
HULLS = 2000
FOOT = 0.3048
LONG_TON = 1.016047  # tonnes
KILONEWTONS_PER_TONNE = 9.81
# The report writes the displacement in 9 columns with 3 decimals: the
# population keeps below what it can show.
LARGEST_DISPLACEMENT = 99000.0

# The stations' labels and places (in spacings from station 1) under the
# names the other tools use.
LABELS, POSITIONS = STATION_LABELS, STATION_POSITIONS

# --- The families ------------------------------------------------------------
#
# Ranges are (low, high), drawn uniformly. L: waterline length (m); L/B,
# B/T: length over waterline beam, beam over draught; Cb: block coefficient
# V/(L B T); Cw: waterplane coefficient A/(L B); D/T: depth over draught;
# KG/D: height of the centre of gravity over the depth; GM/B: the
# metacentric height the family floats with, over the beam (None: not a
# figure of the body in the file, as for a float whose KG is the whole
# ship's).
#
# Shape: "aft"/"fore" the ends of the parallel middle body (share of L from
# station 1), "transom" and "stem" the half-breadth at the ends as a share of
# the widest, "bulb" the chance of a bulb showing at the forward end,
# "form" a special waterline (columns of a semi-submersible), "transit" the
# figures of a second floating condition drawn for a share of the family's
# hulls (a semi-submersible on its pontoons), "lead_keel" a
# G below the waterline, "entry" "keel" for a draught to the bottom of the
# keel (and KG above it) instead of the canoe body's.
#
# Sources. Merchant ships: L/B, B/T and Cb within the ranges by ship type
# of D.G.M. Watson, Practical Ship Design (Elsevier, 1998), and H. Schneekluth
# and V. Bertram, Ship Design for Efficiency and Economy (2nd ed., 1998),
# ch. 2, main dimensions and main ratios; their Cw, D/T, KG/D and GM/B are
# typical values reasoned from ships of the type. Keel yachts: L/B, B/T of
# the canoe body and Cb within the parameter ranges of the Delft Systematic
# Yacht Hull Series (J. Gerritsma, J.A. Keuning, A. Versluis, 1992), as
# presented in L. Larsson and R.E. Eliasson, Principles of Yacht Design.
# Where a family says "typical values", its ranges are reasoned from the
# dimensions of built craft named beside it, not copied from a table.

WATSON = ("L/B, B/T, Cb: Watson, Practical Ship Design (1998); Schneekluth & Bertram (1998) "
          "ch. 2; Cw, D/T, KG/D, GM/B: typical values")
DSYHS = ("Delft Systematic Yacht Hull Series ranges (Gerritsma, Keuning & Versluis 1992), "
         "in Larsson & Eliasson, Principles of Yacht Design")

MERCHANT = dict(transom=(0.0, 0.45), stem=(0.0, 0.0), bulb=0.5)


def family(name, source, length, l_b, b_t, cb, cw, d_t, kg_d, gm_b, **shape):
    entry = dict(name=name, source=source, length=length, l_b=l_b, b_t=b_t, cb=cb, cw=cw,
                 d_t=d_t, kg_d=kg_d, gm_b=gm_b, aft=(0.3, 0.45), fore=(0.55, 0.7),
                 transom=(0.0, 0.3), stem=(0.0, 0.0), bulb=0.0, form="ship", entry="canoe",
                 reversed=0.25, whole_multipliers=0.08, cvp=(0.5, 0.99), lead_keel=False,
                 transit=None)
    entry.update(shape)
    return entry


FAMILIES = [
    family("tanker", WATSON, (90, 240), (5.0, 6.5), (2.4, 3.2), (0.80, 0.87), (0.86, 0.93),
           (1.3, 1.5), (0.42, 0.58), (0.04, 0.15), aft=(0.2, 0.35), fore=(0.6, 0.75),
           **MERCHANT),
    family("bulk-carrier", WATSON, (100, 230), (5.5, 7.0), (2.3, 3.0), (0.78, 0.87),
           (0.85, 0.92), (1.3, 1.5), (0.45, 0.6), (0.04, 0.15), aft=(0.2, 0.35),
           fore=(0.6, 0.75), **MERCHANT),
    family("container-ship", WATSON, (120, 300), (6.0, 8.5), (2.5, 3.5), (0.58, 0.72),
           (0.72, 0.84), (1.4, 1.8), (0.55, 0.72), (0.015, 0.06), aft=(0.35, 0.45),
           fore=(0.5, 0.6), **MERCHANT),
    family("general-cargo", WATSON, (70, 160), (5.8, 7.0), (2.2, 2.8), (0.68, 0.78),
           (0.80, 0.88), (1.3, 1.6), (0.5, 0.65), (0.02, 0.08), **MERCHANT),
    family("ro-ro-ferry", WATSON, (90, 210), (5.5, 7.0), (3.5, 4.5), (0.55, 0.70),
           (0.75, 0.85), (1.6, 2.2), (0.6, 0.8), (0.05, 0.12), aft=(0.35, 0.45),
           fore=(0.5, 0.6), transom=(0.5, 0.85), stem=(0.0, 0.0), bulb=0.5),
    family("cruise-ship", WATSON + " (KG well above the bulkhead deck)",
           (150, 280), (6.5, 8.5), (3.4, 4.4), (0.62, 0.72), (0.78, 0.86), (1.35, 1.6),
           (1.1, 1.45), (0.04, 0.10), aft=(0.35, 0.45), fore=(0.5, 0.6), transom=(0.4, 0.75),
           stem=(0.0, 0.0), bulb=0.7),
    family("lng-carrier", WATSON, (200, 240), (6.0, 6.6), (3.5, 4.2), (0.70, 0.78),
           (0.82, 0.88), (2.0, 2.4), (0.45, 0.58), (0.05, 0.12), **MERCHANT),
    family("reefer", WATSON, (100, 160), (6.3, 7.2), (2.5, 3.0), (0.55, 0.65), (0.72, 0.80),
           (1.3, 1.6), (0.55, 0.7), (0.02, 0.06), aft=(0.4, 0.48), fore=(0.5, 0.58),
           **MERCHANT),
    family("offshore-supply", "typical values: platform supply and anchor handling vessels "
           "of 50-90 m, beam 12-20 m, draught 4-7 m", (50, 90), (3.8, 4.8), (2.4, 3.2),
           (0.65, 0.78), (0.82, 0.90), (1.2, 1.5), (0.55, 0.75), (0.08, 0.20),
           aft=(0.1, 0.3), fore=(0.5, 0.65), transom=(0.7, 0.9), stem=(0.0, 0.0)),
    family("tug", "typical values: harbour and escort tugs of 20-45 m, beam 8-16 m, "
           "draught 3-6 m", (20, 45), (2.6, 3.5), (1.8, 2.6), (0.45, 0.58), (0.75, 0.85),
           (1.15, 1.4), (0.65, 0.85), (0.08, 0.25), aft=(0.35, 0.5), fore=(0.5, 0.6),
           transom=(0.4, 0.8)),
    family("fishing-vessel", "typical values: trawlers and seiners of 15-80 m, L/B 3.5-5",
           (15, 80), (3.5, 5.0), (2.0, 2.8), (0.50, 0.65), (0.76, 0.86), (1.3, 1.6),
           (0.65, 0.85), (0.06, 0.16), transom=(0.2, 0.6), bulb=0.2),
    family("research-icebreaker", "typical values: research ships and icebreakers of "
           "50-140 m, beamy (L/B 4-5.5), full midship sections", (50, 140), (4.0, 5.5),
           (2.6, 3.4), (0.55, 0.70), (0.76, 0.86), (1.3, 1.7), (0.55, 0.75), (0.05, 0.13),
           transom=(0.2, 0.7), stem=(0.0, 0.0)),
    family("naval-frigate", "typical values: frigates and destroyers of 100-150 m, "
           "L/B 7.5-9, Cb 0.45-0.52", (100, 150), (7.5, 9.0), (3.0, 3.6), (0.45, 0.52),
           (0.72, 0.80), (1.6, 2.0), (0.55, 0.7), (0.05, 0.10), aft=(0.4, 0.5),
           fore=(0.5, 0.55), transom=(0.4, 0.7)),
    family("fast-ferry-monohull", "typical values: fast monohull ferries of 40-120 m, "
           "L/B 6-8, fine and shallow", (40, 120), (6.0, 8.0), (3.5, 5.0), (0.40, 0.52),
           (0.74, 0.84), (1.6, 2.2), (0.6, 0.8), (0.05, 0.12), aft=(0.05, 0.3),
           fore=(0.45, 0.55), transom=(0.75, 0.95)),
    family("planing-craft", "typical values: planing boats of 6-30 m, L/B 2.5-5, wide "
           "transoms, shallow hulls; at rest their GM reaches 0.6 B for a small open boat "
           "with a low KG (BM/B = Cit B / (12 Cb T) is about 0.6 at B/T 6)", (6, 30),
           (2.5, 5.0), (3.5, 6.5), (0.35, 0.50), (0.75, 0.88), (1.8, 2.8), (0.45, 0.7),
           (0.1, 0.6),
           aft=(0.0, 0.15), fore=(0.35, 0.5), transom=(0.85, 1.0)),
    family("motor-yacht", "typical values: displacement and semi-displacement motor "
           "yachts of 12-60 m, L/B 3.5-5", (12, 60), (3.5, 5.0), (3.0, 4.5), (0.40, 0.55),
           (0.72, 0.84), (1.8, 2.6), (0.55, 0.8), (0.06, 0.18), aft=(0.3, 0.45),
           fore=(0.45, 0.55), transom=(0.5, 0.85)),
    family("sailing-yacht", DSYHS + "; draught of the canoe body; typical values for GM "
           "(G below the waterline, from the lead keel)", (7, 25), (2.8, 4.5), (4.0, 8.0),
           (0.34, 0.47), (0.66, 0.76), (1.8, 2.6), (0.2, 0.55), (0.2, 0.65), aft=(0.45, 0.55),
           fore=(0.45, 0.55), transom=(0.2, 0.6), lead_keel=True),
    family("sailing-yacht-keel-draught", DSYHS + "; the draught to the bottom of the keel "
           "(typical values: 2.5-4.5 times the canoe body's) and KG above it, as people "
           "enter them", (7, 25), (2.8, 4.5), (4.0, 8.0), (0.34, 0.47), (0.66, 0.76),
           (1.8, 2.6), (0.2, 0.55), (0.2, 0.65), aft=(0.45, 0.55), fore=(0.45, 0.55),
           transom=(0.2, 0.6), lead_keel=True, entry="keel"),
    family("dinghy", "typical values: sailing dinghies of 3-5 m (beam 1.3-1.9 m, hull "
           "draught 0.12-0.25 m), displacement with crew or without (a dinghy alone, its G "
           "low in the hull, has a GM up to 0.6 B)", (3, 5), (2.4, 3.3), (6.0, 12.0),
           (0.33, 0.48), (0.68, 0.80), (2.0, 3.5), (0.6, 1.1), (0.05, 0.6),
           aft=(0.4, 0.55), fore=(0.45, 0.55), transom=(0.5, 0.85)),
    family("rowing-shell", "typical values: rowing shells from the single (8 m, waterline "
           "beam 0.29 m) to the eight (17.5 m, 0.57 m), rowers' KG above the water",
           (7.5, 17.5), (25.0, 33.0), (2.0, 3.0), (0.44, 0.55), (0.62, 0.72), (2.0, 3.0),
           (1.0, 1.6), None, aft=(0.45, 0.55), fore=(0.45, 0.55), transom=(0.0, 0.0)),
    family("canoe-kayak", "typical values: canoes and touring kayaks of 4-6 m, waterline "
           "beam 0.5-0.8 m, paddlers seated", (4, 6), (6.0, 9.0), (4.0, 6.0), (0.40, 0.50),
           (0.66, 0.76), (2.5, 3.5), (0.8, 1.2), None, aft=(0.45, 0.55), fore=(0.45, 0.55),
           transom=(0.0, 0.0)),
    family("narrowboat", "typical values: canal narrowboats, beam 2.08 m (7 ft) and up to "
           "21.95 m (72 ft) long for the narrow locks", (15, 21.9), (7.0, 10.5), (3.2, 4.2),
           (0.80, 0.90), (0.88, 0.95), (2.2, 3.2), (0.45, 0.7), (0.08, 0.4),
           aft=(0.08, 0.15), fore=(0.85, 0.92), transom=(0.3, 0.6)),
    family("inland-barge", "typical values: inland motor vessels and push barges of "
           "50-110 m (the Europa barge: 76.5 x 11.4 m, draught 2.5-3 m), empty or laden, "
           "their KG up to twice the depth with containers or rail cars on deck", (50, 110),
           (6.0, 9.5), (3.2, 5.0), (0.85, 0.95), (0.90, 0.97), (1.1, 1.5), (0.4, 2.0),
           (0.1, 0.6), aft=(0.05, 0.12), fore=(0.88, 0.95), transom=(0.5, 0.9),
           stem=(0.3, 0.9)),
    family("pontoon-floating-dock", "typical values: deck pontoons and floating docks, "
           "box-like with raked ends, KG up to well above the deck (cargo, dock walls)",
           (15, 150), (2.0, 5.0), (5.0, 30.0), (0.92, 0.99), (0.95, 1.0), (1.5, 4.0),
           (0.5, 2.5), (0.2, 3.0), aft=(0.02, 0.06), fore=(0.94, 0.98), transom=(0.85, 1.0),
           stem=(0.85, 1.0), reversed=0.0),
    family("semi-submersible", "typical values: one pontoon of a semi-submersible with "
           "its columns at the waterline (2-4 columns; the pontoon below makes V/(A T) "
           "1.5-4), KG of the whole unit; and at transit draught, afloat on its pontoons "
           "with the columns above water, as drilling rigs and heavy-lift semi-submersibles "
           "move between sites (pontoons of 60-120 m, 10-20 m wide and 6-10 m high, "
           "floating 5-9 m deep, the waterline at or just below the rounded top edges so "
           "that V/(A T) is 1.06-1.3; the unit's KG 15-30 m above the keel); cf. "
           "S.K. Chakrabarti (ed.), Handbook of Offshore Engineering (Elsevier, 2005), "
           "floating platforms", (60, 120), (4.0, 9.0), (0.4, 1.0), (0.5, 1.2),
           (0.15, 0.5), (1.6, 2.2), (0.5, 0.8), None, form="columns", reversed=0.0,
           cvp=(1.5, 4.0),
           transit=dict(share=0.35, l_b=(4.0, 10.0), b_t=(1.2, 3.0), cw=(0.86, 0.97),
                        cvp=(1.06, 1.3), d_t=(3.5, 5.5), kg_d=(0.55, 0.75), form="ship",
                        aft=(0.03, 0.1), fore=(0.9, 0.97), transom=(0.5, 0.9),
                        stem=(0.5, 0.9))),
    family("swath-strut", "typical values: a SWATH strut at the waterline, thin over most "
           "of the length, the submerged hull below (V/(A T) 1.3-2.5), KG of the whole "
           "ship; cf. Faltinsen, Hydrodynamics of High-Speed Marine Vehicles (2005)",
           (20, 60), (15.0, 35.0), (0.25, 0.6), (0.9, 1.8), (0.65, 0.8), (1.8, 2.6),
           (0.6, 0.9), None, aft=(0.15, 0.25), fore=(0.75, 0.85), transom=(0.0, 0.3),
           cvp=(1.3, 2.5)),
    family("catamaran-demihull", "typical values: one demihull of a catamaran (L/b 8-14), "
           "KG that of the whole ship; cf. Faltinsen (2005)", (12, 100), (8.0, 14.0),
           (1.4, 2.5), (0.40, 0.55), (0.70, 0.82), (2.0, 3.5), (0.8, 1.3), None,
           aft=(0.3, 0.45), fore=(0.5, 0.6), transom=(0.3, 0.7)),
    family("trimaran-float", "typical values: a trimaran's side float (L/b 15-25), KG that "
           "of the whole ship", (8, 60), (15.0, 25.0), (1.2, 2.0), (0.40, 0.55),
           (0.66, 0.78), (2.5, 4.0), (0.9, 1.8), None, aft=(0.35, 0.5), fore=(0.5, 0.6),
           transom=(0.0, 0.4)),
    family("surfaced-submarine", "typical values: submarines surfaced (L/D 7-12, a body of "
           "revolution whose surfaced waterline is narrower than the hull below; cf. Burcher "
           "& Rydill, Concepts in Submarine Design, 1994)", (50, 110), (7.0, 12.0),
           (1.0, 1.5), (0.70, 0.90), (0.66, 0.78), (1.15, 1.35), (0.38, 0.5), (0.01, 0.06),
           aft=(0.25, 0.35), fore=(0.6, 0.7), transom=(0.0, 0.0), cvp=(1.0, 1.3)),
    family("model-basin-model", "typical values: towing-tank models of 3-9 m, scaled from "
           "a merchant family (its ratios and coefficients, unchanged by scale)",
           (3, 9), None, None, None, None, None, None, None, form="model"),
]

FAMILY = {f["name"]: f for f in FAMILIES}
MODELLED = ["tanker", "bulk-carrier", "container-ship", "general-cargo", "ro-ro-ferry",
            "reefer", "naval-frigate", "fishing-vessel"]


# --- Drawing a hull ------------------------------------------------------------


def shape(x, aft, fore, run, entrance, transom, stem):
    """Half-breadth as a share of the widest at x (0 at station 1, 1 at 21)."""
    if x < aft:
        return transom + (1 - transom) * (1 - ((aft - x) / aft) ** run)
    if x > fore:
        return stem + (1 - stem) * (1 - ((x - fore) / (1 - fore)) ** entrance)
    return 1.0


def simpson_area(spacing, ys, multipliers):
    return 2 * spacing / 3 * sum(m * y for m, y in zip(multipliers, ys))


def hydrostatics(draught, displacement, kg, spacing, ys, multipliers):
    """Waterplane area, KB, BM and GM as tervox forms them (in doubles)."""
    s1 = sum(m * y for m, y in zip(multipliers, ys))
    s3 = sum(m * (y * y * y) for m, y in zip(multipliers, ys))
    area = s1 * spacing * 2 / 3
    kb = (2.5 - displacement / (area * DENSITY * draught)) * (draught / 3)
    bm = s3 * spacing * 2 / 9 * DENSITY / displacement
    return area, kb, bm, kb + bm - kg


def draw(rng, lo_hi):
    return rng.uniform(*lo_hi)


def fraction_digits(value):
    """Decimals a person writes for a value of this size."""
    size = abs(value)
    return 4 if size < 1 else 3 if size < 100 else 2 if size < 10000 else 1


def written(value, digits=None):
    """The text a person writes: rounded, trailing zeros dropped, a point kept."""
    digits = fraction_digits(value) if digits is None else digits
    text = "%.*f" % (digits, value)
    if "." in text:
        text = text.rstrip("0")
        if text.endswith("."):
            text += "0"
    return "0.0" if text in ("-0.0", "0.0") else text


class Hull:
    """One correct hull: the texts of its 50 values and the figures it was drawn with."""

    def __init__(self, family_name, number, texts, multipliers, figures, right_aligned):
        self.family = family_name
        self.number = number
        self.texts = texts  # 4 particulars then 23 half-breadths
        self.multipliers = multipliers
        self.figures = figures
        self.right_aligned = right_aligned
        self.condition = None  # or the family's second condition: "transit"

    def records(self, texts=None):
        texts = self.texts if texts is None else texts
        lines = []

        def put(caption, text):
            lines.append(caption)
            lines.append(text.rjust(VALUE_WIDTH) if self.right_aligned else text)
        put("mean draught T (m)", texts[0])
        put("displacement (t)", texts[1])
        put("KG (m)", texts[2])
        put("ordinate spacing h (m)", texts[3])
        lines.append("half-breadths (m)")
        for label, text in zip(STATION_LABELS, texts[PARTICULARS:]):
            put("station " + label, text)
        lines.append("Simpson multipliers")
        for label, m in zip(STATION_LABELS, self.multipliers):
            put("station " + label, written(m, 1))
        return lines


def value_line(k):
    """The line (from 1) of the file's k-th value: 0-3 particulars, 4-26 half-breadths."""
    return VALUE_RECORDS[k]


def columns_waterline(rng, count):
    """Semi-submersible: columns of equal width at stations, open water between."""
    shares = [0.0] * STATIONS
    width = rng.choice([2, 3])  # in spacings
    starts = [round(i * (LENGTH_IN_SPACINGS - width) / (count - 1)) for i in range(count)]
    for start in starts:
        for k, p in enumerate(STATION_POSITIONS):
            if start <= p <= start + width:
                shares[k] = 1.0
    return shares


def waterline(rng, fam, cw_target):
    """Half-breadth shares along the stations with Cw near the target."""
    if fam["form"] == "columns":
        return columns_waterline(rng, rng.choice([2, 3, 4]))
    aft, fore = draw(rng, fam["aft"]), draw(rng, fam["fore"])
    transom, stem = draw(rng, fam["transom"]), draw(rng, fam["stem"])
    run0, entrance0 = rng.uniform(1.2, 2.5), rng.uniform(1.2, 2.5)
    bulb = rng.random() < fam["bulb"]

    def shares(scale):
        ys = [shape(p / LENGTH_IN_SPACINGS, max(aft, 1e-6), min(fore, 1 - 1e-6), run0 * scale,
                    entrance0 * scale, transom, stem) for p in STATION_POSITIONS]
        if bulb:  # the top of a bulb breaks the waterline at the forward end
            ys[-1] = max(ys[-1], 0.08)
            ys[-2] = max(ys[-2], 0.18)
        return ys

    def cw(scale):
        return simpson_area(1, shares(scale), SIMPSON_MULTIPLIERS) / (2 * LENGTH_IN_SPACINGS)
    lo, hi = 0.05, 40.0
    for _ in range(50):
        mid = math.sqrt(lo * hi)
        if cw(mid) < cw_target:
            lo = mid
        else:
            hi = mid
    return shares(math.sqrt(lo * hi))


def draw_hull(number, seed=SEED):
    """Hull `number` of the population of `seed`; families take turns."""
    fam = FAMILIES[number % len(FAMILIES)]
    rng = random.Random("%d:%d" % (seed, number))
    name = fam["name"]
    if fam["form"] == "model":
        fam = FAMILY[rng.choice(MODELLED)]
    condition = None
    if fam["transit"] is not None and rng.random() < fam["transit"]["share"]:
        # The family's other condition: its figures in place of the first's.
        fam = dict(fam, **{k: v for k, v in fam["transit"].items() if k != "share"})
        condition = "transit"
    for _ in range(200):
        hull = try_hull(rng, fam, name, number)
        if hull is not None:
            hull.condition = condition
            return hull
    raise RuntimeError("no hull of family %s drawn for number %d" % (name, number))


def try_hull(rng, fam, name, number):
    length = draw(rng, FAMILY[name]["length"]) if name == "model-basin-model" else \
        draw(rng, fam["length"])
    beam = length / draw(rng, fam["l_b"])
    draught = beam / draw(rng, fam["b_t"])
    multipliers = SIMPSON_MULTIPLIERS_WHOLE_STATIONS if rng.random() < fam["whole_multipliers"] \
        else SIMPSON_MULTIPLIERS
    shares = waterline(rng, fam, draw(rng, fam["cw"]))
    if rng.random() < fam["reversed"]:
        shares.reverse()
    spacing_text = written(length / LENGTH_IN_SPACINGS)
    draught_text = written(draught)
    ys_text = [written(beam / 2 * s) for s in shares]
    spacing = float(spacing_text)
    t = float(draught_text)
    ys = [float(y) for y in ys_text]
    area = simpson_area(spacing, ys, multipliers)
    cw = area / (LENGTH_IN_SPACINGS * spacing * 2 * max(ys))
    cw_lo, cw_hi = fam["cw"]
    if fam["form"] != "columns" and not cw_lo - 0.03 <= cw <= cw_hi + 0.03:
        return None
    cb = draw(rng, fam["cb"])
    cvp = cb / cw  # V/(A T): a wall-sided box has 1
    if not fam["cvp"][0] <= cvp <= fam["cvp"][1]:
        return None
    volume = cvp * area * t
    displacement_text = written(DENSITY * volume)
    displacement = float(displacement_text)
    if not 0 < displacement <= LARGEST_DISPLACEMENT:
        return None
    depth = t * draw(rng, fam["d_t"])
    kg = depth * draw(rng, fam["kg_d"])
    _, kb, bm, _ = hydrostatics(t, displacement, 0.0, spacing, ys, multipliers)
    if fam["gm_b"] is not None:
        gm_lo, gm_hi = fam["gm_b"]
        b = 2 * max(ys)
        if not gm_lo * b <= kb + bm - kg <= gm_hi * b:
            # The family's stability decides: KG where its GM lies.
            kg = kb + bm - draw(rng, fam["gm_b"]) * b
            if not 0.3 * depth < kg < 2.0 * depth + t:
                return None
    if fam["lead_keel"] and not kg < t:
        return None  # a keel yacht's G lies below its waterline
    keel = None
    if fam["entry"] == "keel":
        # The same yacht, its draught and KG taken from the bottom of the fin
        # keel; the displacement stays the whole yacht's (the lead's own
        # volume is a few per cent of the canoe body's).
        keel = t * rng.uniform(2.5, 4.5)
        kg = kg + keel - t
        draught_text = written(keel)
    kg_text = written(kg)
    figures = dict(length=LENGTH_IN_SPACINGS * spacing, beam=2 * max(ys),
                   draught=float(draught_text), canoe_draught=t, cb=cb, cw=cw, cvp=cvp,
                   depth=depth, kg=float(kg_text),
                   gm=kb + bm - float(kg_text) if keel is None else None)
    texts = [draught_text, displacement_text, kg_text, spacing_text] + ys_text
    return Hull(name, number, texts, list(multipliers), figures, rng.random() < 0.7)


# --- Telling a real craft -------------------------------------------------------
#
# Whether a hull file could be one the population draws: its figures within
# the ranges some family (or its second condition) draws them from. A
# mistake that leaves such a hull leaves a ship that can be as written, which
# no checker can tell from a real one.

ROUNDING = 0.01  # the written texts' rounding, as a share of a ratio
KEEL_FACTORS = [2.5 + 0.05 * k for k in range(41)]  # keel draught / canoe draught


def _within(value, lo_hi, tolerance=ROUNDING):
    lo, hi = lo_hi
    return lo * (1 - tolerance) <= value <= hi * (1 + tolerance)


def _figure_ranges(fam):
    """The family's ranges, and those of its second condition, as drawn."""
    if fam["form"] == "model":
        return [dict(FAMILY[m], length=fam["length"]) for m in MODELLED]
    rows = [fam]
    if fam["transit"] is not None:
        rows.append(dict(fam, **{k: v for k, v in fam["transit"].items() if k != "share"}))
    return rows


def _row_holds(fam, draught, displacement, kg, spacing, ys, multipliers):
    length, beam = LENGTH_IN_SPACINGS * spacing, 2 * max(ys)
    area = simpson_area(spacing, ys, multipliers)
    cw = area / (length * beam)
    if not (_within(length, fam["length"]) and _within(length / beam, fam["l_b"])):
        return False
    if fam["form"] != "columns" and not fam["cw"][0] - 0.03 - ROUNDING <= cw <= \
            fam["cw"][1] + 0.03 + ROUNDING:
        return False
    if displacement > LARGEST_DISPLACEMENT:
        return False
    for factor in KEEL_FACTORS if fam["entry"] == "keel" else [1.0]:
        t = draught / factor
        cvp = displacement / DENSITY / (area * t)
        if not (_within(beam / t, fam["b_t"]) and _within(cvp, fam["cvp"]) and
                _within(cvp * cw, fam["cb"])):
            continue
        own_kg = kg - (draught - t)  # the canoe body's KG for a keel's draught
        if fam["lead_keel"] and not own_kg < t * (1 + ROUNDING):
            continue
        d_lo, d_hi = fam["d_t"]
        if fam["gm_b"] is None:
            if not _within(own_kg / t, (d_lo * fam["kg_d"][0], d_hi * fam["kg_d"][1])):
                continue
        else:
            _, _, _, gm = hydrostatics(t, displacement, own_kg, spacing, ys, multipliers)
            gm_lo, gm_hi = fam["gm_b"]
            slack = 0.005 + ROUNDING * (gm_hi - gm_lo)
            # KG as drawn from the depth, or put where the family's GM lies
            # within its limits about the depth.
            drawn = _within(own_kg / t, (d_lo * fam["kg_d"][0], d_hi * fam["kg_d"][1]))
            placed = _within(own_kg / t, (0.3 * d_lo, 2.0 * d_hi + 1.0))
            if not (gm_lo - slack <= gm / beam <= gm_hi + slack and (drawn or placed)):
                continue
        return True
    return False


def possible_craft(texts, multipliers):
    """The names of the families that could have drawn a hull with these
    value texts (4 particulars, 23 half-breadths); empty for a hull no
    family of the population can be."""
    values = [float(t) if t.strip() else 0.0 for t in texts]
    draught, displacement, kg, spacing = values[:PARTICULARS]
    ys = [abs(y) for y in values[PARTICULARS:]]
    if not (draught > 0 and displacement > 0 and kg > 0 and spacing > 0 and max(ys) > 0):
        return []
    return [fam["name"] for fam in FAMILIES
            if any(_row_holds(row, draught, displacement, kg, spacing, ys, multipliers)
                   for row in _figure_ranges(fam))]


# --- Mistakes -----------------------------------------------------------------
#
# Each kind takes the hull's value texts and its random generator and
# returns the changed texts, or None where the mistake cannot be made on
# this hull (a point moved in a zero) or would not show in the value (a
# swap of two equal half-breadths).

DRAUGHT, DISPLACEMENT, KG, SPACING = 0, 1, 2, 3
OFFSETS = range(PARTICULARS, PARTICULARS + STATIONS)


def moved_point(text, places):
    """The written digits with the point moved right (places > 0) or left."""
    value = Decimal(text).scaleb(places)
    out = format(value, "f")
    return out if "." in out else out + ".0"


def converted(text, factor):
    """The value times factor, rounded to the fraction digits as written (at least 2)."""
    digits = max(2, len(text.split(".")[1]) if "." in text else 0)
    return written(float(text) * factor, digits)


def nonzero_offsets(texts):
    return [k for k in OFFSETS if float(texts[k]) != 0.0]


def one_offset(change):
    def apply(texts, rng):
        choices = nonzero_offsets(texts)
        if not choices:
            return None
        k = rng.choice(choices)
        out = list(texts)
        out[k] = change(texts[k])
        return out
    return apply


def one_particular(k, change):
    def apply(texts, rng):
        out = list(texts)
        out[k] = change(texts[k])
        return out
    return apply


def all_offsets(change):
    def apply(texts, rng):
        return texts[:PARTICULARS] + [change(t) for t in texts[PARTICULARS:]]
    return apply


def swap_neighbours(texts, rng):
    widest = max(float(t) for t in texts[PARTICULARS:])
    pairs = [k for k in OFFSETS[:-1]
             if abs(float(texts[k]) - float(texts[k + 1])) > 0.05 * widest]
    if not pairs:
        return None
    k = rng.choice(pairs)
    out = list(texts)
    out[k], out[k + 1] = out[k + 1], out[k]
    return out


def skip_station(texts, rng):
    """One station skipped while typing: the rest move up, the last place left blank."""
    k = rng.randrange(PARTICULARS, PARTICULARS + STATIONS - 2)
    out = list(texts)
    out[k:] = texts[k + 1:] + [""]
    return out


def whole_stations_typed_in_order(texts, rng):
    """The 21 whole-station offsets typed into the 23 places one after another."""
    whole = [text for k, text in enumerate(texts[PARTICULARS:])
             if k not in (HALF_1_IN_FILE, HALF_20_IN_FILE)]
    return texts[:PARTICULARS] + whole + ["", ""]


def swap_draught_kg(texts, rng):
    t, kg = float(texts[DRAUGHT]), float(texts[KG])
    if kg <= 0 or not (kg > 1.15 * t or kg < t / 1.15):
        return None
    out = list(texts)
    out[DRAUGHT], out[KG] = texts[KG], texts[DRAUGHT]
    return out


def kg_from_waterline(texts, rng):
    out = list(texts)
    out[KG] = written(float(texts[KG]) - float(texts[DRAUGHT]), 3)
    return out


def other_condition(texts, rng):
    """The lightship displacement (a quarter to a half of the loaded) with the loaded draught."""
    out = list(texts)
    out[DISPLACEMENT] = converted(texts[DISPLACEMENT], rng.uniform(0.25, 0.5))
    return out


def transposed_digits(texts, rng):
    """Two neighbouring digits of one value exchanged."""
    k = rng.randrange(0, PARTICULARS + STATIONS)
    text = texts[k]
    places = [i for i in range(len(text) - 1)
              if text[i].isdigit() and text[i + 1].isdigit() and text[i] != text[i + 1]]
    if not places:
        return None
    i = rng.choice(places)
    out = list(texts)
    out[k] = text[:i] + text[i + 1] + text[i] + text[i + 2:]
    return out


def negative(text):
    return text[1:] if text.startswith("-") else "-" + text


# name, detectable, restorable, how it is made. Restorable: every value to
# correct follows from the digits written (a point moved back, a sign
# removed, a unit converted back); a blank, a skipped station or the
# displacement of another condition leaves the meant value to the person's
# own papers. The displacement as a volume and in long tons are within 2.5 %
# of the tonnes, and a transposition of digits mostly leaves a value a ship
# could have: controls.
MISTAKES = [
    ("offset-point-right-1", True, True, one_offset(lambda t: moved_point(t, 1))),
    ("offset-point-right-2", True, True, one_offset(lambda t: moved_point(t, 2))),
    ("offset-point-left-1", True, True, one_offset(lambda t: moved_point(t, -1))),
    ("offset-point-left-2", True, True, one_offset(lambda t: moved_point(t, -2))),
    ("offset-full-breadth", True, True, one_offset(lambda t: converted(t, 2))),
    ("offsets-all-full-breadths", True, True, all_offsets(lambda t: converted(t, 2))),
    ("offset-blank", True, False, one_offset(lambda t: "")),
    ("offset-sign", True, True, one_offset(negative)),
    ("offsets-neighbours-swapped", True, True, swap_neighbours),
    ("offsets-station-skipped", True, False, skip_station),
    ("offsets-21-in-23-places", True, False, whole_stations_typed_in_order),
    ("offsets-in-millimetres", True, True, all_offsets(lambda t: converted(t, 1000))),
    ("offsets-in-centimetres", True, True, all_offsets(lambda t: converted(t, 100))),
    ("offsets-in-feet", True, True, all_offsets(lambda t: converted(t, 1 / FOOT))),
    ("draught-point-right-1", True, True, one_particular(DRAUGHT, lambda t: moved_point(t, 1))),
    ("draught-in-feet", True, True, one_particular(DRAUGHT, lambda t: converted(t, 1 / FOOT))),
    ("kg-point-right-1", True, True, one_particular(KG, lambda t: moved_point(t, 1))),
    ("kg-blank", True, False, one_particular(KG, lambda t: "")),
    ("kg-sign", True, True, one_particular(KG, negative)),
    ("kg-in-feet", True, True, one_particular(KG, lambda t: converted(t, 1 / FOOT))),
    ("kg-from-waterline", True, True, kg_from_waterline),
    ("spacing-point-right-1", True, True, one_particular(SPACING, lambda t: moved_point(t, 1))),
    ("spacing-in-feet", True, True, one_particular(SPACING, lambda t: converted(t, 1 / FOOT))),
    ("spacing-as-length", True, True, one_particular(SPACING, lambda t: converted(t, 20))),
    ("displacement-in-kilonewtons", True, True,
     one_particular(DISPLACEMENT, lambda t: converted(t, KILONEWTONS_PER_TONNE))),
    ("displacement-in-kilograms", True, True,
     one_particular(DISPLACEMENT, lambda t: converted(t, 1000))),
    ("displacement-ten-times-large", True, True,
     one_particular(DISPLACEMENT, lambda t: moved_point(t, 1))),
    ("displacement-ten-times-small", True, True,
     one_particular(DISPLACEMENT, lambda t: moved_point(t, -1))),
    ("displacement-other-condition", True, False, other_condition),
    ("draught-kg-swapped", True, True, swap_draught_kg),
    ("displacement-as-volume", False, False,
     one_particular(DISPLACEMENT, lambda t: converted(t, 1 / DENSITY))),
    ("displacement-in-long-tons", False, False,
     one_particular(DISPLACEMENT, lambda t: converted(t, 1 / LONG_TON))),
    ("digits-transposed", False, False, transposed_digits),
]
# The kinds whose mistake shows in the waterline's shape (one half-breadth
# or a few), which a hull's figures do not tell: whether such a hull could
# be a real craft's is not judged from them.
CURVE_KINDS = ("offset-point-right-1", "offset-point-right-2", "offset-point-left-1",
               "offset-point-left-2", "offset-full-breadth", "offset-blank", "offset-sign",
               "offsets-neighbours-swapped", "offsets-station-skipped", "offsets-21-in-23-places",
               "digits-transposed")
MISTAKE = {name: (detectable, restorable, make)
           for name, detectable, restorable, make in MISTAKES}


def inject(hull, kind, rng):
    """The mistaken texts and {line: intended text} of the values changed, or None."""
    texts = MISTAKE[kind][2](hull.texts, rng)
    if texts is None:
        return None
    # A change must change the value as tervox reads it, and a value it
    # uses: a half-breadth whose multiplier is 0 counts for nothing.
    changed = {value_line(k): hull.texts[k] for k in range(len(texts))
               if (float(texts[k]) if texts[k] else 0.0) != float(hull.texts[k])}
    if all(k >= PARTICULARS and hull.multipliers[k - PARTICULARS] == 0 for k in range(len(texts))
           if value_line(k) in changed):
        return None
    return texts, changed


# --- Writing ---------------------------------------------------------------------


def half_of(number, hulls):
    return "tuning" if number < hulls // 2 else "held-out"


def write(path, hull, texts=None):
    with open(path, "w", newline="\n") as out:
        out.write("\n".join(hull.records(texts)) + "\n")


def write_population(folder, hulls=HULLS, seed=SEED, mistakes=True):
    """Writes folder/hulls/*.dat; returns the manifest, one dict a file."""
    os.makedirs(os.path.join(folder, "hulls"), exist_ok=True)
    manifest = []
    for number in range(hulls):
        hull = draw_hull(number, seed)
        base = "%05d-%s" % (number, hull.family)
        entries = [("correct", hull.texts, {})]
        if mistakes:
            rng = random.Random("%d:%d:mistakes" % (seed, number))
            for kind, _, _, _ in MISTAKES:
                made = inject(hull, kind, rng)
                if made is not None:
                    entries.append((kind, made[0], made[1]))
        for kind, texts, lines in entries:
            name = "%s-%s.dat" % (base, kind)
            write(os.path.join(folder, "hulls", name), hull, texts)
            # Whether a mistake of the ship as a whole leaves a ship some
            # craft of the population could be as written.
            real = kind not in ("correct",) + CURVE_KINDS and bool(
                possible_craft(texts, hull.multipliers))
            manifest.append(dict(name=name, family=hull.family, half=half_of(number, hulls),
                                 kind=kind, lines=lines, half_beam=hull.figures["beam"] / 2,
                                 real=real))
    return manifest


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("folder")
    parser.add_argument("--hulls", type=int, default=HULLS)
    parser.add_argument("--seed", type=int, default=SEED)
    parser.add_argument("--no-mistakes", action="store_true")
    args = parser.parse_args()
    manifest = write_population(args.folder, args.hulls, args.seed, not args.no_mistakes)
    with open(os.path.join(args.folder, "manifest.jsonl"), "w") as out:
        for entry in manifest:
            out.write(json.dumps(entry) + "\n")


if __name__ == "__main__":
    main()
