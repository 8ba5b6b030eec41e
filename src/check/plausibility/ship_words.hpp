// SPDX-License-Identifier: MIT
// The words of the ship's findings: what each finding on the ship as a
// whole says (the figure it is about, each cause with the value it would
// have and the figure then), at which line, with which hint and fix, and the
// notes on unusual craft. Which finding is made ship.cpp decides.
#pragma once

#include "check/findings.hpp"
#include "check/plausibility/population.hpp"
#include "check/plausibility/ship.hpp"
#include "check/plausibility/ship_mistakes.hpp"

#include <vector>

namespace check::plausibility {

// A KG the ship is judged without, named on its own: a negative one (a
// minus sign typed by mistake, mended) or a blank, which reads 0.
void kg_unknown_findings(const FileCheck& check, const Ship& ship, Findings& findings);

// The mistakes named (`named`: the likeliest first, then those the figures
// cannot tell from it) in one finding at the likeliest's value, each cause
// with the value it would have and the figure then, mended where one stands
// alone; `written`: the hull as written.
void mistakes_finding(const FileCheck& check, const Ship& ship, const Hull& written,
                      const std::vector<const Candidate*>& named, Findings& findings);

// The hull as written crosses the limit of a hull `crossed`, and no single
// mistake explains it: named without a guess.
void no_craft_finding(const FileCheck& check, FindingId crossed, const Hull& written,
                      Findings& findings);

// A hull that only an unusual craft is: a note naming those craft, at the
// value that makes it unusual (the draught of a keel yacht's keel, the
// displacement of a hull wider below the waterline, a multihull's KG);
// `meant` when h is the hull with a named mistake undone, whose KG the note
// then says is not the one written.
void craft_note(const FileCheck& check, const Hull& h, const Figures& z, bool meant,
                Findings& findings);

} // namespace check::plausibility
