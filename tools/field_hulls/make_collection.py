#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Write a collection of hull data files for measuring tervox-check.

    TERVOX_COLLECTION=/tmp/field-hulls python3 make_collection.py

Writes into the folder named by TERVOX_COLLECTION (default: beside this
script):

- correct/   hulls of real craft, each from its type's published proportions;
- mistaken/  copies of correct hulls with one slip each, of the kind a person
             makes when typing such a file;
- controls/  copies with a slip that the figures cannot show (displacement in
             long tons or fresh water, a slightly wrong KG, ...);
- manifest.json, which names for every file its status, kind and type, and
  for every slip the file it was made in, the line of the value to correct
  and the value meant.

Each folder holds an empty tervox.out, so that a run in it can be predicted.
The seed is fixed: every run writes the same bytes.

For measuring only: no limit of a checker is to be chosen from these files.
"""
import json
import math
import os
import random
import struct

SEED = 7302
RHO = 1.025          # t/m3, sea water, as tervox takes it
FOOT = 0.3048        # m
LONG_TON = 1.0160469  # t
G = 9.81             # m/s2, kN per t

OUT = os.environ.get('TERVOX_COLLECTION') or os.path.dirname(os.path.abspath(__file__))

# Position of each of the 23 stations along L, as a fraction from station 1.
STATION_X = [0.0, 0.025] + [k / 20 for k in range(1, 20)] + [0.975, 1.0]
STATION_NAMES = ['1', '1 1/2'] + [str(k) for k in range(2, 21)] + ['20 1/2', '21']
# Simpson's multipliers with the half stations, and over 20 intervals without.
MULT_HALF = [0.5, 2.0, 1.5] + [4.0 if k % 2 else 2.0 for k in range(3, 20)] + [1.5, 2.0, 0.5]
MULT_WHOLE = [1.0, 0.0, 4.0] + [2.0 if k % 2 else 4.0 for k in range(3, 20)] + [4.0, 0.0, 1.0]

# Lines of the data file (counted from 1) that hold the values.
LINE_T, LINE_DISP, LINE_KG, LINE_H = 2, 4, 6, 8


def hb_line(p):
    """Line of the half-breadth at position p (0 = station 1, 22 = station 21)."""
    return 11 + 2 * p


def mult_line(p):
    return 58 + 2 * p


# ---------------------------------------------------------------------------
# Types of craft.
#
# Every range is of the type's published proportions, as the sources named
# with each type give them (the figures are the writer's reading of those
# texts and particulars; none was fitted to any program's output):
#   L   length between station 1 and station 21 (between perpendiculars, or
#       the waterline length where the craft has no perpendiculars), m
#   LB  L/B, or B the waterline breadth in m; BT  B/T, or T the draught in m
#   Cb  block coefficient on L, B, T; Cw  waterplane coefficient on L, B
#   GM  transverse metacentric height in m, or GMB: GM as a fraction of B;
#       KG is then worked out so that the file gives this GM.
#   Where the type's figure is the height of G rather than a GM (barges and
#   pontoons, open boats, yachts, and the whole ship's KG entered with one
#   hull of a multihull) KG comes from that height and GM follows:
#       KGT: KG as a fraction of T; KGM: KG in m; KGD with D: KG as a
#       fraction of the depth D; VCGL: G above the waterline as a fraction
#       of L
#   light  lightship (or ballast) displacement as a fraction of the loaded
#   shape  the waterline: ya/yf the half-breadth at the after/fore end as a
#       fraction of B/2, xa/xf where the run ends and the entrance begins
#       (fractions of L from aft), ka/kf the fullness of run and entrance
#       relative to each other, qa/qf 2 for rounded (elliptic) ends, bulb a
#       bulb breaking the waterline at the stem, sym for a double-ender
# ---------------------------------------------------------------------------
TYPES = [
    dict(key='hopper', name='trailing suction hopper dredger', n=4,
         source='Bray, Bates & Land, Dredging: A Handbook for Engineers (2nd ed., 1997), '
                'ch. on hopper dredgers; Vlasblom, Designing Dredging Equipment (TU Delft lecture notes)',
         L=(70, 140), LB=(4.8, 5.6), BT=(2.4, 3.0), Cb=(0.80, 0.86), Cw=(0.88, 0.93), GM=(0.8, 2.5),
         light=(0.30, 0.40),
         shape=dict(ya=(0.55, 0.80), yf=(0, 0), xa=(0.15, 0.25), xf=(0.70, 0.80), ka=(1, 1.4), kf=(1, 1.4),
                    bulb=(0.0, 0.18), bulb_p=0.5)),
    dict(key='cutter', name='cutter suction dredger (pontoon)', n=2,
         source='Vlasblom, Designing Dredging Equipment (TU Delft lecture notes); '
                'Bray, Bates & Land (1997), ch. on cutter suction dredgers',
         L=(40, 100), LB=(3.8, 5.5), BT=(2.8, 4.5), Cb=(0.88, 0.95), Cw=(0.94, 0.99), KGT=(1.0, 1.5),
         light=(0.85, 0.92),
         shape=dict(ya=(0.90, 1.0), yf=(0.85, 0.98), xa=(0.03, 0.08), xf=(0.92, 0.97), ka=(1, 1.5), kf=(1, 1.5))),
    dict(key='pilot', name='pilot boat', n=3,
         source='Blount, Performance by Design (2014); builders\' particulars of 14-20 m pilot boats',
         L=(13, 19), LB=(3.2, 3.8), BT=(2.8, 3.6), Cb=(0.38, 0.48), Cw=(0.70, 0.78), GMB=(0.20, 0.30),
         light=(0.80, 0.88),
         shape=dict(ya=(0.80, 0.92), yf=(0, 0), xa=(0.10, 0.25), xf=(0.40, 0.50), ka=(0.6, 1.0), kf=(1.0, 1.4))),
    dict(key='patrol', name='patrol boat', n=3,
         source='Blount (2014); Jane\'s Fighting Ships, particulars of 25-55 m patrol craft',
         L=(25, 55), LB=(5.2, 6.8), BT=(2.8, 3.6), Cb=(0.40, 0.50), Cw=(0.70, 0.78), GM=(0.8, 1.6),
         light=(0.75, 0.85),
         shape=dict(ya=(0.70, 0.85), yf=(0, 0), xa=(0.10, 0.25), xf=(0.45, 0.55), ka=(0.7, 1.0), kf=(1.0, 1.3))),
    dict(key='fireboat', name='fireboat', n=2,
         source='builders\' particulars of 18-40 m harbour fireboats (Robert Allan Ltd designs); '
                'Gerr, The Nature of Boats (1992)',
         L=(18, 38), LB=(3.2, 4.0), BT=(2.8, 3.5), Cb=(0.45, 0.56), Cw=(0.75, 0.85), GM=(1.2, 2.2),
         light=(0.78, 0.88),
         shape=dict(ya=(0.70, 0.85), yf=(0, 0.02), xa=(0.15, 0.25), xf=(0.50, 0.60), ka=(0.8, 1.1), kf=(1.0, 1.3))),
    dict(key='launch', name='harbour launch', n=2,
         source='Gerr, The Nature of Boats (1992); Lloyd\'s Register, Rules for Special Service Craft',
         L=(8, 15), LB=(3.0, 3.6), BT=(3.0, 4.0), Cb=(0.40, 0.50), Cw=(0.70, 0.80), GM=(0.6, 1.2),
         light=(0.85, 0.92),
         shape=dict(ya=(0.55, 0.80), yf=(0, 0), xa=(0.15, 0.30), xf=(0.45, 0.60), ka=(0.8, 1.1), kf=(1.0, 1.3))),
    dict(key='ferry_small', name='harbour passenger ferry', n=2,
         source='Watson, Practical Ship Design (1998), ch. on passenger vessels; '
                'operators\' particulars of 20-40 m harbour ferries',
         L=(20, 40), LB=(3.5, 4.5), BT=(3.5, 4.5), Cb=(0.48, 0.58), Cw=(0.76, 0.85), GM=(1.0, 2.2),
         light=(0.80, 0.88),
         shape=dict(ya=(0.60, 0.80), yf=(0, 0.02), xa=(0.15, 0.30), xf=(0.55, 0.65), ka=(0.8, 1.1), kf=(1.0, 1.3))),
    dict(key='ferry_de', name='double-ended car ferry', n=4,
         source='Watson (1998); published particulars of double-ended ferries '
                '(Washington State Issaquah class, 100 m x 24 m; Norwegian fjord ferries)',
         L=(50, 110), LB=(4.0, 5.5), BT=(3.8, 5.0), Cb=(0.58, 0.68), Cw=(0.80, 0.88), GM=(1.5, 3.5),
         light=(0.70, 0.80),
         shape=dict(sym=True, yf=(0.04, 0.12), xf=(0.62, 0.72), kf=(1.0, 1.3))),
    dict(key='ropax', name='ro-pax ferry', n=3,
         source='Watson (1998); Schneekluth & Bertram, Ship Design for Efficiency and Economy (2nd ed., 1998)',
         L=(110, 190), Lstep=0.2, LB=(5.8, 6.8), BT=(3.6, 4.4), Cb=(0.55, 0.65), Cw=(0.80, 0.88), GM=(1.5, 3.0),
         light=(0.55, 0.68),
         shape=dict(ya=(0.75, 0.90), yf=(0, 0), xa=(0.20, 0.30), xf=(0.55, 0.65), ka=(0.9, 1.2), kf=(1.0, 1.3),
                    bulb=(0.05, 0.12), bulb_p=1.0)),
    dict(key='river_cruise', name='river cruise ship', n=4,
         source='published particulars of Rhine and Danube cruise ships (110-135 m x 11.4 m x 1.6 m, '
                'the breadth set by the Main-Danube locks)',
         L=(100, 135), B=(11.0, 11.45), T=(1.4, 1.8), Cb=(0.84, 0.90), Cw=(0.90, 0.95), GM=(2.2, 3.2),
         light=(0.85, 0.92),
         shape=dict(ya=(0.80, 0.90), yf=(0, 0.05), xa=(0.05, 0.12), xf=(0.80, 0.88), ka=(1, 1.3), kf=(1, 1.3))),
    dict(key='houseboat', name='houseboat (steel hull)', n=3,
         source='builders\' particulars of inland steel-hulled houseboats (10-20 m x 4-5 m, draught 0.5-0.8 m)',
         L=(10, 20), B=(3.6, 5.0), T=(0.45, 0.80), Cb=(0.72, 0.88), Cw=(0.85, 0.95), KGM=(1.2, 1.8),
         light=(0.85, 0.92),
         shape=dict(ya=(0.85, 0.95), yf=(0.30, 0.50), xa=(0.03, 0.08), xf=(0.80, 0.90), ka=(1, 1.3), kf=(1, 1.3),
                    qf=2)),
    dict(key='dutch_barge', name='Dutch barge (luxemotor, tjalk)', n=3,
         source='published particulars of Dutch luxemotors and tjalks (18-30 m x 4-5.1 m x 1.0-1.3 m)',
         L=(15, 30), LB=(4.0, 6.0), BT=(3.5, 4.5), Cb=(0.70, 0.80), Cw=(0.84, 0.90), KGT=(1.05, 1.4),
         light=(0.60, 0.80),
         shape=dict(ya=(0.20, 0.40), yf=(0.15, 0.30), xa=(0.12, 0.20), xf=(0.82, 0.90), ka=(1, 1.3), kf=(1, 1.3),
                    qf=2)),
    dict(key='junk', name='Chinese junk', n=2,
         source='Worcester, Sail and Sweep in China (1966); Needham, Science and Civilisation in China, '
                'vol. 4 part 3 (1971)',
         L=(18, 40), LB=(3.2, 4.0), BT=(2.6, 3.6), Cb=(0.55, 0.65), Cw=(0.78, 0.86), GM=(0.8, 1.5),
         light=(0.50, 0.70),
         shape=dict(ya=(0.25, 0.40), yf=(0.20, 0.35), xa=(0.25, 0.35), xf=(0.65, 0.75), ka=(1, 1.3), kf=(1, 1.3))),
    dict(key='dhow', name='dhow (boom)', n=2,
         source='Hawkins, The Dhow (1977); Villiers, Sons of Sinbad (1940)',
         L=(14, 30), LB=(3.2, 4.0), BT=(2.2, 3.0), Cb=(0.42, 0.52), Cw=(0.70, 0.78), GM=(0.6, 1.2),
         light=(0.45, 0.60),
         shape=dict(ya=(0, 0), yf=(0, 0), xa=(0.38, 0.45), xf=(0.50, 0.58), ka=(1, 1.3), kf=(0.9, 1.2))),
    dict(key='punt', name='punt', n=3, small=True,
         source='proportions of the Thames and Cambridge pleasure punt (about 24 ft long, 3 ft wide)',
         L=(6.5, 7.2), B=(0.80, 0.92), T=(0.05, 0.09), Cb=(0.82, 0.92), Cw=(0.88, 0.95), KGM=(0.25, 0.45),
         light=(0.30, 0.40),
         shape=dict(ya=(0.65, 0.80), yf=(0.65, 0.80), xa=(0.15, 0.30), xf=(0.70, 0.85), ka=(1, 1.3), kf=(1, 1.3))),
    dict(key='gondola', name='Venetian gondola', n=3, small=True,
         source='published particulars of the Venetian gondola (10.8 m long, 1.4 m wide, hull about 600 kg)',
         L=(8.0, 9.0), B=(1.20, 1.35), T=(0.18, 0.28), Cb=(0.34, 0.42), Cw=(0.68, 0.76), GM=(0.25, 0.45),
         light=(0.60, 0.75),
         shape=dict(sym=True, yf=(0, 0), xf=(0.50, 0.55), kf=(1.0, 1.3))),
    dict(key='sea_kayak', name='sea kayak', n=3, small=True,
         source='Winters, The Shape of the Canoe (2005); makers\' particulars of sea kayaks '
                '(5.0-5.5 m x 0.53-0.60 m)',
         L=(4.4, 5.3), B=(0.48, 0.56), T=(0.11, 0.16), Cb=(0.40, 0.50), Cw=(0.68, 0.76), GM=(0.03, 0.10),
         light=(0.20, 0.30),
         shape=dict(ya=(0, 0), yf=(0, 0), xa=(0.42, 0.48), xf=(0.50, 0.56), ka=(1, 1.3), kf=(0.9, 1.2))),
    dict(key='canoe', name='open canoe', n=2, small=True,
         source='Winters, The Shape of the Canoe (2005)',
         L=(4.5, 5.3), B=(0.78, 0.90), T=(0.10, 0.16), Cb=(0.40, 0.48), Cw=(0.68, 0.75), GM=(0.12, 0.30),
         light=(0.15, 0.30),
         shape=dict(sym=True, yf=(0, 0), xf=(0.50, 0.55), kf=(1.0, 1.3))),
    dict(key='surfboat', name='surf lifesaving boat', n=2, small=True,
         source='proportions of the Australian surf boat (about 7.5 m by 1.6 m, a crew of five)',
         L=(6.2, 6.9), B=(1.25, 1.45), T=(0.18, 0.25), Cb=(0.33, 0.42), Cw=(0.66, 0.74), KGM=(0.45, 0.65),
         light=(0.25, 0.35),
         shape=dict(sym=True, yf=(0, 0), xf=(0.50, 0.55), kf=(1.0, 1.3))),
    dict(key='rib', name='RIB, rigid hull', n=3, small=True,
         source='Savitsky, Hydrodynamic Design of Planing Hulls, Marine Technology 1 (1964); '
                'ISO 6185-3; Blount (2014)',
         L=(5, 10), LB=(2.8, 3.4), BT=(3.8, 4.8), Cb=(0.32, 0.42), Cw=(0.68, 0.76), GMB=(0.28, 0.42),
         light=(0.60, 0.75),
         shape=dict(ya=(0.85, 0.95), yf=(0, 0), xa=(0.05, 0.15), xf=(0.35, 0.45), ka=(0.6, 1.0), kf=(1.0, 1.4))),
    dict(key='multicat', name='multicat workboat', n=3,
         source='particulars of the Damen Multi Cat series (the number gives length and beam in metres: '
                '1908, 2510, 2712, 3213)',
         L=(14, 32), LB=(2.2, 2.7), BT=(4.0, 5.5), Cb=(0.68, 0.80), Cw=(0.85, 0.93), KGT=(1.2, 1.6),
         light=(0.75, 0.85),
         shape=dict(ya=(0.85, 0.95), yf=(0.45, 0.65), xa=(0.05, 0.12), xf=(0.65, 0.80), ka=(1, 1.3), kf=(1, 1.3),
                    qf=2)),
    dict(key='landing', name='landing craft', n=3,
         source='published particulars of the LCM-8 (22.5 m x 6.4 m) and LCU-1610 (41 m x 8.8 m x 2.1 m)',
         L=(20, 42), LB=(3.8, 4.6), BT=(4.0, 6.0), Cb=(0.75, 0.88), Cw=(0.88, 0.95), KGT=(1.2, 1.8),
         light=(0.45, 0.60),
         shape=dict(ya=(0.80, 0.92), yf=(0.70, 0.85), xa=(0.10, 0.20), xf=(0.80, 0.90), ka=(1, 1.3), kf=(1, 1.3))),
    dict(key='skimmer', name='oil-spill skimmer vessel', n=3,
         source='builders\' particulars of 10-20 m harbour oil-recovery vessels (sweep opening in a blunt bow)',
         L=(10, 20), LB=(3.0, 3.8), BT=(3.5, 4.5), Cb=(0.70, 0.80), Cw=(0.85, 0.92), GM=(0.8, 1.8),
         light=(0.75, 0.85),
         shape=dict(ya=(0.85, 0.95), yf=(0.45, 0.65), xa=(0.05, 0.12), xf=(0.62, 0.78), ka=(1, 1.3), kf=(1, 1.3),
                    qf=2)),
    dict(key='crane_barge', name='crane barge', n=2,
         source='Watson (1998); US deck barge sizes (e.g. 300 ft x 90 ft); DNV rules for barges',
         L=(40, 100), LB=(2.8, 4.0), BT=(4.0, 8.0), Cb=(0.92, 0.97), Cw=(0.97, 0.995), KGT=(1.5, 3.0),
         light=(0.50, 0.70),
         shape=dict(ya=(0.90, 1.0), yf=(0.90, 1.0), xa=(0.02, 0.05), xf=(0.95, 0.98), ka=(1, 1.3), kf=(1, 1.3))),
    dict(key='jackup', name='jack-up barge afloat', n=2,
         source='published particulars of self-elevating work barges afloat '
                '(hull 40-60 m x 30-40 m, 4-5 m deep, transit draught 2.5-3.5 m)',
         L=(35, 65), LB=(1.3, 1.8), BT=(7.0, 12.0), Cb=(0.93, 0.98), Cw=(0.95, 0.99), KGT=(2.5, 5.0),
         light=(0.80, 0.90),
         shape=dict(ya=(0.80, 0.95), yf=(0.80, 0.95), xa=(0.03, 0.10), xf=(0.90, 0.97), ka=(1, 1), kf=(1, 1))),
    dict(key='sheerleg', name='floating crane (sheerleg)', n=2,
         source='builders\' particulars of sheerleg floating cranes (pontoons 60-120 m x 25-45 m)',
         L=(60, 120), LB=(2.5, 3.2), BT=(5.0, 8.0), Cb=(0.92, 0.97), Cw=(0.97, 0.99), KGT=(1.5, 3.0),
         light=(0.85, 0.92),
         shape=dict(ya=(0.85, 1.0), yf=(0.85, 1.0), xa=(0.02, 0.06), xf=(0.94, 0.98), ka=(1, 1.3), kf=(1, 1.3))),
    dict(key='car_float', name='railroad car float', n=2,
         source='particulars of New York harbour railroad car floats (about 110 m x 12 m, three tracks)',
         L=(85, 112), B=(11.5, 13.5), T=(2.0, 3.2), Cb=(0.92, 0.97), Cw=(0.97, 0.99), GM=(1.5, 4.5),
         light=(0.35, 0.50),
         shape=dict(ya=(0.85, 1.0), yf=(0.85, 1.0), xa=(0.02, 0.05), xf=(0.95, 0.98), ka=(1, 1.3), kf=(1, 1.3))),
    dict(key='paddle', name='paddle steamer (hull alone)', n=3,
         source='published particulars of PS Waverley (73 m, hull beam about 9 m, draught about 2 m) '
                'and of the Swiss lake paddle steamers',
         L=(45, 75), LB=(7.0, 9.0), BT=(3.5, 5.0), Cb=(0.50, 0.60), Cw=(0.72, 0.80), GM=(0.8, 1.6),
         light=(0.80, 0.90),
         shape=dict(ya=(0.10, 0.30), yf=(0, 0), xa=(0.25, 0.35), xf=(0.55, 0.65), ka=(1, 1.3), kf=(1, 1.3),
                    qa=2)),
    dict(key='ice_tug', name='icebreaking tug', n=2,
         source='Riska, Ship-ice interaction in ship design (EOLSS); Finnish-Swedish Ice Class Rules; '
                'particulars of Baltic harbour icebreaking tugs',
         L=(25, 45), LB=(2.8, 3.5), BT=(2.2, 2.8), Cb=(0.50, 0.60), Cw=(0.76, 0.84), GM=(0.8, 1.6),
         light=(0.80, 0.88),
         shape=dict(ya=(0.40, 0.60), yf=(0.05, 0.15), xa=(0.25, 0.35), xf=(0.55, 0.65), ka=(1, 1.3), kf=(1, 1.3),
                    qa=2, qf=2)),
    dict(key='cat_demihull', name='research catamaran, one demihull', n=3,
         source='Insel & Molland, An investigation into the resistance components of high speed '
                'displacement catamarans, Trans. RINA (1992); Molland, Wellicome & Couser, the NPL '
                'catamaran series (1994: L/b 6.3-15.1, b/T 1.5-2.5); the ship\'s KG from builders\' '
                'particulars of 20-45 m research catamarans',
         L=(20, 45), LB=(8.0, 12.0), BT=(1.5, 2.2), Cb=(0.40, 0.52), Cw=(0.70, 0.80), KGT=(2.0, 2.8),
         light=(0.75, 0.85),
         shape=dict(ya=(0.50, 0.75), yf=(0, 0), xa=(0.10, 0.20), xf=(0.50, 0.60), ka=(0.8, 1.1), kf=(1.0, 1.3))),
    dict(key='sail_training', name='sail training ship', n=3,
         source='published particulars of USCGC Eagle (waterline about 70 m, 12 m beam, 5.2 m draught, '
                'about 1,800 t), STS Lord Nelson and TS Royalist',
         L=(30, 72), LB=(5.0, 6.2), BT=(2.0, 2.6), Cb=(0.38, 0.50), Cw=(0.70, 0.78), GM=(0.8, 1.6),
         light=(0.85, 0.92),
         shape=dict(ya=(0.05, 0.20), yf=(0, 0), xa=(0.30, 0.40), xf=(0.50, 0.60), ka=(1, 1.3), kf=(1, 1.3))),
    dict(key='thames_barge', name='Thames sailing barge', n=3,
         source='Carr, Sailing Barges (1931); published particulars of SB Cambria and SB Centaur '
                '(about 27-28 m x 6.5 m)',
         L=(22, 27), LB=(3.8, 4.4), BT=(3.2, 4.0), Cb=(0.72, 0.82), Cw=(0.84, 0.90), GM=(0.6, 1.3),
         light=(0.30, 0.40),
         shape=dict(ya=(0.60, 0.80), yf=(0.05, 0.20), xa=(0.12, 0.20), xf=(0.75, 0.85), ka=(1, 1.3), kf=(1, 1.3),
                    qf=2)),
    dict(key='keel_yacht', name='keel yacht, canoe-body draught', n=4, small=True, keel=(3.0, 4.5),
         source='Larsson & Eliasson, Principles of Yacht Design (3rd ed., 2007); the Delft Systematic '
                'Yacht Hull Series (Gerritsma, Keuning & Onnink; Keuning & Sonnenberg, 1998)',
         L=(7, 14), LB=(2.9, 3.8), BT=(4.5, 7.0), Cb=(0.36, 0.44), Cw=(0.68, 0.74), VCGL=(-0.02, 0.015),
         light=(0.85, 0.92),
         shape=dict(ya=(0.20, 0.50), yf=(0, 0), xa=(0.20, 0.35), xf=(0.45, 0.55), ka=(1, 1.3), kf=(1, 1.3))),
    dict(key='dinghy', name='sailing dinghy', n=2, small=True,
         source='class rules of the Enterprise (4.04 m x 1.60 m), GP14 (4.27 m x 1.54 m) and Laser '
                '(4.23 m x 1.37 m)',
         L=(3.6, 4.3), B=(1.05, 1.40), T=(0.10, 0.16), Cb=(0.36, 0.46), Cw=(0.68, 0.76), KGM=(0.45, 0.75),
         light=(0.30, 0.45),
         shape=dict(ya=(0.50, 0.75), yf=(0, 0), xa=(0.15, 0.30), xf=(0.45, 0.55), ka=(0.8, 1.1), kf=(1.0, 1.3))),
    dict(key='submarine', name='submarine, surfaced', n=2, sub=True,
         source='Burcher & Rydill, Concepts in Submarine Design (1994); published particulars of the '
                'Type 209, Upholder and Collins classes (hull diameter 6.2-7.8 m)',
         L=(50, 76), D=(6.0, 7.8), TD=(0.80, 0.86), Cb=(0.72, 0.80), Cw=(0.70, 0.78), GM=(0.25, 0.60),
         light=(0.90, 0.95),
         shape=dict(ya=(0, 0), yf=(0, 0), xa=(0.30, 0.40), xf=(0.80, 0.88), ka=(1, 1.3), kf=(1, 1.3), qf=2)),
    dict(key='swath', name='SWATH, one strut', n=3, TL=(0.10, 0.13),
         source='published particulars of USNS Victorious (T-AGOS 19: 71.5 m x 28.5 m x 7.6 m, about '
                '3,400 t) and of the 25 m SWATH pilot tenders of the Elbe',
         L=(20, 65), LB=(15, 25), Cb=(1.2, 1.7), Cw=(0.78, 0.88), KGT=(1.1, 1.35),
         light=(0.75, 0.85),
         shape=dict(ya=(0.05, 0.20), yf=(0, 0), xa=(0.10, 0.20), xf=(0.70, 0.85), ka=(1, 1.3), kf=(1, 1.3))),
    dict(key='semisub_pontoon', name='semi-submersible pontoon floated alone', n=2,
         source='Chakrabarti (ed.), Handbook of Offshore Engineering (2005), ch. on semi-submersibles '
                '(pontoons 70-120 m x 12-20 m x 7-11 m)',
         L=(60, 115), LB=(5.5, 8.0), T=(2.0, 4.5), D=(7, 11), Cb=(0.88, 0.95), KGD=(0.44, 0.50),
         light=(0.90, 0.95),
         shape=dict(round_ends=True)),
]

# A keel yacht is entered twice: once as above, once with the draught to the
# bottom of its keel (and KG from there, G staying where it is).
KEEL_TYPE = 'keel yacht, draught to bottom of keel'


def f32(x):
    return struct.unpack('f', struct.pack('f', x))[0]


def hydrostatics(T, disp, kg, h, ys, ms):
    """KB, BM and GM as tervox works them out (Simpson's first rule, Morrish)."""
    T, disp, kg, h = f32(T), f32(disp), f32(kg), f32(h)
    s1 = s3 = 0.0
    for y, m in zip(ys, ms):
        y, m = f32(y), f32(m)
        s1 += m * y
        s3 += m * (y * y * y)
    a = s1 * (h * 2.0) / 3.0
    kb = f32((2.5 - disp / (a * f32(1.025) * T)) * (T / 3.0))
    bm = f32(s3 * (h * 2.0) / 9.0 * f32(1.025) / disp)
    return a, kb, bm, f32(kb + bm - kg)


def simpson_cw(ys):
    s = sum(m * y for m, y in zip(MULT_HALF, ys))
    return s / 30.0 / 2.0 / max(ys)   # A = 2 (h/3) sum, L B = 20 h * 2 ymax


# ---------------------------------------------------------------------------
# Waterlines
# ---------------------------------------------------------------------------

def end_curve(t, p, q):
    """Rise from an end (t = 0) to the parallel body (t = 1): 0 to 1."""
    t = min(max(t, 0.0), 1.0)
    return (1.0 - (1.0 - t) ** p) ** (1.0 / q)


def waterline(sh, s, x):
    """Half-breadth as a fraction of B/2 at x (0 aft, 1 fore) for fullness s."""
    if x < sh['xa']:
        y = sh['ya'] + (1 - sh['ya']) * end_curve(x / sh['xa'], s * sh['ka'], sh['qa'])
    elif x > sh['xf']:
        y = sh['yf'] + (1 - sh['yf']) * end_curve((1 - x) / (1 - sh['xf']), s * sh['kf'], sh['qf'])
    else:
        y = 1.0
    if sh['bulb'] > 0:
        # the top of a bulb cut by the waterline: a narrow width at the stem
        y = max(y, sh['bulb'] * math.exp(-((1 - x) / 0.035) ** 2))
    return min(y, 1.0)


def fit_waterline(sh, cw):
    """Fractions at the 23 stations whose Simpson Cw is cw (or the nearest reachable)."""
    def at(s):
        return [waterline(sh, s, x) for x in STATION_X]
    lo, hi = 0.15, 60.0
    if simpson_cw(at(lo)) >= cw:
        return at(lo)
    if simpson_cw(at(hi)) <= cw:
        return at(hi)
    for _ in range(80):
        mid = math.sqrt(lo * hi)
        if simpson_cw(at(mid)) < cw:
            lo = mid
        else:
            hi = mid
    return at(math.sqrt(lo * hi))


def round_ends(B, L):
    """A pontoon with semicircular ends of radius B/2."""
    r = 0.5 * B / L
    out = []
    for x in STATION_X:
        d = min(x, 1 - x)
        out.append(1.0 if d >= r else math.sqrt(max(0.0, 1 - ((r - d) / r) ** 2)))
    return out


# ---------------------------------------------------------------------------
# Numbers as a person writes them
# ---------------------------------------------------------------------------

def fnum(v, nd):
    s = f'{v:.{nd}f}'
    if s.startswith('-0.') and float(s) == 0:
        s = s[1:]
    return s


def fsig(v, min_dec=1, sig=5):
    """v with at least min_dec decimals and about sig significant digits."""
    if v == 0:
        return '0.0'
    digits = int(math.floor(math.log10(abs(v)))) + 1
    return fnum(v, max(min_dec, sig - digits))


def shift_point(s, k):
    """The text s with its decimal point moved k places (to the right for k > 0)."""
    neg = s.startswith('-')
    s = s.lstrip('-')
    pos = s.index('.')
    digits = s.replace('.', '')
    newpos = pos + k
    if newpos <= 0:
        digits = '0' * (1 - newpos) + digits
        newpos = 1
    if newpos > len(digits):
        digits += '0' * (newpos - len(digits))
    t = digits[:newpos].lstrip('0') + '.' + digits[newpos:]
    if t.startswith('.'):
        t = '0' + t
    if t.endswith('.'):
        t += '0'
    return ('-' if neg else '') + t


def val(s):
    return float(s)


# ---------------------------------------------------------------------------
# Data files
# ---------------------------------------------------------------------------

CAPTIONS_EN = ['Mean draught T (m)', 'Displacement (t)', 'KG (m), centre of gravity above keel',
               'Ordinate spacing h (m) = L/20']
CAPTIONS_SHORT = ['T', 'DISPL', 'KG', 'H']
CAPTIONS_JA = ['平均吃水（ｍ）', '排水量（ｔ）', 'キール上重心高さ（ｍ）', 'オーヂネート間長さ（ｍ）']


def caption_lines(style, title, bow_first):
    """The 52 ignored records, in file order (text, not yet encoded)."""
    ends = 'station 1 at the bow' if bow_first else 'station 1 at the stern'
    if style == 'en':
        part = [CAPTIONS_EN[0] + ' -- ' + title] + CAPTIONS_EN[1:]
        head = '--- Half-breadths (m) at the waterline, ' + ends + ' ---'
        hb = ['Half-breadth, station ' + n for n in STATION_NAMES]
        mhead = '--- Simpson multipliers ---'
        mc = ['Multiplier, station ' + n for n in STATION_NAMES]
    elif style == 'short':
        part = [CAPTIONS_SHORT[0] + '  ' + title] + CAPTIONS_SHORT[1:]
        head = 'HALF-BREADTHS'
        hb = ['Y' + n.replace(' 1/2', '.5') for n in STATION_NAMES]
        mhead = 'SIMPSON'
        mc = ['SM' + n.replace(' 1/2', '.5') for n in STATION_NAMES]
    else:
        part = ['＊＊＊　' + title + '　＊＊＊　' + CAPTIONS_JA[0]] + CAPTIONS_JA[1:]
        head = '水線半幅（ｍ）　ＳＴ．１，１　１／２，２　…　２０，２０　１／２，２１'
        hb = ['ＳＴ．' + n for n in STATION_NAMES]
        mhead = 'シンプソン乗数'
        mc = ['ＳＴ．' + n for n in STATION_NAMES]
    return part, head, hb, mhead, mc


class DataFile:
    """A data file as lines of text; values kept as their texts (columns 1-12)
    with an optional comment after them."""

    def __init__(self, style, title, bow_first, crlf, particulars, hbs, mults, comments):
        part, head, hbc, mhead, mc = caption_lines(style, title, bow_first)
        self.style = style
        self.crlf = crlf
        self.lines = []
        self.fields = {}
        self.comments = {}
        for cap, v, c in zip(part, particulars, comments[:4]):
            self.lines.append(cap)
            self._value(v, c)
        self.lines.append(head)
        for cap, v, c in zip(hbc, hbs, comments[4:27]):
            self.lines.append(cap)
            self._value(v, c)
        self.lines.append(mhead)
        for cap, v in zip(mc, mults):
            self.lines.append(cap)
            self._value(v, '')
        assert len(self.lines) == 102

    def _value(self, text, comment):
        n = len(self.lines) + 1
        self.fields[n] = text
        self.comments[n] = comment
        self.lines.append(self.render(n, text))

    def render(self, n, text, width=12):
        assert len(text) <= 12, text
        c = self.comments[n]
        line = text.rjust(width)
        if c:
            line += '  ' + c
        return line

    def copy(self):
        d = DataFile.__new__(DataFile)
        d.style, d.crlf = self.style, self.crlf
        d.lines = list(self.lines)
        d.fields = dict(self.fields)
        d.comments = dict(self.comments)
        return d

    def set(self, n, text):
        self.fields[n] = text
        self.lines[n - 1] = self.render(n, text)

    def set_raw(self, n, line):
        self.lines[n - 1] = line

    def value(self, n):
        return float(self.fields[n])

    def data(self):
        enc = 'cp932' if self.style == 'ja' else 'ascii'
        end = '\r\n' if self.crlf else '\n'
        return ''.join(l + end for l in self.lines).encode(enc)


# ---------------------------------------------------------------------------
# Correct hulls
# ---------------------------------------------------------------------------

def u(rng, r):
    return rng.uniform(r[0], r[1]) if r[0] != r[1] else r[0]


def rnd(v, step):
    return round(round(v / step) * step, 6)


def make_hull(rng, ty):
    small = ty.get('small', False)
    L = u(rng, ty['L'])
    L = rnd(L, ty.get('Lstep', 0.02 if L < 20 else 0.1))
    if ty.get('sub'):
        D = rnd(u(rng, ty['D']), 0.1)
        T = rnd(D * u(rng, ty['TD']), 0.01)
        r = D / 2
        B = rnd(2 * math.sqrt(r * r - (T - r) ** 2), 0.01)
    else:
        B = u(rng, ty['B']) if 'B' in ty else L / u(rng, ty['LB'])
        B = rnd(B, 0.005 if B < 2 else 0.01 if B < 30 else 0.1)
        if 'T' in ty:
            T = u(rng, ty['T'])
        elif 'TL' in ty:
            T = L * u(rng, ty['TL'])
        else:
            T = B / u(rng, ty['BT'])
        T = rnd(T, 0.001 if T < 0.5 else 0.01)
    sh_r = ty['shape']
    if sh_r.get('round_ends'):
        frac = round_ends(B, L)
        cw_target = None
    else:
        sh = {}
        if sh_r.get('sym'):
            sh['yf'] = sh['ya'] = u(rng, sh_r['yf'])
            sh['xf'] = u(rng, sh_r['xf'])
            sh['xa'] = 1 - sh['xf']
            sh['kf'] = sh['ka'] = u(rng, sh_r['kf'])
            sh['qa'] = sh['qf'] = sh_r.get('qf', 1)
        else:
            for k in ('ya', 'yf', 'xa', 'xf', 'ka', 'kf'):
                sh[k] = u(rng, sh_r[k])
            sh['qa'] = sh_r.get('qa', 1)
            sh['qf'] = sh_r.get('qf', 1)
        sh['bulb'] = 0.0
        if 'bulb' in sh_r and rng.random() < sh_r.get('bulb_p', 1.0):
            sh['bulb'] = u(rng, sh_r['bulb'])
        cw_target = u(rng, ty['Cw'])
        frac = fit_waterline(sh, cw_target)
    half = B / 2
    nd_y = 3
    ys = [rnd(f * half, 10 ** -nd_y) for f in frac]
    cw = simpson_cw(ys)
    cb = u(rng, ty['Cb'])
    if cb < 1.0:
        cb = min(cb, 0.98 * cw)
    h = L / 20
    disp = RHO * cb * L * B * T
    disp = rnd(disp, 0.001 if disp < 10 else 0.1)
    use_half = rng.random() < 0.75
    mults = MULT_HALF if use_half else MULT_WHOLE
    if not use_half:
        ys = [0.0 if m == 0 else y for y, m in zip(ys, mults)]
    nd_t = 3 if T < 0.5 else 2
    nd_kg = 3 if small else 2
    # KG from the type's GM (or the whole ship's KG for one hull of a multihull).
    _, kb, bm, _ = hydrostatics(T, disp, 0.0, h, ys, mults)
    gm_meant = None
    if 'GM' in ty or 'GMB' in ty:
        gm_meant = B * u(rng, ty['GMB']) if 'GMB' in ty else u(rng, ty['GM'])
        kg = kb + bm - gm_meant
    elif 'KGT' in ty:
        kg = T * u(rng, ty['KGT'])
    elif 'KGM' in ty:
        kg = u(rng, ty['KGM'])
    elif 'KGD' in ty:
        kg = u(rng, ty['D']) * u(rng, ty['KGD'])
    else:
        kg = T + L * u(rng, ty['VCGL'])
    kg = rnd(kg, 10 ** -nd_kg)
    bow_first = rng.random() < 0.4
    hull = dict(L=L, B=B, T=T, h=h, Cb=cb, Cw=cw, disp=disp, kg=kg, ys=ys, mults=mults,
                use_half=use_half, bow_first=bow_first, nd_t=nd_t, nd_kg=nd_kg, gm_meant=gm_meant,
                kb=kb, bm=bm)
    return hull


def hull_file(rng, ty, hull, type_name, T=None, kg=None, style=None):
    T = hull['T'] if T is None else T
    kg = hull['kg'] if kg is None else kg
    nd_t = 3 if T < 0.5 else 2
    ys = list(hull['ys'])
    mults = list(hull['mults'])
    if hull['bow_first']:
        ys.reverse()
        mults.reverse()
    h = hull['h']
    nd_h = 3 if abs(round(h, 3) - h) < 1e-9 else 4
    particulars = [fnum(T, nd_t), fnum(hull['disp'], 3 if hull['disp'] < 10 else 1),
                   fnum(kg, hull['nd_kg']), fnum(h, nd_h)]
    hbs = [fnum(y, 3) for y in ys]
    mtexts = [fnum(m, 1) for m in mults]
    if style is None:
        style = rng.choice(['en', 'en', 'en', 'short', 'ja'])
    comments = [''] * 27
    if style == 'en' and rng.random() < 0.6:
        comments[0] = 'draught'
        comments[1] = f'Cb {hull["Cb"]:.3f}'
        comments[3] = f'L = {20 * h:g} m / 20'
        names = ['stern', 'bow']
        comments[4] = names[hull['bow_first']]
        comments[26] = names[not hull['bow_first']]
        comments[15] = 'midship'
    title = f'{type_name}, L = {20 * h:g} m'
    if style == 'ja':
        title = f'{20 * h:g}ｍ'
    crlf = style == 'ja' or rng.random() < 0.3
    return DataFile(style, title, hull['bow_first'], crlf, particulars, hbs, mtexts, comments)


# ---------------------------------------------------------------------------
# Slips
# ---------------------------------------------------------------------------

def hb_positions(d):
    """Positions of the half-breadths that count (non-zero, multiplier non-zero)."""
    return [p for p in range(23) if d.value(mult_line(p)) != 0 and d.value(hb_line(p)) != 0]


def all_hb(d, f):
    """Every counted half-breadth changed by f: (lines, intended)."""
    lines, meant = [], []
    for p in hb_positions(d):
        n = hb_line(p)
        meant.append(d.value(n))
        lines.append(n)
        d.set(n, f(d.value(n)))
    return lines, meant


class Slips:
    """Each slip: given a copy of a correct file (and the hull it came from),
    changes it and returns (lines, intended, what) or None when the slip does
    not fit this file."""

    def __init__(self, rng):
        self.rng = rng

    def point_off(self, d, hull, n, what):
        k = self.rng.choice([-1, 1, -1, 1, -2, 2])
        old = d.fields[n]
        if val(old) == 0:
            return None
        new = shift_point(old, k)
        if len(new) > 12:
            new = shift_point(old, -k)
        d.set(n, new)
        return n, val(old), f'{what}: point moved {k:+d} ({old} -> {new})'

    def point_T(self, d, hull):
        return self.point_off(d, hull, LINE_T, 'draught')

    def point_disp(self, d, hull):
        return self.point_off(d, hull, LINE_DISP, 'displacement')

    def point_KG(self, d, hull):
        return self.point_off(d, hull, LINE_KG, 'KG')

    def point_h(self, d, hull):
        return self.point_off(d, hull, LINE_H, 'spacing')

    def point_hb(self, d, hull):
        ps = hb_positions(d)
        # the ends as often as the middle
        ends = [p for p in ps if p in (0, 1, 21, 22)]
        p = self.rng.choice(ends if ends and self.rng.random() < 0.4 else ps)
        return self.point_off(d, hull, hb_line(p), f'half-breadth at station {STATION_NAMES[p]}')

    def full_one(self, d, hull):
        p = self.rng.choice(hb_positions(d))
        n = hb_line(p)
        old = d.fields[n]
        d.set(n, fnum(2 * val(old), 3))
        return n, val(old), f'full breadth at station {STATION_NAMES[p]}'

    def full_all(self, d, hull):
        lines, meant = all_hb(d, lambda v: fnum(2 * v, 3))
        return lines, meant, 'full breadths throughout'

    def hb_mm(self, d, hull):
        lines, meant = all_hb(d, lambda v: fnum(v * 1000, 0) + '.')
        return lines, meant, 'half-breadths in mm'

    def hb_cm(self, d, hull):
        lines, meant = all_hb(d, lambda v: fnum(v * 100, 1))
        return lines, meant, 'half-breadths in cm'

    def hb_ft(self, d, hull):
        lines, meant = all_hb(d, lambda v: fnum(v / FOOT, 3 if v < 30 else 2))
        return lines, meant, 'half-breadths in feet'

    def unit_particular(self, d, n, f, what, nd=None):
        old = d.fields[n]
        v = f(val(old))
        if nd is None:
            text = fsig(v, 1, 5)
        elif nd == 0:
            text = fnum(v, 0) + '.0'
        else:
            text = fnum(v, nd)
        d.set(n, text)
        return n, val(old), what

    def T_ft(self, d, hull):
        return self.unit_particular(d, LINE_T, lambda v: v / FOOT, 'draught in feet', 3 if hull['T'] < 3 else 2)

    def KG_ft(self, d, hull):
        return self.unit_particular(d, LINE_KG, lambda v: v / FOOT, 'KG in feet', 3 if hull['kg'] < 3 else 2)

    def h_ft(self, d, hull):
        return self.unit_particular(d, LINE_H, lambda v: v / FOOT, 'spacing in feet', 3)

    def disp_kN(self, d, hull):
        return self.unit_particular(d, LINE_DISP, lambda v: v * G, 'displacement in kN')

    def disp_kg(self, d, hull):
        return self.unit_particular(d, LINE_DISP, lambda v: v * 1000, 'displacement in kg', 0 if hull['disp'] > 1 else 1)

    def disp_other(self, d, hull):
        ty = hull['type']
        if ty['light'][1] > 0.8:
            return None
        f = u(self.rng, ty['light'])
        old = d.fields[LINE_DISP]
        new = fnum(val(old) * f, 3 if val(old) * f < 10 else 1)
        d.set(LINE_DISP, new)
        return LINE_DISP, val(old), f'displacement of the lightship or ballast condition ({f:.2f} of the loaded)'

    def length_as_h(self, d, hull):
        old = d.fields[LINE_H]
        d.set(LINE_H, fnum(val(old) * 20, 2 if val(old) * 20 < 100 else 1))
        return LINE_H, val(old), 'the length L typed as the spacing'

    def h_22(self, d, hull):
        old = d.fields[LINE_H]
        d.set(LINE_H, fnum(val(old) * 20 / 22, 3))
        return LINE_H, val(old), 'spacing L/22 (23 stations spaced evenly)'

    def swap_T_KG(self, d, hull):
        t, k = d.fields[LINE_T], d.fields[LINE_KG]
        if abs(val(t) - val(k)) < 0.15 * max(val(t), val(k)):
            return None
        d.set(LINE_T, k)
        d.set(LINE_KG, t)
        return [LINE_T, LINE_KG], [val(t), val(k)], 'draught and KG swapped'

    def KG_from_wl(self, d, hull):
        t, k = val(d.fields[LINE_T]), d.fields[LINE_KG]
        if val(k) - t < 0.1 * val(k):
            return None
        d.set(LINE_KG, fnum(val(k) - t, hull['nd_kg']))
        return LINE_KG, val(k), 'KG measured from the waterline'

    def swap_neighbours(self, d, hull):
        ps = hb_positions(d)
        cands = [p for p in ps if p + 1 in ps and
                 abs(d.value(hb_line(p)) - d.value(hb_line(p + 1))) > 0.05 * max(d.value(hb_line(p)), d.value(hb_line(p + 1)))]
        if not cands:
            return None
        p = self.rng.choice(cands)
        a, b = d.fields[hb_line(p)], d.fields[hb_line(p + 1)]
        d.set(hb_line(p), b)
        d.set(hb_line(p + 1), a)
        return [hb_line(p), hb_line(p + 1)], [val(a), val(b)], \
            f'stations {STATION_NAMES[p]} and {STATION_NAMES[p + 1]} swapped'

    def skip_station(self, d, hull):
        ps = [p for p in range(2, 20) if d.value(mult_line(p)) != 0]
        p = self.rng.choice(ps)
        old = [d.fields[hb_line(q)] for q in range(23)]
        new = old[:p] + old[p + 1:] + ['0.0']
        lines, meant = [], []
        for q in range(p, 23):
            if val(new[q]) != val(old[q]):
                d.set(hb_line(q), new[q])
                lines.append(hb_line(q))
                meant.append(val(old[q]))
        if not lines:
            return None
        return lines, meant, f'station {STATION_NAMES[p]} skipped (the rest one line early, the last left 0.0)'

    def repeat_value(self, d, hull):
        ps = hb_positions(d)
        cands = [p for p in ps if p + 1 in ps and
                 abs(d.value(hb_line(p)) - d.value(hb_line(p + 1))) > 0.08 * d.value(hb_line(p + 1))]
        if not cands:
            return None
        p = self.rng.choice(cands)
        n = hb_line(p + 1)
        old = d.fields[n]
        d.set(n, d.fields[hb_line(p)])
        return n, val(old), f'station {STATION_NAMES[p]}\'s value typed again for station {STATION_NAMES[p + 1]}'

    def pick_value_line(self, d, particulars_share=0.5):
        if self.rng.random() < particulars_share:
            return self.rng.choice([LINE_T, LINE_DISP, LINE_KG, LINE_H])
        return hb_line(self.rng.choice(hb_positions(d)))

    def blank(self, d, hull):
        n = self.pick_value_line(d)
        old = d.fields[n]
        d.fields[n] = ''
        c = d.comments[n]
        d.set_raw(n, (' ' * 12 + '  ' + c) if c else '')
        return n, val(old), 'value left blank'

    def sign(self, d, hull):
        n = self.pick_value_line(d)
        old = d.fields[n]
        d.set(n, '-' + old)
        return n, val(old), 'minus sign'

    def decimal_comma(self, d, hull):
        for _ in range(20):
            n = self.pick_value_line(d)
            old = d.fields[n]
            v = val(old)
            if v != 0 and abs(v - math.trunc(v)) > 0.05 * abs(v):
                d.set(n, old.replace('.', ','))
                return n, v, 'decimal comma (reads up to the comma)'
        return None

    def no_point(self, d, hull):
        # a whole-number multiplier typed as it is said: 4, not 4.0
        ps = [p for p in range(23) if d.value(mult_line(p)) in (1.0, 2.0, 4.0)]
        p = self.rng.choice(ps)
        n = mult_line(p)
        old = d.fields[n]
        d.set(n, str(int(val(old))))
        return n, val(old), f'multiplier of station {STATION_NAMES[p]} without its point'

    def template_blanks(self, d, hull):
        # the template's blanks left before the number: it runs past column 12
        cands = [n for n in (LINE_DISP, LINE_KG, LINE_T, LINE_H) if len(d.fields[n]) >= 5
                 and abs(read_cols(' ' * 9 + d.fields[n]) - val(d.fields[n])) > 0.2 * val(d.fields[n])]
        if not cands:
            return None
        n = self.rng.choice(cands)
        old = d.fields[n]
        c = d.comments[n]
        d.fields[n] = (' ' * 9 + old)[:12]
        d.set_raw(n, ' ' * 9 + old + (('  ' + c) if c else ''))
        return n, val(old), 'number typed after the template\'s nine blanks (runs past column 12)'

    def multiplier_wrong(self, d, hull):
        half = hull['use_half']
        order = list(range(23))
        if half:
            # an end's 1/2 typed as 1 (the habit of the rule without half stations)
            p = self.rng.choice([0, 22])
            n = mult_line(p)
            old = d.fields[n]
            d.set(n, '1.0')
        else:
            p = self.rng.choice([q for q in order[3:20] if d.value(mult_line(q)) == 4.0])
            n = mult_line(p)
            old = d.fields[n]
            d.set(n, '2.0')
        return n, val(old), f'multiplier of station {STATION_NAMES[p]} wrong'

    # controls: slips the figures cannot show
    def c_long_tons(self, d, hull):
        return self.unit_particular(d, LINE_DISP, lambda v: v / LONG_TON, 'displacement in long tons',
                                    3 if hull['disp'] < 10 else 1)

    def c_fresh(self, d, hull):
        return self.unit_particular(d, LINE_DISP, lambda v: v / RHO, 'displacement for fresh water (volume x 1.000)',
                                    3 if hull['disp'] < 10 else 1)

    def c_kg_slight(self, d, hull):
        old = d.fields[LINE_KG]
        f = 1 + self.rng.choice([-1, 1]) * self.rng.uniform(0.03, 0.07)
        d.set(LINE_KG, fnum(val(old) * f, hull['nd_kg']))
        return LINE_KG, val(old), f'KG slightly wrong (x {f:.3f})'

    def c_T_slight(self, d, hull):
        old = d.fields[LINE_T]
        f = 1 + self.rng.choice([-1, 1]) * self.rng.uniform(0.02, 0.04)
        d.set(LINE_T, fnum(val(old) * f, 3 if val(old) < 0.5 else 2))
        return LINE_T, val(old), f'draught read slightly wrong (x {f:.3f})'

    def c_transposed(self, d, hull):
        cands = [LINE_DISP, LINE_KG] + [hb_line(p) for p in hb_positions(d)]
        self.rng.shuffle(cands)
        for n in cands:
            old = d.fields[n]
            digits = [i for i, ch in enumerate(old) if ch.isdigit()]
            for i in reversed(digits[1:]):
                j = i - 1
                if j not in digits or old[i] == old[j]:
                    continue
                new = old[:j] + old[i] + old[j] + old[i + 1:]
                if abs(val(new) - val(old)) <= 0.02 * val(old) and val(new) > 0:
                    d.set(n, new)
                    return n, val(old), f'two digits transposed ({old} -> {new})'
        return None


def read_cols(text):
    t = text[:12].replace(' ', '').split(',')[0]
    if t == '':
        return 0.0
    v = float(t)
    return v if '.' in t else v / 1e6


# (kind, method, number of files, which correct files may take it)
MISTAKES = [
    ('decimal point: draught', 'point_T', 7),
    ('decimal point: displacement', 'point_disp', 7),
    ('decimal point: KG', 'point_KG', 7),
    ('decimal point: spacing', 'point_h', 6),
    ('decimal point: half-breadth', 'point_hb', 12),
    ('full breadth for one half-breadth', 'full_one', 7),
    ('full breadths throughout', 'full_all', 8),
    ('half-breadths in mm', 'hb_mm', 6),
    ('half-breadths in cm', 'hb_cm', 6),
    ('half-breadths in feet', 'hb_ft', 6),
    ('draught in feet', 'T_ft', 5),
    ('KG in feet', 'KG_ft', 5),
    ('spacing in feet', 'h_ft', 5),
    ('displacement in kN', 'disp_kN', 5),
    ('displacement in kg', 'disp_kg', 5),
    ('displacement of another condition', 'disp_other', 8),
    ('length typed as the spacing', 'length_as_h', 6),
    ('spacing L/22', 'h_22', 5),
    ('draught and KG swapped', 'swap_T_KG', 6),
    ('KG from the waterline', 'KG_from_wl', 6),
    ('neighbouring stations swapped', 'swap_neighbours', 7),
    ('station skipped', 'skip_station', 6),
    ('value typed twice', 'repeat_value', 4),
    ('value left blank', 'blank', 7),
    ('minus sign', 'sign', 6),
    ('decimal comma', 'decimal_comma', 4),
    ('multiplier without its point', 'no_point', 4),
    ('template blanks left in front', 'template_blanks', 3),
    ('multiplier wrong', 'multiplier_wrong', 3),
]

CONTROLS = [
    ('control: displacement in long tons', 'c_long_tons', 5),
    ('control: displacement for fresh water', 'c_fresh', 5),
    ('control: KG slightly wrong', 'c_kg_slight', 5),
    ('control: digits transposed, plausible', 'c_transposed', 5),
    ('control: draught slightly wrong', 'c_T_slight', 4),
]


def slug(s):
    out = ''.join(ch if ch.isalnum() else '-' for ch in s.lower())
    while '--' in out:
        out = out.replace('--', '-')
    return out.strip('-')


def main():
    rng = random.Random(SEED)
    correct = []   # (entry, DataFile, hull)
    num = 0
    for ty in TYPES:
        for _ in range(ty['n']):
            hull = make_hull(rng, ty)
            hull['type'] = ty
            num += 1
            d = hull_file(rng, ty, hull, ty['name'])
            correct.append((ty['name'], ty, hull, d, num))
            if 'keel' in ty:
                # the same yacht with the draught to the bottom of its keel
                num += 1
                tk = rnd(hull['T'] * u(rng, ty['keel']), 0.01)
                kgk = rnd(hull['kg'] - hull['T'] + tk, 10 ** -hull['nd_kg'])
                h2 = dict(hull, T=tk, kg=kgk, nd_t=2, gm_meant=None)
                d2 = hull_file(rng, ty, h2, 'keel yacht', T=tk, kg=kgk)
                correct.append((KEEL_TYPE, ty, h2, d2, num))
    files = {}
    manifest = []
    by_name = {}
    for type_name, ty, hull, d, k in correct:
        name = f'correct/c{k:03d}-{slug(ty["key"])}.dat'
        files[name] = d.data()
        by_name[name] = (d, hull, type_name)
        _, kb, bm, gm = hydrostatics(d.value(LINE_T), d.value(LINE_DISP), d.value(LINE_KG), d.value(LINE_H),
                                     [d.value(hb_line(p)) for p in range(23)],
                                     [d.value(mult_line(p)) for p in range(23)])
        manifest.append(dict(file=name, status='correct', kind='correct', type=type_name,
                             source=ty['source'],
                             L=round(20 * hull['h'], 3), B=hull['B'], T=d.value(LINE_T), Cb=round(hull['Cb'], 4),
                             Cw=round(hull['Cw'], 4), half_stations=hull['use_half'],
                             station_1='bow' if hull['bow_first'] else 'stern',
                             GM_type=None if hull['gm_meant'] is None else round(hull['gm_meant'], 3),
                             GM_as_written=round(gm, 3)))
    names = list(by_name)

    def make_slips(table, folder, prefix, status):
        slips = Slips(rng)
        count = 0
        for kind, method, n in table:
            pool = list(names)
            rng.shuffle(pool)
            made = 0
            for src in pool:
                if made == n:
                    break
                d0, hull, type_name = by_name[src]
                d = d0.copy()
                r = getattr(slips, method)(d, hull)
                if r is None:
                    continue
                lines, meant, what = r
                if d.data() == d0.data():
                    continue
                count += 1
                made += 1
                name = f'{folder}/{prefix}{count:03d}-{slug(kind)}.dat'
                files[name] = d.data()
                if isinstance(lines, list) and len(lines) == 1:
                    lines, meant = lines[0], meant[0]
                manifest.append(dict(file=name, status=status, kind=kind, type=type_name,
                                     from_file=src, line=lines, intended=meant, slip=what))
            assert made == n, (kind, made)

    make_slips(MISTAKES, 'mistaken', 'm', 'mistake')
    make_slips(CONTROLS, 'controls', 'k', 'control')

    for folder in ('correct', 'mistaken', 'controls'):
        os.makedirs(os.path.join(OUT, folder), exist_ok=True)
        open(os.path.join(OUT, folder, 'tervox.out'), 'wb').close()
    for name, data in files.items():
        with open(os.path.join(OUT, name), 'wb') as f:
            f.write(data)
    with open(os.path.join(OUT, 'manifest.json'), 'w', encoding='utf-8') as f:
        json.dump(dict(seed=SEED, files=manifest), f, indent=1, ensure_ascii=False)
        f.write('\n')
    counts = {}
    for e in manifest:
        counts[e['status']] = counts.get(e['status'], 0) + 1
    print(f"{OUT}: {counts.get('correct', 0)} correct, {counts.get('mistake', 0)} mistaken, "
          f"{counts.get('control', 0)} controls")


if __name__ == '__main__':
    main()
