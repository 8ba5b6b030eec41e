// SPDX-License-Identifier: MIT
// Craft whose correct hulls no ordinary ship resembles: a keel yacht entered
// with its draught to the bottom of the keel, the hulls that are wider below
// the waterline than at it (a semi-submersible's pontoon, a SWATH strut, a
// surfaced submarine), and the single hull of a multihull entered with the
// whole ship's KG. Where a hull as written lies inside one of these
// families' ranges, the hull findings say so in a note naming the family
// instead of warning of a mistake.
#pragma once

#include "check/check.hpp"
#include "check/message.hpp"

#include <optional>
#include <vector>

namespace check {

// The craft families whose ranges hold every figure of the hull with this
// KG, in the table's order; empty for a hull like none of them.
std::vector<Text> craft_families_of(const HullFigures& hull, double kg);

// The same by the body alone (L/B, B/T, Cw, V/(A T)), whatever the KG (but
// a keel yacht's, taken from the keel's bottom as its draught is, where the
// KG is known): the body's own findings do not hang on a KG that may be
// mistaken itself.
std::vector<Text> craft_families_of_body(const HullFigures& hull, std::optional<double> kg);

// The families as one clause: "SWATH struts and surfaced submarines".
Message craft_list(const std::vector<Text>& families);

} // namespace check
