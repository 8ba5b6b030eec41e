// SPDX-License-Identifier: MIT
// The KG and the results of real craft, by family: the ranges of the
// figures that tell a KG as meant from one in feet, measured from the
// waterline or written in the draught's place. A KG whose GM no family
// has is believed to be a slip where undoing the slip makes a ship some
// family has, clearly nearer the middle of its ranges.
#pragma once

#include "check/check.hpp"

namespace check::plausibility {

// The figures of a hull with its KG and GM.
struct Stability {
    double length_beam;  // L / B
    double beam_draught; // B / T
    double waterplane;   // Cw = A / (L B)
    double prismatic;    // V / (A T)
    double kg_draught;   // KG / T
    double kg_beam;      // KG / B
    double gm_beam;      // GM / B
};

// The figures of the hull with this draught, KG and GM.
Stability stability_of(const HullFigures& h, double draught, double kg, double gm);

// How far the figures reach towards the edges of the ranges of the family
// that holds them best: 0 at the middle of every range, 1 at an edge (in
// proportion to the logarithm for the ratios, to the value for GM / B),
// above 1 where no family holds them.
double reach(const Stability& figures);

// An undone slip is believed only where its hull's reach is this much
// below the reach of the hull as written: more than any correct hull of
// the population comes nearer the middle by undoing one (as
// tools/stability_ranges.py --gap measures it, 0.594), among the hulls
// that the other quarter's ranges hold as written; those they do not hold
// are a gap in one quarter's ranges, not in this margin.
inline constexpr double CLEARLY_NEARER = 0.6;

} // namespace check::plausibility
