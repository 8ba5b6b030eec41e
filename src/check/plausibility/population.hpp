// SPDX-License-Identifier: MIT
// The figures of real craft, by family: the ranges of the body's
// proportions and form that the hull population's correct hulls of each
// family have. An explanation of a mistake is believed where undoing it
// makes a ship that some family has; a hull no family has is out of the
// ordinary.
#pragma once

namespace check::plausibility {

// The figures of a body, as the hull findings form them.
struct Body {
    double length_beam;  // L / B
    double beam_draught; // B / T
    double waterplane;   // Cw = A / (L B)
    double prismatic;    // V / (A T)
};

// How a body fits the population: whether a family of ordinary ships (not
// one that is wider below the waterline or entered with its keel's
// draught) holds it, and how far it reaches towards the edge of the ranges
// of the ordinary family that holds it best (0 at the middle of every
// range, 1 at an edge, in proportion to the logarithms; 2 where none).
struct Fit {
    bool common = false;
    double reach = 2.0;
};
Fit fit(const Body& body);

} // namespace check::plausibility
