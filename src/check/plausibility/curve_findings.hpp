// SPDX-License-Identifier: MIT
// The findings on the curve of half-breadths: each outlier, slip, swap,
// blank or shift named once, and the half-breadths as they were most likely
// meant, from which the ship as a whole is judged.
#pragma once

#include "check/findings.hpp"
#include "check/plausibility/curve.hpp"

#include <optional>

namespace check::plausibility {

// The half-breadths as most likely meant: each outlier at the value its
// slip gives (or at the curve), a minus sign dropped (its own finding names
// it). The ship as a whole is judged from these, so that one slip gives one
// finding, not also a beam or a volume out of range. Nothing where a value
// is unread.
std::optional<Waterline> half_breadth_curve(const FileCheck& check, Findings& findings);

} // namespace check::plausibility
