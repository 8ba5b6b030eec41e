// SPDX-License-Identifier: MIT
// The waterline's particulars of a checked file, for its views: formed from
// the values as tervox stores them and its results, with the checker's beam;
// in the text, under the results, and on request with their working.
#pragma once

#include "check/check.hpp"
#include "check/message.hpp"
#include "hydro/particulars.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace check {

// None where a value is missing or unreadable (there are no results); the
// beam, and so Cw and Cb, only where the checker has the hull's figures.
std::optional<hydro::WaterlineFigures> waterline_of(const FileCheck& check);

// A particular's words, and the unit it is shown in (empty for a ratio):
// "t/cm", "m", "m^4", "t m/cm", ...
Text particular_name(std::optional<double> hydro::WaterlineParticulars::*figure);
std::string_view particular_unit(std::optional<double> hydro::WaterlineParticulars::*figure);

// The particulars, a line each: name and unit, then the figure (as
// figure() gives it, 6 digits) or the words that say it cannot be formed.
void append_particulars(std::string& out, const FileCheck& check, Language language);

// The Simpson table as a textbook sets it out (station, lever, y, m, m*y,
// m*y*lever, m*y*lever^2, y^3, m*y^3, and the sums), then each formula
// with its numbers put in: the values as tervox stores them in their
// shortest decimals, what is worked out from them to 6 digits. Nothing
// where a value is missing or unreadable.
void append_working(std::string& out, const FileCheck& check, Language language);

} // namespace check
