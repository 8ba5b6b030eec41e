// SPDX-License-Identifier: MIT
// The values against each other, as one ship: the room that hands them to
// the judgement in plausibility/, first the curve of half-breadths
// (plausibility/curve_findings.cpp), then the ship as a whole
// (plausibility/ship.cpp) from the hull's figures with its half-breadths as
// the curve takes them to be meant. Here too are the hull's figures from the
// values as written (length, beam, draught, volume, waterplane, the
// coefficients), which the check keeps for every room.
#include "check/findings.hpp"
#include "check/plausibility/curve_findings.hpp"
#include "check/plausibility/ship.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace check {
namespace {

using hydro::STATIONS;
using plausibility::Waterline;

// The waterplane's transverse moment of inertia by Simpson's rule, as BM
// takes it: I = 2/9 h times the sum of the multipliers times the cubes of
// the half-breadths.
constexpr double INERTIA = 2.0 / 9.0;

// The hull's figures with the half-breadths as the curve's findings take
// them to be meant: the waterplane area scaled by the change in Simpson's
// sum, the beam from the widest meant half-breadth.
HullFigures as_meant(const FileCheck& check, const HullFigures& written, const Waterline& meant) {
    double sum_written = 0.0;
    double sum_meant = 0.0;
    double cubes_meant = 0.0;
    double widest = 0.0;
    for (std::size_t k = 0; k < STATIONS; ++k) {
        const double m = *multiplier(check, k).value;
        sum_written += m * static_cast<double>(*half_breadth(check, k).value);
        sum_meant += m * meant[k];
        cubes_meant += m * meant[k] * meant[k] * meant[k];
        widest = std::max(widest, meant[k]);
    }
    if (!(sum_written > 0.0) || !(sum_meant > 0.0) || !(widest > 0.0) ||
        (sum_written == sum_meant && 2.0 * widest == written.beam)) {
        return written;
    }
    HullFigures h = written;
    h.beam = 2.0 * widest;
    h.waterplane_area = written.waterplane_area * sum_meant / sum_written;
    h.inertia = INERTIA * h.length / static_cast<double>(hydro::LENGTH_IN_SPACINGS) * cubes_meant;
    h.wide_end = std::max(meant.front(), meant.back()) / widest;
    h.narrow_end = std::min(meant.front(), meant.back()) / widest;
    h.prismatic_vertical = h.volume / (h.waterplane_area * h.draught);
    h.waterplane_coefficient = h.waterplane_area / (h.length * h.beam);
    h.block_coefficient = h.volume / (h.length * h.beam * h.draught);
    return h;
}

} // namespace

std::optional<HullFigures> hull_figures(const FileCheck& check) {
    if (!all_read(check) || !check.results) {
        return std::nullopt;
    }
    const hydro::ShipParticulars& p = check.data.particulars;
    double widest = 0.0;
    for (std::size_t k = 0; k < STATIONS; ++k) {
        widest = std::max(widest, static_cast<double>(*half_breadth(check, k).value));
    }
    HullFigures h;
    h.length = static_cast<double>(hydro::LENGTH_IN_SPACINGS) * p.ordinate_spacing;
    h.beam = 2.0 * widest;
    h.draught = p.mean_draught;
    h.volume = static_cast<double>(p.displacement) / hydro::DENSITY_FACTOR;
    h.waterplane_area = check.results->waterplane_area;
    double cubes = 0.0;
    for (std::size_t k = 0; k < STATIONS; ++k) {
        const double y = *half_breadth(check, k).value;
        cubes += static_cast<double>(*multiplier(check, k).value) * y * y * y;
    }
    h.inertia = INERTIA * static_cast<double>(p.ordinate_spacing) * cubes;
    const double first = std::fabs(*half_breadth(check, 0).value);
    const double last = std::fabs(*half_breadth(check, STATIONS - 1).value);
    h.wide_end = 2.0 * std::max(first, last) / h.beam;
    h.narrow_end = 2.0 * std::min(first, last) / h.beam;
    const bool usable = h.length > 0.0 && h.beam > 0.0 && h.draught > 0.0 && h.volume > 0.0 &&
                        h.waterplane_area > 0.0 &&
                        std::isfinite(h.length * h.beam * h.draught * h.volume * h.waterplane_area);
    if (!usable) {
        return std::nullopt;
    }
    h.prismatic_vertical = h.volume / (h.waterplane_area * h.draught);
    h.waterplane_coefficient = h.waterplane_area / (h.length * h.beam);
    h.block_coefficient = h.volume / (h.length * h.beam * h.draught);
    return h;
}

void hull_findings(const FileCheck& check, Findings& findings) {
    if (findings.found(FindingId::out_of_step)) {
        return; // the values are not where their captions say
    }
    const std::optional<Waterline> meant = plausibility::half_breadth_curve(check, findings);
    // The ship as a whole only from values written as meant and summed by
    // Simpson's rule: a field's mistake is named where it is made.
    if (!check.hull || findings.found(Concern::field, Level::warning) ||
        findings.found(FindingId::multipliers_not_simpson) ||
        findings.found(FindingId::not_positive)) {
        return;
    }
    const HullFigures hull = meant ? as_meant(check, *check.hull, *meant) : *check.hull;
    const hydro::ShipParticulars& p = check.data.particulars;
    plausibility::ship_findings(
        check, {p.mean_draught, p.displacement, p.kg, p.ordinate_spacing, hull}, findings);
}

} // namespace check
