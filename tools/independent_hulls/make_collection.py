#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Write an independent collection of hull data files for tervox.

    python3 make_collection.py [--verify TERVOX]

Writes correct/, mistaken/, controls/ and manifest.json beside this script.
Every folder also gets an empty tervox.out, so that a run of tervox (or a
prediction of one) in that folder can open its report.

The correct hulls are built from typical published figures of real craft
(main dimensions, block and waterplane coefficients, usual metacentric
heights); the source of each type's figures is named in TYPES below.  The
displacement always comes from the submerged volume of the hull that is
described (rho = 1.025 t/m3 for sea water, 1.000 for fresh water), and KG
from a realistic GM for that type (or, for the float of a multihull or a
semi-submersible, the whole craft's KG as such a file is usually written).

Each mistaken file is one correct file with ONE realistic slip.  Controls
are slips that no checker can see from the file alone (the value stays
plausible).

--verify TERVOX runs the real tervox on every correct file (in a temporary
folder with tervox.dat and an existing tervox.out) and prints its GM.
"""
import json
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile

# The collection's folder: TERVOX_COLLECTION, or beside this script.
HERE = os.environ.get('TERVOX_COLLECTION') or os.path.dirname(os.path.abspath(__file__))
SEED = 20261214
RHO_SEA = 1.025
RHO_FRESH = 1.000
FT = 0.3048

# ---------------------------------------------------------------- geometry

STD_MULT = [0.5, 2.0, 1.5] + [4.0 if k % 2 == 1 else 2.0 for k in range(3, 20)] + [1.5, 2.0, 0.5]
NOHALF_MULT = [1.0, 0.0] + [4.0 if k % 2 == 0 else 2.0 for k in range(2, 21)] + [0.0, 1.0]
# stations 2..20: station 2 -> 4, 3 -> 2, ..., 20 -> 4
assert len(STD_MULT) == 23 and abs(sum(STD_MULT) - 60) < 1e-9
assert len(NOHALF_MULT) == 23 and abs(sum(NOHALF_MULT) - 60) < 1e-9


def station_positions():
    """x/L of the 23 entries in file order: 1, 1 1/2, 2, ..., 20, 20 1/2, 21."""
    xs = [0.0, 0.025]
    xs += [(k - 1) / 20.0 for k in range(2, 21)]
    xs += [0.975, 1.0]
    return xs


def halfbreadth_curve(p, u):
    """Half-breadth / (B/2) at u = x/L, u = 0 stern, u = 1 bow.

    p: pm (fore end of parallel middle body, in u), pa_end (aft end of it),
    ef (bow end breadth fraction), ta (stern end, transom, fraction),
    pf, pa (exponents of the fore and aft curves: larger is fuller)."""
    xi = u
    fm, am = p['fm'], p['am']
    if xi >= fm:
        s = (xi - fm) / (1.0 - fm)
        return p['ef'] + (1 - p['ef']) * (1 - s ** p['pf'])
    if xi <= am:
        s = (am - xi) / am
        return p['ta'] + (1 - p['ta']) * (1 - s ** p['pa'])
    return 1.0


def simpson(values, mult, h):
    s1 = sum(m * y for m, y in zip(mult, values))
    s3 = sum(m * y ** 3 for m, y in zip(mult, values))
    area = 2 * h / 3 * s1
    inertia = 2.0 / 9.0 * h * s3
    return area, inertia


def tervox_like(T, disp, kg, h, ys, mult):
    a, i = simpson(ys, mult, h)
    v = disp / 1.025
    kb = T / 3 * (2.5 - v / (a * T))
    bm = i / v
    return a, kb, bm, kb + bm - kg


# ---------------------------------------------------------------- craft types
#
# Each entry: name, source of the figures, list of variants.  A variant gives
# L (between the stations 1 and 21), B (waterline beam, twice the largest
# waterline half-breadth), T, D (depth, for KG/D), the waterline shape, and
# either Cvp (V / (A T), the vertical prismatic coefficient, which with the
# waterplane from the offsets fixes V) or a function 'volume' for the craft
# whose underwater body is not an ordinary ship's; GM (target) or KG.

TYPES = []


def T_(name, source, variants, **common):
    TYPES.append(dict(name=name, source=source, variants=variants, common=common))


SRC_PNA = "typical values from Principles of Naval Architecture (SNAME) and Watson, Practical Ship Design"
SRC_SB = "Schneekluth & Bertram, Ship Design for Efficiency and Economy; Barrass, Ship Stability for Masters and Mates"

T_("VLCC tanker", SRC_PNA + "; KVLCC2 particulars as published for the SIMMAN/Tokyo 2015 workshops",
   [dict(L=320.0, B=58.0, T=20.8, D=30.0, GM=8.0), dict(L=315.0, B=60.0, T=21.0, D=29.7, GM=9.5)],
   shape=dict(fm=0.76, am=0.24, ef=0.0, ta=0.10, pf=3.2, pa=3.5), Cb=0.82, rho=RHO_SEA)
T_("Panamax product tanker", SRC_PNA,
   [dict(L=176.0, B=32.2, T=12.2, D=18.8, GM=5.0), dict(L=174.0, B=32.2, T=11.0, D=18.0, GM=5.5),
    dict(L=140.0, B=23.0, T=9.0, D=12.5, GM=2.8)],
   shape=dict(fm=0.72, am=0.28, ef=0.0, ta=0.12, pf=3.0, pa=3.0), Cb=0.80, rho=RHO_SEA)
T_("Handysize bulk carrier", SRC_SB + "; Barrass's worked bulk-carrier examples",
   [dict(L=176.0, B=30.0, T=10.8, D=15.0, GM=3.2), dict(L=190.0, B=32.26, T=12.9, D=18.0, GM=2.6),
    dict(L=225.0, B=32.26, T=14.2, D=19.8, GM=3.5)],
   shape=dict(fm=0.74, am=0.26, ef=0.0, ta=0.12, pf=3.0, pa=3.2), Cb=0.83, rho=RHO_SEA)
T_("container ship", SRC_SB + "; KCS particulars (Lpp 230 m, B 32.2 m, T 10.8 m, Cb 0.651) as published by KRISO",
   [dict(L=230.0, B=32.2, T=10.8, D=19.0, GM=1.8), dict(L=140.0, B=22.5, T=8.2, D=11.3, GM=1.2),
    dict(L=285.0, B=40.0, T=12.5, D=24.3, GM=2.2), dict(L=100.0, B=18.2, T=6.5, D=8.5, GM=0.9)],
   shape=dict(fm=0.60, am=0.40, ef=0.0, ta=0.35, pf=2.1, pa=2.0), Cb=0.64, rho=RHO_SEA)
T_("general cargo coaster", "Watson, Practical Ship Design; Barrass (coaster examples, GM 0.5-1 m)",
   [dict(L=85.0, B=13.2, T=5.5, D=7.2, GM=0.75), dict(L=60.0, B=10.0, T=3.9, D=5.4, GM=0.65),
    dict(L=100.0, B=16.5, T=6.6, D=8.3, GM=0.95)],
   shape=dict(fm=0.68, am=0.32, ef=0.0, ta=0.25, pf=2.3, pa=2.4), Cb=0.72, rho=RHO_SEA)
T_("ro-ro car carrier", SRC_SB + " (PCTC: L/B ~5.9, B/T ~3.4, high KG, GM 1.5-2.5 m)",
   [dict(L=190.0, B=32.26, T=9.5, D=33.0, GM=2.0), dict(L=176.0, B=31.0, T=9.0, D=30.0, GM=1.8)],
   shape=dict(fm=0.62, am=0.38, ef=0.0, ta=0.40, pf=2.0, pa=2.0), Cb=0.58, rho=RHO_SEA)
T_("cruise ship", SRC_SB + "; class-society data for Panamax cruise ships (GM about 2-3 m)",
   [dict(L=270.0, B=32.2, T=8.2, D=11.0, GM=2.3), dict(L=180.0, B=25.5, T=6.6, D=9.0, GM=1.9)],
   shape=dict(fm=0.62, am=0.38, ef=0.0, ta=0.45, pf=1.9, pa=1.8), Cb=0.66, rho=RHO_SEA)
T_("LNG carrier", SRC_PNA + " (membrane LNG carrier, Cb ~0.75, GM 2-4 m)",
   [dict(L=275.0, B=43.4, T=11.5, D=26.0, GM=3.0)],
   shape=dict(fm=0.68, am=0.32, ef=0.0, ta=0.25, pf=2.4, pa=2.4), Cb=0.75, rho=RHO_SEA)
T_("frigate", "PNA and published frigate/destroyer particulars (Cb ~0.48, Cwp ~0.75, GM ~1.0-1.3 m); DTMB 5415 (Lpp 142 m, B 19.06 m, T 6.15 m)",
   [dict(L=125.0, B=14.8, T=4.5, D=9.5, GM=1.15), dict(L=142.0, B=19.06, T=6.15, D=12.5, GM=1.6)],
   shape=dict(fm=0.50, am=0.45, ef=0.0, ta=0.55, pf=1.7, pa=1.6), Cb=0.48, rho=RHO_SEA)
T_("harbour tug", "Watson; published ASD/tractor tug particulars (L/B ~2.7-3.2, GM 1-2 m)",
   [dict(L=28.0, B=10.5, T=4.2, D=5.0, GM=1.6), dict(L=22.0, B=8.2, T=3.3, D=4.1, GM=1.2),
    dict(L=36.0, B=12.0, T=4.8, D=5.8, GM=1.9)],
   shape=dict(fm=0.55, am=0.40, ef=0.0, ta=0.62, pf=2.0, pa=2.0), Cb=0.50, rho=RHO_SEA)
T_("stern trawler", "Watson; FAO fishing-vessel design data (GM 0.5-0.9 m)",
   [dict(L=32.0, B=8.5, T=3.6, D=4.2, GM=0.70), dict(L=55.0, B=12.5, T=5.4, D=7.5, GM=0.85)],
   shape=dict(fm=0.55, am=0.40, ef=0.0, ta=0.45, pf=1.9, pa=1.9), Cb=0.55, rho=RHO_SEA)
T_("offshore supply vessel", SRC_SB + "; published PSV particulars (UT 755 type, GM 1-2.5 m)",
   [dict(L=76.0, B=18.0, T=6.5, D=8.0, GM=1.8), dict(L=60.0, B=16.0, T=5.5, D=7.0, GM=1.6)],
   shape=dict(fm=0.60, am=0.38, ef=0.0, ta=0.75, pf=2.3, pa=2.6), Cb=0.70, rho=RHO_SEA)
T_("icebreaker", "published polar icebreaker particulars (L/B ~4-4.5, B/T ~2.8, Cb 0.5-0.6)",
   [dict(L=110.0, B=24.6, T=8.5, D=12.0, GM=2.2), dict(L=88.0, B=21.2, T=7.0, D=10.5, GM=1.9)],
   shape=dict(fm=0.58, am=0.40, ef=0.10, ta=0.50, pf=1.8, pa=2.0), Cb=0.56, rho=RHO_SEA)
T_("hopper dredger", "Watson; published trailing suction hopper dredger particulars",
   [dict(L=100.0, B=21.0, T=7.5, D=9.0, GM=1.6)],
   shape=dict(fm=0.66, am=0.34, ef=0.0, ta=0.55, pf=2.3, pa=2.4), Cb=0.80, rho=RHO_SEA)
T_("ro-pax ferry", SRC_SB,
   [dict(L=170.0, B=28.0, T=6.5, D=9.5, GM=2.2)],
   shape=dict(fm=0.60, am=0.40, ef=0.0, ta=0.55, pf=1.9, pa=1.9), Cb=0.62, rho=RHO_SEA)
T_("deck cargo barge", "barge particulars (ABS barge rules sizes: 300 ft x 90 ft; Europa II barge 76.5 x 11.4 m); raked ends above the waterline",
   [dict(L=91.44, B=27.43, T=5.5, D=6.1, GM=8.5, box=True), dict(L=76.5, B=11.4, T=3.0, D=4.0, GM=2.5, box=True, rho=RHO_FRESH),
    dict(L=60.0, B=18.0, T=2.8, D=3.7, GM=7.0, box=True)],
   shape=dict(fm=0.90, am=0.10, ef=0.92, ta=0.92, pf=2.0, pa=2.0), Cb=0.93, rho=RHO_SEA)
T_("planing motor boat", "Savitsky-type hull data; published motor-yacht/patrol-boat particulars (at rest, GM ~0.8-1.5 m)",
   [dict(L=12.0, B=3.8, T=0.9, D=2.1, GM=1.2), dict(L=18.5, B=5.0, T=1.25, D=2.7, GM=1.5),
    dict(L=5.6, B=2.1, T=0.42, D=1.0, GM=1.0)],
   shape=dict(fm=0.45, am=0.40, ef=0.0, ta=0.88, pf=1.7, pa=2.0), Cb=0.42, rho=RHO_SEA)
T_("cruising yacht (canoe-body draught)", "Larsson & Eliasson, Principles of Yacht Design (Cp ~0.55, canoe body Cb ~0.37; ballasted: VCG below the waterline, KG above the canoe body's bottom)",
   [dict(L=10.0, B=3.0, T=0.55, D=1.6, VCG_below_wl=0.15), dict(L=13.5, B=3.8, T=0.68, D=2.0, VCG_below_wl=0.18)],
   shape=dict(fm=0.50, am=0.45, ef=0.0, ta=0.25, pf=1.8, pa=1.6), Cvp=0.56, rho=RHO_SEA)
T_("keel yacht, draught to the keel bottom", "Larsson & Eliasson, Principles of Yacht Design (keel draught 1.9-2.4 m for 10-13 m LWL, VCG below the waterline)",
   [dict(L=10.0, B=3.0, T=1.95, Tc=0.55, D=1.6, VCG_below_wl=0.25, keelvol=0.28),
    dict(L=12.5, B=3.6, T=2.30, Tc=0.65, D=2.0, VCG_below_wl=0.30, keelvol=0.55)],
   shape=dict(fm=0.50, am=0.45, ef=0.0, ta=0.25, pf=1.8, pa=1.6), Cvp=0.56, rho=RHO_SEA, family='keel-draught')
T_("double-ended lifeboat", "Colin Archer type redningsskøyte particulars (LWL 12 m, B 4.5 m) as commonly published",
   [dict(L=12.0, B=4.3, T=1.9, D=2.6, GM=0.9, double=True)],
   shape=dict(fm=0.50, am=0.50, ef=0.0, ta=0.0, pf=1.7, pa=1.7), Cvp=0.62, rho=RHO_SEA)
T_("rowing eight (racing shell)", "FISA minimum weights (96 kg boat) and typical eight dimensions (LWL ~17 m, beam at waterline ~0.55 m), rowers ~88 kg; a shell is statically unstable with its crew (negative GM)",
   [dict(L=16.8, B=0.55, T=0.20, D=0.33, KG=0.45, rho=RHO_FRESH, crew=8 * 88 + 55 + 96),
    dict(L=7.4, B=0.28, T=0.12, D=0.22, KG=0.36, rho=RHO_FRESH, crew=88 + 14)],
   shape=dict(fm=0.50, am=0.50, ef=0.0, ta=0.0, pf=1.6, pa=1.6), rho=RHO_FRESH, family='negative-gm')
T_("model-basin model", "published model-test hulls: KCS (1:31.6), KVLCC2 (1:58), DTMB 5415 (1:24.83), Series 60 Cb 0.60 (Todd); towing-tank fresh water",
   [dict(L=230.0 / 31.6, B=32.2 / 31.6, T=10.8 / 31.6, D=19.0 / 31.6, GM=1.8 / 31.6, rho=RHO_FRESH, base='container'),
    dict(L=320.0 / 58, B=58.0 / 58, T=20.8 / 58, D=30.0 / 58, GM=8.0 / 58, rho=RHO_FRESH, base='vlcc'),
    dict(L=142.0 / 24.83, B=19.06 / 24.83, T=6.15 / 24.83, D=12.5 / 24.83, GM=1.6 / 24.83, rho=RHO_FRESH, base='frigate'),
    dict(L=6.096, B=0.813, T=0.325, D=0.55, GM=0.045, rho=RHO_FRESH, base='series60')],
   rho=RHO_FRESH)
T_("catamaran ferry demihull with the whole ship's KG", "published high-speed catamaran particulars (Incat/Austal 40-42 m: demihull beam ~3.2 m, overall beam 11-12 m, KG ~4-5 m)",
   [dict(L=38.0, B=3.2, T=1.55, D=3.8, KG=4.6), dict(L=12.0, B=1.45, T=0.55, D=1.4, KG=1.3)],
   shape=dict(fm=0.55, am=0.40, ef=0.0, ta=0.60, pf=1.7, pa=1.8), Cvp=0.68, rho=RHO_SEA, family='kg-of-whole-ship')
T_("trimaran float with the whole ship's KG", "published trimaran particulars (amas about a third of the main hull's length, very slender)",
   [dict(L=40.0, B=1.9, T=1.3, D=3.0, KG=8.5, float_share=0.05)],
   shape=dict(fm=0.50, am=0.50, ef=0.0, ta=0.30, pf=1.6, pa=1.7), Cvp=0.62, rho=RHO_SEA, family='kg-of-whole-ship')
T_("SWATH demihull strut", "published SWATH particulars (strut thickness ~1.2-1.6 m, lower hull diameter ~2.5-3 m for 30-40 m craft), whole-craft KG",
   [dict(L=32.0, B=1.5, T=4.2, D=7.0, KG=5.2, hull_d=2.7), dict(L=24.0, B=1.2, T=3.3, D=5.6, KG=4.1, hull_d=2.1)],
   shape=dict(fm=0.55, am=0.45, ef=0.0, ta=0.0, pf=2.2, pa=2.2), rho=RHO_SEA, family='wider-below-waterline')
T_("surfaced submarine", "published diesel-electric submarine particulars (pressure hull 6-7.5 m, surfaced GM ~0.3-0.5 m)",
   [dict(L=66.0, R=3.4, T=5.4, D=6.8, GM=0.40), dict(L=56.0, R=3.1, T=4.9, D=6.2, GM=0.35)],
   shape=dict(fm=0.60, am=0.45, ef=0.0, ta=0.0, pf=2.5, pa=1.6), rho=RHO_SEA, family='wider-below-waterline')
T_("semi-submersible pontoon at transit draught", "published semi-submersible particulars (two pontoons ~16 x 10 m section, rig transit KG ~18-22 m), one pontoon with the rig's KG",
   [dict(L=104.0, W=16.0, H=10.0, T=8.6, rc=4.0, D=10.0, KG=19.0)],
   shape=dict(fm=0.85, am=0.15, ef=0.35, ta=0.35, pf=2.0, pa=2.0), rho=RHO_SEA, family='wider-below-waterline')


# ---------------------------------------------------------------- building a hull

def rnd(v, nd):
    return round(v + 0.0, nd)


def fmt(v, nd):
    s = f"{v:.{nd}f}"
    return s


def build_hull(t, v, idx, rng):
    c = dict(t['common'])
    c.update(v)
    name = t['name']
    L, T = c['L'], c['T']
    rho = c.get('rho', RHO_SEA)
    # precision of the lengths
    nd = 3 if L > 3 else 4
    h = rnd(L / 20.0, 4 if L < 30 else 3)
    Lr = round(20 * h, 4)
    orient = rng.choice(['stern', 'bow'])           # station 1 at ...
    shape = dict(c.get('shape', dict(fm=0.6, am=0.4, ef=0.0, ta=0.3, pf=2.0, pa=2.0)))
    if c.get('base') == 'container':
        shape = dict(fm=0.60, am=0.40, ef=0.0, ta=0.30, pf=1.9, pa=1.9)
    elif c.get('base') == 'vlcc':
        shape = dict(fm=0.62, am=0.32, ef=0.0, ta=0.10, pf=2.4, pa=3.0)
    elif c.get('base') == 'frigate':
        shape = dict(fm=0.50, am=0.45, ef=0.0, ta=0.55, pf=1.7, pa=1.6)
    elif c.get('base') == 'series60':
        shape = dict(fm=0.58, am=0.42, ef=0.0, ta=0.05, pf=2.0, pa=2.0)
    cb_base = {'container': 0.651, 'vlcc': 0.8098, 'frigate': 0.507, 'series60': 0.60}
    if 'B' in c:
        Bwl = c['B']
    nohalf = c.get('nohalf', False)
    # waterline half-breadths
    if 'R' in c:     # submarine: circle of radius R, waterline above the axis
        R = c['R']
        Bwl = 2 * math.sqrt(R * R - (T - R) ** 2)
    if 'W' in c:     # pontoon with rounded upper edges
        W, H, rc = c['W'], c['H'], c['rc']
        dz = T - (H - rc)
        Bwl = 2 * ((W / 2 - rc) + math.sqrt(rc * rc - dz * dz))
    xs = station_positions()
    ys = []
    for u in xs:
        uu = u if orient == 'stern' else 1 - u
        f = 1.0 if c.get('box') else halfbreadth_curve(shape, uu)
        if c.get('box'):
            # barges: constant breadth at the waterline, small rounding at the corners
            f = 1.0 if 0.02 < uu < 0.98 else 0.97
        ys.append(rnd(Bwl / 2 * f, nd))
    mult = NOHALF_MULT if nohalf else STD_MULT
    if nohalf:
        ys[1] = 0.0
        ys[21] = 0.0
    A, I = simpson(ys, mult, h)
    Cwp = A / (Lr * Bwl)
    # volume
    notes = []
    if 'crew' in c:
        disp = c['crew'] / 1000.0
        V = disp / rho
    elif 'Tc' in c:   # keel yacht: canoe body + keel fin
        Tc = c['Tc']
        Vc = c['Cvp'] * A * Tc
        V = Vc + c['keelvol']
        notes.append(f"canoe body draught {Tc} m, keel volume {c['keelvol']} m3")
    elif 'R' in c:
        R = c['R']
        # circular segment of depth T in a circle of radius R
        d = T - R
        seg = math.pi * R * R - (R * R * math.acos(d / R) - d * math.sqrt(R * R - d * d))
        V = Lr * seg * 0.80       # prismatic coefficient of the submerged body
        notes.append(f"pressure hull radius {R} m, Cp 0.80")
    elif 'W' in c:
        W, H, rc = c['W'], c['H'], c['rc']
        sect = W * T - (rc * rc - math.pi * rc * rc / 4) * 0   # bottom corners square
        # remove the rounded top corners below the waterline
        dz = T - (H - rc)
        seg_out = 0.0
        if dz > 0:
            # area outside the quarter circles between z = H-rc and T, both sides
            n = 200
            for k in range(n):
                z = (k + 0.5) / n * dz
                seg_out += (rc - math.sqrt(rc * rc - z * z)) * dz / n
            seg_out *= 2
        V = (sect - seg_out) * Lr * 0.93
        notes.append(f"pontoon section {W} x {H} m, edge radius {rc} m")
    elif 'hull_d' in c:
        hd = c['hull_d']
        Vh = math.pi / 4 * hd * hd * Lr * 1.08 * 0.82   # lower hull longer than the strut
        Vs = A * (T - hd) * 0.95
        V = Vh + Vs
        notes.append(f"lower hull diameter {hd} m")
    elif 'Cb' in c or c.get('base'):
        cb = c.get('Cb') if 'Cb' in c else cb_base[c['base']]
        V = cb * Lr * Bwl * T
    else:
        V = c['Cvp'] * A * T
    if 'float_share' in c:
        pass
    disp = rnd(V * rho, 3 if V * rho < 100 else 1)
    # KG
    Tn = rnd(T, nd)
    a_, kb, bm, _ = tervox_like(Tn, disp, 0.0, h, ys, mult)
    if 'KG' in c:
        KG = c['KG']
    elif 'VCG_below_wl' in c:
        KG = T - c['VCG_below_wl']
    else:
        KG = kb + bm - c['GM']
    KG = rnd(KG, nd)
    gm = kb + bm - KG
    Cb = V / (Lr * Bwl * T)
    return dict(type=name, L=Lr, B=Bwl, T=Tn, D=c.get('D'), disp=disp, KG=KG, h=h, ys=ys, mult=mult,
                rho=rho, orient=orient, Cwp=Cwp, Cb=Cb, gm=gm, kb=kb, bm=bm, nd=nd,
                family=c.get('family'), notes=notes, nohalf=nohalf)


# ---------------------------------------------------------------- writing a file

STN = ['1', '1 1/2'] + [str(k) for k in range(2, 21)] + ['20 1/2', '21']


def value_line_index(i):
    """1-based line of value i (0..49) in the file."""
    if i < 4:
        return 2 + 2 * i
    if i < 27:
        return 11 + 2 * (i - 4)
    return 58 + 2 * (i - 27)


LINE_T, LINE_D, LINE_KG, LINE_H = 2, 4, 6, 8


def hb_line(j):
    return 11 + 2 * j


def mult_line(j):
    return 58 + 2 * j


def field(text, align='right'):
    if align == 'right':
        return text.rjust(12)
    return text.ljust(12)


def num_text(v, nd):
    s = f"{v:.{nd}f}"
    if nd == 0:
        s += '.'        # always a decimal point: without one the digits are fractions
    if s.startswith('-0.') and float(s) == 0:
        s = s[1:]
    return s


def caption_sets(style, hull):
    """The 52 caption/skip lines as a list indexed by value (50) + two skip lines."""
    if style == 'template':
        cap = ["Mean draught T (m): keel to the waterline at which the half-breadths are measured",
               "Displacement (t) at this draught T",
               "KG (m): height of the centre of gravity above the keel, for this loading",
               "Ordinate spacing h (m) = L/20"]
        cap += [f"Half-breadth, station {s}" for s in STN]
        cap += [f"Multiplier, station {s}" for s in STN]
        skips = ["--- Half-breadths (m) at the waterline of T, centreline to side ---",
                 "--- Simpson multipliers, same station order ---"]
    elif style == 'short':
        cap = ["Draught", "Displacement", "KG", "Spacing"]
        cap += [f"St {s}" for s in STN]
        cap += [f"SM {s}" for s in STN]
        skips = ["Half-breadths", "Multipliers"]
    elif style == 'japanese':
        cap = ["平均吃水 (m)", "排水量 (t)", "キール上重心高さ (m)", "オーヂネート間長さ (m)"]
        cap += [f"ST. {s}" for s in STN]
        cap += [f"ST. {s}" for s in STN]
        skips = ["水線半幅 (m)", "シンプソン乗数"]
    else:  # 'caps'
        cap = ["MEAN DRAUGHT T (M)", "DISPLACEMENT (T OF WATER)", "KG ABOVE KEEL (M)", "ORDINATE SPACING H (M)"]
        cap += [f"HALF-BREADTH, STATION {s}" for s in STN]
        cap += [f"SIMPSON MULTIPLIER, STATION {s}" for s in STN]
        skips = ["--- HALF-BREADTHS ---", "--- MULTIPLIERS ---"]
    return cap, skips


def end_name(hull, j):
    """Which end a station lies at, for comments."""
    if j in (0, 1):
        e = hull['orient']
    elif j in (21, 22):
        e = 'bow' if hull['orient'] == 'stern' else 'stern'
    else:
        return ''
    return {'stern': 'aft end', 'bow': 'fore end'}[e]


def render(hull, fields, style, eol, comments=True):
    """fields: list of 50 texts for columns 1-12 (already aligned to 12 or not)."""
    cap, skips = caption_sets(style, hull)
    lines = []
    title = (f"{hull['type'].upper()}: L {hull['L']:.3f} m, B {hull['B']:.3f} m, T {hull['T']} m"
             if style != 'japanese' else f"{hull['type']}  L {hull['L']:.3f} B {hull['B']:.3f}")
    for i in range(50):
        if i == 4:
            lines.append(skips[0])
        if i == 27:
            lines.append(skips[1])
        c = cap[i]
        if i == 0:
            c = title + ". " + c
        lines.append(c)
        f = fields[i]
        com = ''
        if comments and style in ('template', 'caps'):
            if i == 0:
                com = '  T'
            elif i == 1:
                com = '  displacement'
            elif i == 2:
                com = '  KG'
            elif i == 3:
                com = '  h = L/20'
            elif 4 <= i < 27:
                e = end_name(hull, i - 4)
                com = ('  ' + e) if e else ''
        lines.append(f + com)
    assert len(lines) == 102
    data = (eol.join(lines) + eol)
    enc = 'cp932' if style == 'japanese' else 'ascii'
    return data.encode(enc)


def correct_fields(hull, align):
    nd = hull['nd']
    f = [num_text(hull['T'], nd), num_text(hull['disp'], 3 if hull['disp'] < 100 else 1),
         num_text(hull['KG'], nd), num_text(hull['h'], 4 if hull['L'] < 30 else 3)]
    f += [num_text(y, nd) for y in hull['ys']]
    f += [('%g' % m) + ('.' if float(m).is_integer() else '') for m in hull['mult']]
    return [field(x, align) for x in f]


def parse_num(text):
    return float(text.replace(' ', ''))


# ---------------------------------------------------------------- mistakes

def m_set(fields, i, text, align):
    fields = list(fields)
    fields[i] = field(text, align)
    return fields


def value_of(hull, i):
    if i == 0:
        return hull['T']
    if i == 1:
        return hull['disp']
    if i == 2:
        return hull['KG']
    if i == 3:
        return hull['h']
    if i < 27:
        return hull['ys'][i - 4]
    return hull['mult'][i - 27]


def nd_of(hull, i):
    if i == 1:
        return 3 if hull['disp'] < 100 else 1
    if i == 3:
        return 4 if hull['L'] < 30 else 3
    return hull['nd']


def make_mistake(kind, hull, fields, align, rng):
    """Return (new_fields, lines, intended) or None if the kind does not fit the hull."""
    nd = hull['nd']
    ys = hull['ys']
    nz = [j for j, y in enumerate(ys) if y > 0 and hull['mult'][j] > 0]

    def one(i, newval, ndd=None):
        ndd = nd_of(hull, i) if ndd is None else ndd
        return m_set(fields, i, num_text(newval, ndd), align), value_line_index(i), value_of(hull, i)

    def all_hb(factor, ndd):
        f = list(fields)
        lines, vals = [], []
        for j in range(23):
            if ys[j] != 0:
                f[4 + j] = field(num_text(ys[j] * factor, ndd), align)
                lines.append(hb_line(j))
                vals.append(ys[j])
        return f, lines, vals

    if kind == 'decimal-shift-draught':
        return one(0, hull['T'] * rng.choice([10, 0.1]), nd + 1)
    if kind == 'decimal-shift-displacement':
        return one(1, hull['disp'] / 10, nd_of(hull, 1) + 1)
    if kind == 'decimal-shift-kg':
        return one(2, hull['KG'] * rng.choice([10, 0.1]), nd + 1)
    if kind == 'decimal-shift-spacing':
        return one(3, hull['h'] * rng.choice([10, 0.1]), nd_of(hull, 3) + 1)
    if kind == 'decimal-shift-half-breadth':
        j = rng.choice(nz)
        return one(4 + j, ys[j] * rng.choice([10, 0.1]), nd + 1)
    if kind == 'full-breadth-one-station':
        mids = [j for j in nz if 3 <= j <= 19]
        j = rng.choice(mids)
        return one(4 + j, 2 * ys[j])
    if kind == 'blank-value':
        i = rng.choice([0, 2, 3] + [4 + j for j in nz if 4 <= j <= 18])
        return m_set(fields, i, '', align), value_line_index(i), value_of(hull, i)
    if kind == 'sign-kg':
        return one(2, -hull['KG'])
    if kind == 'sign-half-breadth':
        j = rng.choice(nz)
        return one(4 + j, -ys[j])
    if kind == 'swapped-neighbour-stations':
        best = max(range(22), key=lambda j: abs(ys[j] - ys[j + 1]) if hull['mult'][j] and hull['mult'][j + 1] else -1)
        if abs(ys[best] - ys[best + 1]) < 0.05 * hull['B'] / 2:
            return None
        f = list(fields)
        f[4 + best], f[5 + best] = fields[5 + best], fields[4 + best]
        return f, [hb_line(best), hb_line(best + 1)], [ys[best], ys[best + 1]]
    if kind == 'skipped-station':
        if hull['nohalf']:
            return None
        # the typist skips one station near an end where the breadth changes
        cand = [j for j in range(2, 21) if abs(ys[j] - ys[j + 1]) > 0.04 * hull['B'] / 2]
        if not cand:
            return None
        k = rng.choice(cand)
        f = list(fields)
        for j in range(k, 22):
            f[4 + j] = fields[5 + j]
        f[4 + 22] = field('0.0', align)
        changed = [j for j in range(k, 23) if parse_num(f[4 + j]) != parse_num(fields[4 + j])]
        return f, [hb_line(j) for j in changed], [ys[j] for j in changed]
    if kind == 'offsets-cm':
        return all_hb(100, 1)
    if kind == 'offsets-mm':
        return all_hb(1000, 0)
    if kind == 'offsets-feet':
        return all_hb(1 / FT, nd)
    if kind == 'draught-feet':
        return one(0, hull['T'] / FT, 2)
    if kind == 'kg-feet':
        return one(2, hull['KG'] / FT, 2)
    if kind == 'spacing-feet':
        return one(3, hull['h'] / FT, nd_of(hull, 3))
    if kind == 'displacement-kN':
        return one(1, hull['disp'] * 9.81, 1)
    if kind == 'displacement-kg':
        return one(1, hull['disp'] * 1000, 0 if hull['disp'] * 1000 >= 1e5 else 1)
    if kind == 'displacement-x10':
        return one(1, hull['disp'] * 10, nd_of(hull, 1))
    if kind == 'draught-kg-swapped':
        if abs(hull['T'] - hull['KG']) < 0.1 * hull['T']:
            return None
        f = list(fields)
        f[0], f[2] = fields[2], fields[0]
        return f, [LINE_T, LINE_KG], [hull['T'], hull['KG']]
    if kind == 'kg-from-waterline':
        return one(2, hull['KG'] - hull['T'])
    if kind == 'displacement-other-condition':
        # the ballast or light condition's displacement written against the loaded draught
        fac = rng.choice([0.45, 0.55, 0.6]) if hull['L'] > 60 else rng.choice([0.7, 0.75])
        return one(1, hull['disp'] * fac)
    if kind == 'spacing-as-length':
        return one(3, hull['L'])
    if kind == 'spacing-L/22':
        return one(3, hull['L'] / 22, nd_of(hull, 3) + 1)
    if kind == 'spacing-plan-L/10':
        return one(3, hull['L'] / 10)
    if kind == 'full-breadths-throughout':
        return all_hb(2, nd)
    if kind == 'no-decimal-point':
        i = rng.choice([0, 2, 3, 1])
        txt = num_text(value_of(hull, i), nd_of(hull, i)).replace('.', '')
        return m_set(fields, i, txt.lstrip('0') or '0', align), value_line_index(i), value_of(hull, i)
    if kind == 'decimal-comma':
        i = rng.choice([0, 2, 3] + [4 + j for j in nz if 5 <= j <= 17])
        txt = num_text(value_of(hull, i), nd_of(hull, i)).replace('.', ',')
        return m_set(fields, i, txt, align), value_line_index(i), value_of(hull, i)
    if kind == 'value-right-of-column-12':
        i = rng.choice([0, 2, 3] + [4 + j for j in nz if 5 <= j <= 17])
        txt = num_text(value_of(hull, i), nd_of(hull, i))
        f = list(fields)
        f[i] = ' ' * 14 + txt     # typed one tab-stop too far: starts in column 15
        return f, value_line_index(i), value_of(hull, i)
    if kind == 'multiplier-typo':
        if hull['nohalf']:
            return None
        j = rng.choice(range(3, 20))
        m = hull['mult'][j]
        wrong = 2.0 if m == 4.0 else 4.0
        f = list(fields)
        f[27 + j] = field('%g.' % wrong, align)
        return f, mult_line(j), m
    if kind == 'half-station-copied':
        if hull['nohalf']:
            return None
        j = rng.choice([1, 21])
        src = 2 if j == 1 else 20
        if abs(ys[j] - ys[src]) < 0.03 * hull['B'] / 2:
            j, src = (21, 20) if j == 1 else (1, 2)
            if abs(ys[j] - ys[src]) < 0.03 * hull['B'] / 2:
                return None
        return m_set(fields, 4 + j, num_text(ys[src], nd), align), hb_line(j), ys[j]
    if kind == 'draught-cm':
        return one(0, hull['T'] * 100, 1)
    # ---- controls: no checker can see these
    if kind == 'control-long-tons':
        return one(1, hull['disp'] / 1.016047)
    if kind == 'control-transposed-digits':
        i = rng.choice([2, 4 + 10])
        s = num_text(value_of(hull, i), nd_of(hull, i))
        d = [k for k in range(len(s) - 1) if s[k].isdigit() and s[k + 1].isdigit() and s[k] != s[k + 1]]
        d = [k for k in d if k >= len(s) - 3]
        if not d:
            return None
        k = d[-1]
        t = s[:k] + s[k + 1] + s[k] + s[k + 2:]
        if abs(float(t) - float(s)) > 0.03 * abs(float(s)) or float(s) == 0:
            return None
        return m_set(fields, i, t, align), value_line_index(i), value_of(hull, i)
    if kind == 'control-fresh-water-displacement':
        return one(1, hull['disp'] / 1.025 if hull['rho'] == RHO_SEA else hull['disp'] * 1.025)
    if kind == 'control-extreme-draught':
        return one(0, hull['T'] + (0.025 if hull['L'] > 50 else 0.01 * hull['T']))
    if kind == 'control-arrival-displacement':
        return one(1, hull['disp'] * 0.965)
    if kind == 'control-kg-without-free-surface':
        return one(2, hull['KG'] - max(0.02, 0.012 * hull['KG']))
    raise ValueError(kind)


MISTAKE_KINDS = [
    'decimal-shift-draught', 'decimal-shift-displacement', 'decimal-shift-kg', 'decimal-shift-spacing',
    'decimal-shift-half-breadth', 'full-breadth-one-station', 'blank-value', 'sign-kg', 'sign-half-breadth',
    'swapped-neighbour-stations', 'skipped-station', 'offsets-cm', 'offsets-mm', 'offsets-feet',
    'draught-feet', 'kg-feet', 'spacing-feet', 'displacement-kN', 'displacement-kg', 'displacement-x10',
    'draught-kg-swapped', 'kg-from-waterline', 'displacement-other-condition', 'spacing-as-length',
    # our own
    'spacing-L/22', 'spacing-plan-L/10', 'full-breadths-throughout', 'no-decimal-point', 'decimal-comma',
    'value-right-of-column-12', 'multiplier-typo', 'half-station-copied', 'draught-cm',
]
CONTROL_KINDS = ['control-long-tons', 'control-transposed-digits', 'control-fresh-water-displacement',
                 'control-extreme-draught', 'control-arrival-displacement', 'control-kg-without-free-surface']
PER_KIND = 5
PER_CONTROL = 4


def slug(s):
    return ''.join(ch if ch.isalnum() else '-' for ch in s.lower()).strip('-').replace('--', '-')


def main():
    rng = random.Random(SEED)
    out = {}
    for d in ('correct', 'mistaken', 'controls'):
        p = os.path.join(HERE, d)
        shutil.rmtree(p, ignore_errors=True)
        os.makedirs(p)
        open(os.path.join(p, 'tervox.out'), 'wb').close()
    hulls = []
    for t in TYPES:
        reps = 3 if len(t['variants']) == 1 else 2 if len(t['variants']) <= 2 else 1
        for vi, v in enumerate(t['variants']):
            for r in range(reps):
                vv = dict(v)
                if r > 0:   # a sister craft: main dimensions a few per cent apart
                    k = 1 + rng.uniform(-0.08, 0.08)
                    for key in ('L', 'B', 'T', 'D', 'R', 'W', 'H', 'rc', 'hull_d', 'Tc'):
                        if key in vv:
                            vv[key] = vv[key] * (k if key in ('L',) else 1 + rng.uniform(-0.05, 0.05))
                    if 'KG' in vv:
                        vv['KG'] *= 1 + rng.uniform(-0.04, 0.04)
                    if 'GM' in vv:
                        vv['GM'] *= 1 + rng.uniform(-0.1, 0.1)
                    if 'crew' in vv:
                        vv['crew'] *= 1 + rng.uniform(-0.05, 0.05)
                    if 'T' in vv and 'Tc' not in vv and 'R' not in vv and 'W' not in vv:
                        vv['T'] = round(vv['T'], 2)
                if rng.random() < 0.12 and 'box' not in vv and t['name'] not in ('model-basin model',):
                    vv['nohalf'] = True
                hull = build_hull(t, vv, len(hulls), rng)
                hull['source'] = t['source']
                hulls.append(hull)
    manifest = []
    styles = ['template', 'short', 'japanese', 'caps']
    correct = []
    for n, hull in enumerate(hulls):
        style = styles[n % 4] if n % 7 != 3 else 'template'
        eol = '\r\n' if style in ('japanese', 'caps') or n % 5 == 0 else '\n'
        align = 'left' if style == 'short' and n % 2 == 0 else 'right'
        fields = correct_fields(hull, align)
        name = f"c{n:03d}-{slug(hull['type'])[:28]}.dat"
        data = render(hull, fields, style, eol)
        with open(os.path.join(HERE, 'correct', name), 'wb') as fh:
            fh.write(data)
        entry = dict(file='correct/' + name, status='correct', kind='correct', type=hull['type'],
                     source=hull['source'], L=hull['L'], B=round(hull['B'], 3), T=hull['T'],
                     displacement=hull['disp'], KG=hull['KG'], h=hull['h'], rho=hull['rho'],
                     station_1_at=hull['orient'], no_half_station_offsets=hull['nohalf'],
                     Cb=round(hull['Cb'], 3), Cwp=round(hull['Cwp'], 3),
                     V_over_AT=round(hull['disp'] / hull['rho'] / (hull['Cwp'] * hull['L'] * hull['B'] * hull['T']), 3),
                     KG_over_D=round(hull['KG'] / hull['D'], 3) if hull['D'] else None,
                     GM_expected=round(hull['gm'], 3), family=hull['family'], notes=hull['notes'],
                     style=style, eol='CRLF' if eol == '\r\n' else 'LF')
        manifest.append(entry)
        correct.append((n, hull, fields, style, eol, align, name))
    # mistakes
    idx = 0
    for kinds, per, folder, status in ((MISTAKE_KINDS, PER_KIND, 'mistaken', 'mistake'),
                                       (CONTROL_KINDS, PER_CONTROL, 'controls', 'control')):
        for kind in kinds:
            pool = list(correct)
            rng.shuffle(pool)
            made = 0
            for (n, hull, fields, style, eol, align, cname) in pool:
                if made >= per:
                    break
                r = make_mistake(kind, hull, fields, align, rng)
                if r is None:
                    continue
                f, lines, intended = r
                if f == fields:
                    continue
                name = f"{'m' if status == 'mistake' else 'k'}{idx:03d}-{slug(kind)}-from-c{n:03d}.dat"
                idx += 1
                with open(os.path.join(HERE, folder, name), 'wb') as fh:
                    fh.write(render(hull, f, style, eol))
                manifest.append(dict(file=folder + '/' + name, status=status, kind=kind, type=hull['type'],
                                     from_file='correct/' + cname, line=lines, intended=intended))
                made += 1
    with open(os.path.join(HERE, 'manifest.json'), 'w') as fh:
        json.dump(dict(seed=SEED, files=manifest), fh, indent=1, ensure_ascii=False)
        fh.write('\n')
    counts = {}
    for e in manifest:
        counts[e['status']] = counts.get(e['status'], 0) + 1
    print('written:', counts, 'types:', len({e['type'] for e in manifest if e['status'] == 'correct'}))
    if len(sys.argv) > 2 and sys.argv[1] == '--verify':
        verify(sys.argv[2], manifest)


def verify(tervox, manifest):
    tervox = os.path.abspath(tervox)
    bad = 0
    for e in manifest:
        if e['status'] != 'correct':
            continue
        with tempfile.TemporaryDirectory() as d:
            shutil.copy(os.path.join(HERE, e['file']), os.path.join(d, 'tervox.dat'))
            open(os.path.join(d, 'tervox.out'), 'wb').close()
            p = subprocess.run([tervox], cwd=d, capture_output=True)
            rep = open(os.path.join(d, 'tervox.out'), 'rb').read().split(b'\r\n')
        gm = None
        if p.returncode == 0 and len(rep) >= 34:
            try:
                gm = float(rep[33][20:29])
                area = float(rep[30][20:29])
            except ValueError:
                gm = None
        flag = ''
        if gm is None or gm <= 0:
            flag = '  <-- GM not positive' + (f" (expected for {e['family']})" if e['family'] else '')
            bad += 1
        print(f"{e['file']:60s} exit {p.returncode} GM {gm}  (KG/D {e['KG_over_D']}, Cb {e['Cb']}, Cwp {e['Cwp']}){flag}")
    print('correct files without a positive GM:', bad)


if __name__ == '__main__':
    main()
