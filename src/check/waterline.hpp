// SPDX-License-Identifier: MIT
// The waterline's particulars of a checked file, for its views: formed from
// the values as tervox stores them and its results, with the checker's beam.
#pragma once

#include "check/check.hpp"
#include "hydro/particulars.hpp"

#include <optional>

namespace check {

// None where a value is missing or unreadable (there are no results); the
// beam, and so Cw and Cb, only where the checker has the hull's figures.
inline std::optional<hydro::WaterlineFigures> waterline_of(const FileCheck& check) {
    if (!check.results) {
        return std::nullopt;
    }
    const std::optional<double> beam =
        check.hull ? std::optional<double>(check.hull->beam) : std::nullopt;
    return hydro::waterline_figures(check.data.particulars, check.data.stations, *check.results,
                                    beam);
}

} // namespace check
