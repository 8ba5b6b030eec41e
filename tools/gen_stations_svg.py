#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws docs/stations.svg: the waterplane of a hull seen from above, at the
waterline of its draught T, with the 23 stations whose half-breadths tervox
reads: the whole stations 1 to 21, h apart, so that L = 20 h, and the half
stations 1 1/2 and 20 1/2, h/2 inside the ends. The stations' places are
those tervox's calculation and tervox-check's drawing use (station k at
(k - 1) h). With --check FILE, compares FILE with the drawing instead and
exits with 1 when they differ. Run from the project root."""

import sys

H = 34.0  # one ordinate spacing, in pixels
LEFT, AXIS = 70.0, 170.0  # station 1; the centreline
BEAM = 100.0  # half-breadth at the widest, in pixels
WIDTH, HEIGHT = 2 * LEFT + 20 * H, 400

# Stations in file order with their places in spacings from station 1.
STATIONS = [("1", 0.0), ("1 1/2", 0.5)] + [(str(j), j - 1.0) for j in range(2, 21)]
STATIONS += [("20 1/2", 19.5), ("21", 20.0)]


# Labels drawn over lines keep a white edge, so that they stay legible.
HALO = ' stroke="white" stroke-width="4" stroke-linejoin="round" paint-order="stroke"'


def half_breadth(s):
    """A waterline fuller aft than forward, closed at both ends (pixels)."""
    u = s / 20.0
    return BEAM * (1 - (2 * u - 1) ** 4) ** 0.5 * (1.0 - 0.25 * u)


def x_of(s):
    return LEFT + s * H


def f(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def drawing():
    out = []
    add = out.append
    add('<?xml version="1.0" encoding="UTF-8"?>')
    add('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%d" viewBox="0 0 %s %d" '
        'font-family="sans-serif" font-size="13">' % (f(WIDTH), HEIGHT, f(WIDTH), HEIGHT))
    add("<title>The 23 stations of a tervox data file along the length</title>")
    add('<rect width="100%" height="100%" fill="white"/>')
    add('<text x="%s" y="24" font-size="16">The waterplane at draught T, seen from above: '
        'the 23 stations</text>' % f(LEFT))
    # The waterline, both sides of the centreline.
    steps = [i / 10.0 for i in range(0, 201)]
    upper = " ".join("%s,%s" % (f(x_of(s)), f(AXIS - half_breadth(s))) for s in steps)
    lower = " ".join("%s,%s" % (f(x_of(s)), f(AXIS + half_breadth(s))) for s in reversed(steps))
    add('<polygon id="waterline" points="%s %s" fill="#e6f0fa" stroke="#1f5f99" '
        'stroke-width="2"/>' % (upper, lower))
    add('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="#888" stroke-dasharray="8 4"/>'
        % (f(LEFT - 20), f(AXIS), f(x_of(20) + 20), f(AXIS)))
    add('<text x="%s" y="%s" fill="#555"%s>centreline</text>' % (f(x_of(15)), f(AXIS - 5), HALO))
    # The stations: whole ones solid and numbered below, half ones dashed
    # and named above.
    add('<g id="stations" stroke="#333" stroke-width="1">')
    for name, s in STATIONS:
        dash = ' stroke-dasharray="4 3"' if "/" in name else ""
        add('<line x1="%s" y1="%s" x2="%s" y2="%s"%s/>'
            % (f(x_of(s)), f(AXIS - BEAM - 14), f(x_of(s)), f(AXIS + BEAM + 8), dash))
    add("</g>")
    add('<g id="station-numbers" text-anchor="middle">')
    for name, s in STATIONS:
        if "/" in name:
            add('<text x="%s" y="%s" font-size="11">%s</text>'
                % (f(x_of(s)), f(AXIS - BEAM - 18), name))
        else:
            add('<text x="%s" y="%s">%s</text>' % (f(x_of(s)), f(AXIS + BEAM + 22), name))
    add("</g>")
    # A half-breadth, at station 11.
    y11 = half_breadth(10.0)
    add('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="#b3261e" stroke-width="2.5"/>'
        % (f(x_of(10)), f(AXIS), f(x_of(10)), f(AXIS - y11)))
    add('<text x="%s" y="%s" fill="#b3261e"%s>half-breadth y of station 11: centreline to the '
        'waterline</text>' % (f(x_of(10) + 6), f(AXIS - y11 / 2), HALO))
    # Dimensions: h between two stations, h/2 to a half station, L in all.
    dim = AXIS + BEAM + 40
    add('<g id="dimensions" stroke="#333" fill="#333" text-anchor="middle">')
    for a, b, label in ((0.0, 0.5, "h/2"), (4.0, 5.0, "h"), (0.0, 20.0, "L = 20 h")):
        yy = dim + (22 if label.startswith("L") else 0)
        add('<line x1="%s" y1="%s" x2="%s" y2="%s"/>' % (f(x_of(a)), f(yy), f(x_of(b)), f(yy)))
        for end in (a, b):
            add('<line x1="%s" y1="%s" x2="%s" y2="%s"/>'
                % (f(x_of(end)), f(yy - 5), f(x_of(end)), f(yy + 5)))
        add('<text x="%s" y="%s" stroke="none">%s</text>'
            % (f((x_of(a) + x_of(b)) / 2), f(yy - 6), label))
    add("</g>")
    add('<text x="%s" y="%d" fill="#555">Station 1 may stand at either end, aft or fore: the '
        'results are the same.</text>' % (f(LEFT), HEIGHT - 28))
    add('<text x="%s" y="%d" fill="#555">Every half-breadth is taken at the waterline of the one '
        'draught T.</text>' % (f(LEFT), HEIGHT - 10))
    add("</svg>")
    return "\n".join(out) + "\n"


if __name__ == "__main__":
    picture = drawing()
    if len(sys.argv) == 3 and sys.argv[1] == "--check":
        with open(sys.argv[2], encoding="utf-8") as committed:
            if committed.read() != picture:
                print("%s differs from its drawing: run %s" % (sys.argv[2], sys.argv[0]))
                sys.exit(1)
    else:
        with open("docs/stations.svg", "w", encoding="utf-8") as out:
            out.write(picture)
