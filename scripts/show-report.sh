#!/bin/sh
# SPDX-License-Identifier: MIT
# Shows a tervox report in a UTF-8 terminal with an English key beside its
# captions: show-report.sh [REPORT] (tervox.out by default). The report
# itself stays as it is, Shift_JIS with CR LF. A Shift_JIS caption takes
# as many columns on a terminal as it has bytes, and every line with a
# caption has 29 bytes, so the key lines up.
set -eu
report=${1:-tervox.out}
iconv -f CP932 -t UTF-8 "$report" | tr -d '\r' | awk '
BEGIN {
    key[1] = "mean draught T (m)"
    key[2] = "displacement (t of sea water)"
    key[3] = "KG, centre of gravity above the keel (m)"
    key[4] = "ordinate spacing h = L/20 (m)"
    key[6] = "station number, waterline half-breadth (m)"
    key[31] = "waterplane area (m2)"
    key[32] = "KB, centre of buoyancy above the keel (m)"
    key[33] = "BM, transverse metacentric radius (m)"
    key[34] = "GM, transverse metacentric height (m)"
}
{
    if (NR in key) {
        print $0 "   " key[NR]
    } else {
        print
    }
}'
