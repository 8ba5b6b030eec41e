// SPDX-License-Identifier: MIT
// The four results: what the report cannot show, and results no ship has,
// with the input most likely at fault, where the judgement of the ship as a
// whole (plausibility/ship.cpp, which weighs the slips of KG among its
// mistakes) found nothing. A negative GM alone is a note: a catamaran's
// demihull (whose KG is the whole craft's) or an unfinished design has one.
#include "check/findings.hpp"
#include "check/fixes.hpp"
#include "check/value_text.hpp"
#include "hydro/report_layouts.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <iterator>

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
    // The values found wrong so far, by their lines: a reference that holds
    // wherever the findings are shown, and when they are switched off.
    const std::vector<std::size_t> lines = findings.lines_of_warnings();
    // Asterisks come of a result too wide for its field, NaN and Infinity
    // of a zero draught, displacement or half-breadth table.
    const auto hint = [&](bool special) {
        if (lines.empty()) {
            return Message(special ? Text::result_not_shown_hint
                                   : Text::result_not_shown_hint_wide);
        }
        const Text one =
            special ? Text::result_not_shown_hint_line : Text::result_not_shown_hint_wide_line;
        const Text several =
            special ? Text::result_not_shown_hint_lines : Text::result_not_shown_hint_wide_lines;
        return Message(lines.size() == 1 ? one : several,
                       {arg("lines", line_list(lines, value_lines(check)))});
    };
    const hydro::HydrostaticResults& r = *check.results;
    const float results[] = {r.waterplane_area, r.kb, r.bm, r.gm};
    for (std::size_t k = 0; k < hydro::RESULT_NAMES.size(); ++k) {
        const std::string shown = report_field(results[k], hydro::VALUE_FIELD_WIDTH);
        const std::string_view text = trimmed(shown);
        const bool special = text == "NaN" || text == "Infinity";
        if (text.find('*') != std::string_view::npos || special) {
            findings.add(FindingId::result_not_shown, 0, 0,
                         {special ? Text::result_not_shown_special : Text::result_not_shown,
                          {arg("result", result_name(k)), arg("shown", quoted(text))}},
                         hint(special));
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
        findings.found(Concern::results, Level::warning) ||
        // A craft a note names (a strut, a float with the ship's KG) has
        // results no monohull has.
        findings.found(Concern::hull, Level::note) || findings.found(FindingId::result_not_shown)) {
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
                     {Text::kb_outside_draught,
                      {arg("kb", figure(kb, 4)), arg("draught", figure(h.draught, 4)),
                       arg("ratio", figure(h.prismatic_vertical, 3))}},
                     Text::kb_outside_draught_hint);
        return;
    }
    if (bm > HIGHEST_BM * h.beam) {
        const ValueRead& at = half_breadth(check, 0);
        findings.add(FindingId::bm_beyond_beam, at.line, column_of(at),
                     {Text::bm_beyond_beam,
                      {arg("bm", figure(bm, 4)), arg("ratio", figure(bm / h.beam, 3)),
                       arg("beam", figure(h.beam, 4))}},
                     Text::bm_beyond_beam_hint);
        return;
    }
    const double limit = h.length / h.beam > SLENDER ? SLENDER_GM * h.beam : h.beam;
    if (gm < -limit) {
        const float written_kg = check.data.particulars.kg;
        const Message beams = limit > h.beam
                                  ? Message(Text::beams_times, {arg("times", figure(SLENDER_GM, 1)),
                                                                arg("beam", figure(h.beam, 4))})
                                  : Message(Text::beams_one, {arg("beam", figure(h.beam, 4))});
        Message finding(Text::gm_beyond_beam_below,
                        {arg("gm", figure(gm, 4)), arg("beams", beams),
                         arg("kg", shortest_decimal(written_kg)), arg("kbbm", figure(kb + bm, 4))});
        if (written_kg / 10.0 < kb + bm) {
            finding.text = Text::gm_beyond_beam_below_likely;
            finding.args.push_back(arg("fit", moved_point(written_kg, -1)));
            finding.args.push_back(arg("gm_then", figure(kb + bm - written_kg / 10.0, 3)));
        }
        findings.add(FindingId::gm_beyond_beam, kg.line, column_of(kg), std::move(finding),
                     Text::hint_check_kg);
        return;
    }
    if (gm > SLENDER_GM * h.beam) {
        const ValueRead& at = half_breadth(check, 0);
        findings.add(FindingId::gm_beyond_beam, at.line, column_of(at),
                     {Text::gm_beyond_beam_above,
                      {arg("gm", figure(gm, 4)), arg("times", figure(SLENDER_GM, 1)),
                       arg("beam", figure(h.beam, 4))}},
                     Text::gm_beyond_beam_above_hint);
        return;
    }
    if (gm < 0.0) {
        findings.add(
            FindingId::negative_gm, kg.line, column_of(kg),
            {Text::negative_gm,
             {arg("gm", figure(gm, 3)), arg("kg", shortest_decimal(check.data.particulars.kg)),
              arg("kbbm", figure(kb + bm, 4))}},
            Text::negative_gm_hint);
    }
}

} // namespace check
