// SPDX-License-Identifier: MIT
// The findings, in rooms by concern. Each room looks at the file's check
// (values, prediction, hull figures) and adds what it finds; check_file
// calls them in this order, and a later room may ask what an earlier one
// found, so that a mistake is named once, where it is made.
//
//  findings_run.cpp      the folder, and where the data ends
//  findings_field.cpp    how each value is written, captions out of step
//  findings_values.cpp   values on their own, the multipliers
//  findings_hull.cpp     the values against each other, as one ship: the
//                        curve of half-breadths, then the ship as a whole,
//                        both judged in plausibility/
//  findings_results.cpp  the four results
#pragma once

#include "check/check.hpp"

#include <string>
#include <vector>

namespace check {

// A finding that names the likeliest explanation of a mistake names beside
// it those the checker cannot tell from it, at most this many in all (the
// ship's and the curve's findings say one, two or three).
constexpr std::size_t MOST_NAMED = 3;

// The problems found so far.
class Findings {
public:
    explicit Findings(std::vector<Problem>& problems) : problems_(problems) {}

    void add(FindingId id, std::size_t line, std::size_t column, Message message, Message hint = {},
             std::optional<Fix> fix = std::nullopt);
    // The explanations the finding added last names, likeliest first (none:
    // it weighed them and none fits), at most MOST_NAMED.
    void explain(std::vector<Explanation> explanations);
    bool found(FindingId id) const;
    bool found(Concern concern, Level level) const;
    // The lines, ascending and each once, of the warnings and errors found
    // so far at a value (not those of the directives).
    std::vector<std::size_t> lines_of_warnings() const;

private:
    std::vector<Problem>& problems_;
};

// The line from which captions and values are out of step (past the last
// line when they are not), found by field_findings.
struct FieldScan {
    std::size_t shifted_from = static_cast<std::size_t>(-1);
};

void run_findings(const FileCheck& check, const Folder& folder, Findings& findings);
FieldScan field_findings(const FileCheck& check, Findings& findings);
void value_findings(const FileCheck& check, const FieldScan& scan, Findings& findings);
std::optional<HullFigures> hull_figures(const FileCheck& check);
void hull_findings(const FileCheck& check, Findings& findings);
void result_findings(const FileCheck& check, Findings& findings);

// The value of a particular, a half-breadth or a multiplier (station k in
// file order), as read.
const ValueRead& particular(const FileCheck& check, hydro::Quantity quantity);
const ValueRead& half_breadth(const FileCheck& check, std::size_t k);
const ValueRead& multiplier(const FileCheck& check, std::size_t k);

// Where a finding about a value points: its line, and its first column
// that is not blank.
std::size_t column_of(const ValueRead& value);

// True when every value was read and is a number.
bool all_read(const FileCheck& check);

} // namespace check
