// SPDX-License-Identifier: MIT
// The judgement of a ship as a whole: the displaced volume against the
// waterplane and draught, and the sizes of draught, KG, spacing and offsets
// against each other. Where a figure is out of the ordinary, the candidate
// mistakes (one table in ship_mistakes.hpp: the value each concerns and how
// it is undone) are weighed by how ordinary a ship each makes of the hull undone
// (population.hpp), and the finding names the likeliest at its value.
#pragma once

#include "check/check.hpp"
#include "check/findings.hpp"

namespace check::plausibility {

// The particulars as read, and the hull's figures with its half-breadths as
// the curve's findings take them to be meant.
struct Ship {
    float draught;
    float displacement;
    float kg;
    float spacing;
    const HullFigures& hull;
};

// The findings on the ship as a whole.
void ship_findings(const FileCheck& check, const Ship& ship, Findings& findings);

} // namespace check::plausibility
