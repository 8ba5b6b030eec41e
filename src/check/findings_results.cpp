// SPDX-License-Identifier: MIT
// The four results: what the report cannot show, and results no ship has,
// with the input most likely at fault. A negative GM alone is a note: a
// catamaran's demihull (whose KG is the whole craft's) or an unfinished
// design has one.
#include "check/findings.hpp"
#include "check/value_text.hpp"
#include "hydro/report_layouts.hpp"

#include <cmath>

namespace check {
namespace {

// BM above this many beams: a pontoon at its lightest draught has about 2.
constexpr double HIGHEST_BM = 3.0;
// |GM| above the beam, or above SLENDER_GM beams for a hull over SLENDER
// times as long as wide (a demihull, whose KG stands high over its narrow
// beam).
constexpr double SLENDER = 8.0;
constexpr double SLENDER_GM = 3.0;

void not_shown(const FileCheck& check, Findings& findings) {
    const hydro::HydrostaticResults& r = *check.results;
    const float results[] = {r.waterplane_area, r.kb, r.bm, r.gm};
    for (std::size_t k = 0; k < hydro::RESULT_NAMES.size(); ++k) {
        const std::string shown = report_field(results[k], hydro::VALUE_FIELD_WIDTH);
        const std::string_view text = trimmed(shown);
        const bool special = text == "NaN" || text == "Infinity";
        if (text.find('*') != std::string_view::npos || special) {
            findings.add(FindingId::result_not_shown, 0, 0,
                         "the report will show the " + std::string(hydro::RESULT_NAMES[k]) +
                             " as " + quoted(text) +
                             (special ? "" : ", a number too wide for its field"),
                         "check the values the warnings above name; a zero draught, "
                         "displacement or half-breadth table gives NaN or infinite results");
        }
    }
}

} // namespace

void result_findings(const FileCheck& check, Findings& findings) {
    if (!check.results) {
        return;
    }
    not_shown(check, findings);
    // Results no ship has, only where nothing before names a cause.
    if (!check.hull || findings.found(Concern::field, Level::warning) ||
        findings.found(Concern::values, Level::warning) ||
        findings.found(Concern::hull, Level::warning) ||
        findings.found(FindingId::result_not_shown)) {
        return;
    }
    const HullFigures& h = *check.hull;
    const hydro::HydrostaticResults& r = *check.results;
    const ValueRead& kg = particular(check, hydro::Quantity::kg);
    const ValueRead& displacement = particular(check, hydro::Quantity::displacement);
    const double kb = r.kb;
    const double bm = r.bm;
    const double gm = r.gm;
    if (!(kb > 0.0 && kb <= h.draught)) {
        findings.add(FindingId::kb_outside_draught, displacement.line, column_of(displacement),
                     "KB " + figure(kb, 4) +
                         " is not between the keel and the waterline (T = " + figure(h.draught, 4) +
                         "): V/(A T) = " + figure(h.prismatic_vertical, 3) + " gives it",
                     "check the displacement against the draught and the waterplane");
        return;
    }
    if (bm > HIGHEST_BM * h.beam) {
        const ValueRead& at = half_breadth(check, 0);
        findings.add(FindingId::bm_beyond_beam, at.line, column_of(at),
                     "BM " + figure(bm, 4) + " is " + figure(bm / h.beam, 3) + " times the beam " +
                         figure(h.beam, 4) + "; even a pontoon at its lightest draught has about 2",
                     "check the half-breadths, the ordinate spacing and the displacement");
        return;
    }
    const double limit = h.length / h.beam > SLENDER ? SLENDER_GM * h.beam : h.beam;
    if (gm < -limit) {
        findings.add(
            FindingId::gm_beyond_beam, kg.line, column_of(kg),
            "GM " + figure(gm, 4) + " is more than " +
                (limit > h.beam ? figure(SLENDER_GM, 1) + " times " : std::string()) + "the beam " +
                figure(h.beam, 4) + " below 0: KG " + shortest_decimal(check.data.particulars.kg) +
                " stands far above KB + BM = " + figure(kb + bm, 4) +
                (check.data.particulars.kg / 10.0 < kb + bm
                     ? ": a decimal point one place off? (" +
                           shortest_decimal(check.data.particulars.kg / 10.0f) + " would give GM " +
                           figure(kb + bm - check.data.particulars.kg / 10.0, 3) + ")"
                     : std::string()),
            "check KG, the height of the centre of gravity above the keel");
        return;
    }
    if (gm > SLENDER_GM * h.beam) {
        const ValueRead& at = half_breadth(check, 0);
        findings.add(FindingId::gm_beyond_beam, at.line, column_of(at),
                     "GM " + figure(gm, 4) + " is more than " + figure(SLENDER_GM, 1) +
                         " times the beam " + figure(h.beam, 4),
                     "check the half-breadths and the draught");
        return;
    }
    if (gm < 0.0) {
        findings.add(FindingId::negative_gm, kg.line, column_of(kg),
                     "GM is " + figure(gm, 3) + ": KG " +
                         shortest_decimal(check.data.particulars.kg) +
                         " above KB + BM = " + figure(kb + bm, 4) +
                         "; right for a catamaran's demihull or an unfinished design, but this "
                         "hull alone would not stay upright",
                     "check KG if this is a ship afloat");
    }
}

} // namespace check
