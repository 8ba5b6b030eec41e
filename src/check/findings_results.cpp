// SPDX-License-Identifier: MIT
// The four results: what the report cannot show, and results no ship has,
// with the input most likely at fault. A GM no craft has with the KG as
// written is put down to the slip of KG whose undoing makes a ship some
// craft family has (src/check/plausibility/stability.cpp holds their
// figures). A negative GM alone is a note: a catamaran's demihull (whose
// KG is the whole craft's) or an unfinished design has one.
#include "check/findings.hpp"
#include "check/fixes.hpp"
#include "check/plausibility/stability.hpp"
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

constexpr double FOOT = 0.3048;

// Explanations whose undone hulls reach less than this farther towards the
// edges of the ranges than the likeliest's are named beside it.
constexpr double AS_LIKELY = 0.2;

void not_shown(const FileCheck& check, Findings& findings) {
    // The values found wrong so far, by their lines: a reference that holds
    // wherever the findings are shown, and when they are switched off.
    const std::vector<std::size_t> lines = findings.lines_of_warnings();
    const Message hint = lines.empty()
                             ? Message(Text::result_not_shown_hint)
                             : Message(lines.size() == 1 ? Text::result_not_shown_hint_line
                                                         : Text::result_not_shown_hint_lines,
                                       {arg("lines", line_list(lines, value_lines(check)))});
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
                         hint);
        }
    }
}

// The written digits of a value: those after its point.
int fraction_digits(const ValueRead& value) {
    const std::string_view written = trimmed(value.field);
    const std::size_t point = written.find('.');
    return point == std::string_view::npos ? 0 : static_cast<int>(written.size() - point - 1);
}

// A value to `digits` decimals (at least 2), trailing zeros dropped: a
// value worked out from written ones, as the person would write it.
std::string decimals(double value, int digits) {
    std::array<char, 64> text{};
    const int n = std::snprintf(text.data(), text.size(), "%.*f", std::clamp(digits, 2, 6), value);
    std::string out(text.data(), static_cast<std::size_t>(std::max(n, 0)));
    while (out.ends_with('0') && !out.ends_with(".0")) {
        out.pop_back();
    }
    return out == "-0.0" ? "0.0" : out;
}

// A slip of KG undone: where it points, the value meant, and how ordinary
// a ship that makes.
struct KgSlip {
    Text cause;
    bool swapped = false; // the draught and KG each in the other's place
    std::string fitting;  // the value meant at the line it points at
    double gm = 0.0;      // GM then
    double kg = 0.0;      // KG then
    double reach = 0.0;
};

// The slips of KG that make an ordinary ship out of one no craft is, the
// likeliest first, with those about as likely beside it; none where the
// hull as written is ordinary, or where no slip clearly makes it more so.
std::vector<KgSlip> kg_slips(const FileCheck& check, const HullFigures& h) {
    const hydro::ShipParticulars& p = check.data.particulars;
    const hydro::HydrostaticResults& r = *check.results;
    const double kg = p.kg;
    const double draught = p.mean_draught;
    const double kb_bm = static_cast<double>(r.kb) + static_cast<double>(r.bm);
    const double written = plausibility::reach(plausibility::stability_of(h, draught, kg, r.gm));
    std::vector<KgSlip> slips;
    const auto consider = [&](KgSlip slip, double draught_then) {
        slip.reach =
            plausibility::reach(plausibility::stability_of(h, draught_then, slip.kg, slip.gm));
        if (slip.reach <= 1.0 && slip.reach + plausibility::CLEARLY_NEARER < written) {
            slips.push_back(std::move(slip));
        }
    };
    const ValueRead& kg_read = particular(check, hydro::Quantity::kg);
    const ValueRead& draught_read = particular(check, hydro::Quantity::mean_draught);
    const auto kg_then = [&](Text cause, std::string fitting, double then) {
        consider({cause, false, std::move(fitting), kb_bm - then, then, 0.0}, draught);
    };
    kg_then(Text::kg_cause_feet, decimals(kg * FOOT, fraction_digits(kg_read)), kg * FOOT);
    kg_then(
        Text::kg_cause_from_waterline,
        decimals(kg + draught, std::max(fraction_digits(kg_read), fraction_digits(draught_read))),
        kg + draught);
    kg_then(Text::kg_cause_point, moved_point(p.kg, -1), kg / 10.0);
    // The draught and KG swapped: the results again with each in the
    // other's place (KB follows the draught; BM does not).
    if (p.kg > 0.0f && p.kg != p.mean_draught) {
        hydro::ShipParticulars swapped = p;
        std::swap(swapped.mean_draught, swapped.kg);
        const hydro::HydrostaticResults then =
            hydro::compute_hydrostatics(swapped, check.data.stations);
        if (std::isfinite(then.gm)) {
            consider({Text::cause_draught_kg_swapped, true, shortest_decimal(p.kg), then.gm,
                      draught, 0.0},
                     kg);
        }
    }
    std::stable_sort(slips.begin(), slips.end(),
                     [](const KgSlip& a, const KgSlip& b) { return a.reach < b.reach; });
    if (!slips.empty()) {
        const double best = slips.front().reach;
        std::erase_if(slips, [&](const KgSlip& s) { return s.reach > best + AS_LIKELY; });
    }
    return slips;
}

