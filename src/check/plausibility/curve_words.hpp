// SPDX-License-Identifier: MIT
// The words of the curve's findings: each finding on the half-breadths
// (a slip of digits, a 0 or a blank, a station far off the curve, two
// stations swapped, a fall and rise, offsets typed a place off), with the
// values it names, its hint and its fix, and the explanations it lists.
// Which finding is made, and at which station, curve_findings.cpp decides.
#pragma once

#include "check/findings.hpp"
#include "check/plausibility/curve.hpp"

#include <cstddef>
#include <optional>
#include <vector>

namespace check::plausibility {

// Station k's half-breadth as a slip of the written digits (`undo`, one of
// DIGIT_SLIPS), named with the value the digits give; returns that value.
// `others`: the explanations about as likely, named beside it; the finding
// then mends nothing.
double slip_finding(const FileCheck& check, const Waterline& original, std::size_t k, Undo undo,
                    Findings& findings, const Message& others = {});

// Station k's 0 (or blank, which reads 0) where the curve has `expected`.
void zero_finding(const FileCheck& check, const Waterline& original, double expected, std::size_t k,
                  Findings& findings);

// Station k far off the curve, which has `expected` there, and no slip of
// digits guessed.
void far_finding(const FileCheck& check, const Waterline& original, double expected, std::size_t k,
                 Findings& findings);

// A fall and rise again at station k of the waterline y; `first`: the
// first of the two neighbours whose swap makes the curve fair there, if
// any (then the finding names and mends the swap).
void falls_and_rises_finding(const FileCheck& check, const Waterline& y, std::size_t k,
                             std::optional<std::size_t> first, Findings& findings);

// Stations k and k + 1 swapped, named with both values.
void swap_finding(const FileCheck& check, const Waterline& original, std::size_t k,
                  Findings& findings, const Message& others = {});

// The slips the curve cannot tell from the likeliest (none, one or two), in
// the words the likeliest's finding names them with beside it.
Message others_said(const FileCheck& check, const Waterline& original,
                    const std::vector<const CurveSlip*>& tied);

// The slips named, likeliest first, as the explanations of the finding
// added last (in the JSON as the ship's findings give theirs).
void explain_slips(const FileCheck& check, const Waterline& original, const CurveSlip& best,
                   const std::vector<const CurveSlip*>& tied, Findings& findings);

// The 21 whole stations' offsets typed one after another into the 23
// places, named at station 20 1/2.
void typed_whole_stations_finding(const FileCheck& check, const Waterline& original,
                                  Findings& findings);

// A blank in the last place, named at station k: the last station, or the
// one before it where that holds an end's 0 one station early
// (`ends_early`).
void left_out_at_the_end_finding(const FileCheck& check, const Waterline& original, std::size_t k,
                                 bool ends_early, Findings& findings);

} // namespace check::plausibility