// The value a slip points at: the draught for a swap, KG otherwise.
const ValueRead& slip_value(const FileCheck& check, const KgSlip& slip) {
    return particular(check, slip.swapped ? hydro::Quantity::mean_draught : hydro::Quantity::kg);
}

Message slip_said(const FileCheck& check, const KgSlip& slip) {
    if (slip.swapped) {
        return {Text::kg_cause_swapped_fitting,
                {arg("cause", slip.cause), arg("fitting", slip.fitting),
                 arg("kg", shortest_decimal(check.data.particulars.mean_draught)),
                 arg("gm_then", figure(slip.gm, 3))}};
    }
    return {Text::kg_cause_fitting,
            {arg("cause", slip.cause), arg("fitting", slip.fitting),
             arg("gm_then", figure(slip.gm, 3))}};
}

// KG as written gives a GM no craft has: a KG in feet, measured from the
// waterline, a point off or written in the draught's place, where undoing
// it makes an ordinary ship; a KG of 0 (a blank reads so) always. True
// when found.
bool kg_of_no_craft(const FileCheck& check, const HullFigures& h, Findings& findings) {
    const hydro::HydrostaticResults& r = *check.results;
    const ValueRead& kg = particular(check, hydro::Quantity::kg);
    const float written_kg = check.data.particulars.kg;
    if (written_kg == 0.0f) {
        findings.add(FindingId::kg_of_no_craft, kg.line, column_of(kg),
                     {Text::kg_of_no_craft_zero,
                      {arg("kg", shortest_decimal(written_kg)), arg("gm", figure(r.gm, 4))}},
                     Text::kg_of_no_craft_zero_hint);
        return true;
    }
    const std::vector<KgSlip> slips = kg_slips(check, h);
    if (slips.empty()) {
        return false;
    }
    const KgSlip& likeliest = slips.front();
    const Message causes =
        slips.size() == 1 ? Message(Text::causes_one, {arg("first", slip_said(check, likeliest))})
                          : Message(Text::causes_two, {arg("first", slip_said(check, likeliest)),
                                                       arg("second", slip_said(check, slips[1]))});
    const ValueRead& at = slip_value(check, likeliest);
    std::optional<Fix> fix;
    if (likeliest.swapped) {
        const ValueRead& draught = particular(check, hydro::Quantity::mean_draught);
        std::optional<Edit> to_draught = number_edit(draught, trimmed(kg.field));
        std::optional<Edit> to_kg = number_edit(kg, trimmed(draught.field));
        if (to_draught && to_kg) {
            fix = Fix{Applicability::unsafe, {std::move(*to_draught), std::move(*to_kg)}};
        }
    } else {
        fix = number_fix(kg, field_number(likeliest.fitting), Applicability::unsafe);
    }
    findings.add(
        FindingId::kg_of_no_craft, at.line, column_of(at),
        {Text::kg_of_no_craft,
         {arg("gm", figure(r.gm, 4)), arg("kg", shortest_decimal(written_kg)),
          arg("ratio", figure(static_cast<double>(r.gm) / h.beam, 3)), arg("causes", causes)}},
        Text::hint_check_kg, std::move(fix));
    std::vector<Explanation> explanations;
    explanations.reserve(slips.size());
    std::transform(slips.begin(), slips.end(), std::back_inserter(explanations),
                   [&check, rank = std::size_t{0}](const KgSlip& slip) mutable {
                       return Explanation{slip_value(check, slip).line, slip.fitting, ++rank};
                   });
    findings.explain(std::move(explanations));
    return true;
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
    if (kg_of_no_craft(check, h, findings)) {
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
