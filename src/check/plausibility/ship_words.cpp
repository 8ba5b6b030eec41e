// SPDX-License-Identifier: MIT
// The words of the ship's findings (ship_words.hpp): the value meant as the
// person would write it, the fix, the figure each finding is about and the
// sentences that say it, the line it stands at, and the notes. The finding's
// id follows the value at fault and the figure it puts out of range; each
// finding says the figure, and each cause the value it would have and the
// figure then.
#include "check/plausibility/ship_words.hpp"

#include "check/fixes.hpp"
#include "check/value_text.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

namespace check::plausibility {
namespace {

using hydro::STATIONS;

// The station of the widest half-breadth, where a cause of every
// half-breadth is named.
std::size_t widest_station(const FileCheck& check) {
    std::size_t widest = 0;
    for (std::size_t k = 1; k < STATIONS; ++k) {
        if (std::fabs(*half_breadth(check, k).value) >
            std::fabs(*half_breadth(check, widest).value)) {
            widest = k;
        }
    }
    return widest;
}

const ValueRead& value_at(const FileCheck& check, Quantity quantity) {
    if (quantity == Quantity::half_breadth) {
        return half_breadth(check, widest_station(check));
    }
    return particular(check, quantity);
}

int fraction_digits(const ValueRead& value) {
    const std::string_view written = trimmed(value.field);
    const std::size_t point = written.find('.');
    return point == std::string_view::npos ? 0 : static_cast<int>(written.size() - point - 1);
}

// A value to `digits` decimals (at least 2, at most 6), trailing zeros
// dropped: a value worked out from written ones, as the person would write it.
std::string decimals(double value, int digits) {
    std::array<char, 64> text{};
    const int n = std::snprintf(text.data(), text.size(), "%.*f", std::clamp(digits, 2, 6), value);
    std::string out(text.data(), static_cast<std::size_t>(std::max(n, 0)));
    while (out.ends_with('0') && !out.ends_with(".0")) {
        out.pop_back();
    }
    return out == "-0.0" ? "0.0" : out;
}

// The value meant, as the candidate writes it from the value at fault.
std::string meant_text(const FileCheck& check, const Candidate& c, const ValueRead& value) {
    const double v = static_cast<double>(*value.value);
    switch (c.written) {
    case Written::point:
        return moved_point(*value.value, c.places);
    case Written::halved:
        return moved_point(*value.value, c.places, true);
    case Written::converted:
        return decimals(v * c.factor, fraction_digits(value));
    case Written::quotient:
        return figure(v / c.factor, 4);
    case Written::swapped:
        return shortest_decimal(*particular(check, Quantity::kg).value);
    case Written::added: {
        const ValueRead& draught = particular(check, Quantity::mean_draught);
        return decimals(v + static_cast<double>(*draught.value),
                        std::max(fraction_digits(value), fraction_digits(draught)));
    }
    case Written::unknown:
        return {};
    }
    return {};
}

// The candidate's fix: its value at its line; every half-breadth for a
// cause of them all; both values for a swap; none where the digits do not
// give the value.
std::optional<Fix> candidate_fix(const FileCheck& check, const Candidate& c) {
    if (c.written == Written::unknown) {
        return std::nullopt;
    }
    if (c.written == Written::swapped) {
        return swap_fix(particular(check, Quantity::mean_draught), particular(check, Quantity::kg));
    }
    if (c.at != Quantity::half_breadth) {
        const ValueRead& value = value_at(check, c.at);
        return number_fix(value, field_number(meant_text(check, c, value)), Applicability::unsafe);
    }
    Fix fix{Applicability::unsafe, {}};
    for (std::size_t k = 0; k < STATIONS; ++k) {
        const ValueRead& value = half_breadth(check, k);
        if (*value.value == 0.0f) {
            continue;
        }
        std::optional<Edit> edit = number_edit(value, field_number(meant_text(check, c, value)));
        if (!edit) {
            return std::nullopt;
        }
        fix.edits.push_back(std::move(*edit));
    }
    return fix;
}

// What a finding of the ship is about: the figure that the mistake puts
// beyond what a hull can have, or what it concerns.
FindingId finding_of(const Hull& written, Quantity at, bool swap) {
    const std::vector<Crossed> crossed = limits_crossed(written);
    const auto beyond = [&](FindingId id) {
        return std::any_of(crossed.begin(), crossed.end(),
                           [id](const Crossed& c) { return c.id == id; });
    };
    if (at == Quantity::kg && !swap) {
        return beyond(FindingId::kg_out_of_scale) ? FindingId::kg_out_of_scale
                                                  : FindingId::kg_of_no_craft;
    }
    for (const auto& [concern, id] :
         {std::pair{Quantity::ordinate_spacing, FindingId::spacing_as_length},
          std::pair{Quantity::half_breadth, FindingId::offsets_out_of_scale},
          std::pair{Quantity::mean_draught, FindingId::draught_out_of_scale}}) {
        if (at == concern && !swap && beyond(id)) {
            return id;
        }
    }
    if (beyond(FindingId::cannot_float)) {
        return FindingId::cannot_float;
    }
    if (beyond(FindingId::volume_too_small)) {
        return FindingId::volume_too_small;
    }
    return swap ? FindingId::kg_of_no_craft : FindingId::hull_of_no_craft;
}

// The figure a cause gives the hull, as the finding states its own.
Message then_of(FindingId id, const Hull& h) {
    switch (id) {
    case FindingId::spacing_as_length:
    case FindingId::offsets_out_of_scale:
        return {Text::then_slenderness, {arg("value", figure(h.length / h.beam, 3))}};
    case FindingId::draught_out_of_scale:
        return {Text::then_depth, {arg("value", figure(h.draught / h.beam, 3))}};
    case FindingId::kg_out_of_scale:
    case FindingId::kg_of_no_craft:
        return {Text::then_gm, {arg("value", figure(h.gm(), 3))}};
    default:
        return {Text::then_prismatic, {arg("value", figure(h.prismatic(), 2))}};
    }
}

// The cause in words: the value it would have (at its line where the
// finding stands at another) and the figure then.
Message cause_said(const FileCheck& check, const Ship& ship, FindingId id, std::size_t line,
                   const Candidate& c) {
    if (c.written == Written::unknown) {
        return c.words;
    }
    const Hull h = undone(ship, c.undo);
    const Message then = then_of(id, h);
    if (c.at == Quantity::half_breadth && c.written == Written::halved) {
        return {Text::cause_full_breadths_fitting, {arg("cause", c.words), arg("then", then)}};
    }
    const ValueRead& value = value_at(check, c.at);
    const std::string fitting = meant_text(check, c, value);
    if (c.undo.swap) {
        return {Text::cause_swapped_fitting,
                {arg("cause", c.words), arg("fitting", fitting),
                 arg("kg", shortest_decimal(ship.draught)), arg("then", then)}};
    }
    if (value.line != line) {
        return {Text::cause_fitting_at,
                {arg("cause", c.words), arg("fitting", fitting),
                 arg("line", std::to_string(value.line)), arg("then", then)}};
    }
    return {Text::cause_fitting,
            {arg("cause", c.words), arg("fitting", fitting), arg("then", then)}};
}

Message causes_said(std::vector<Message> causes) {
    switch (causes.size()) {
    case 1:
        return {Text::causes_one, {arg("first", std::move(causes[0]))}};
    case 2:
        return {Text::causes_two,
                {arg("first", std::move(causes[0])), arg("second", std::move(causes[1]))}};
    default:
        return {Text::causes_three,
                {arg("first", std::move(causes[0])), arg("second", std::move(causes[1])),
                 arg("third", std::move(causes[2]))}};
    }
}

// The finding's own statement of the figure the id is about, with the
// causes (or the figures no craft has) appended.
Message finding_said(FindingId id, const Hull& h, Message causes) {
    const double height = std::max(h.beam, h.draught);
    switch (id) {
    case FindingId::cannot_float:
    case FindingId::volume_too_small:
        return {id == FindingId::cannot_float ? Text::cannot_float : Text::volume_too_small,
                {arg("ratio", figure(h.prismatic(), 3)), arg("volume", figure(h.volume, 4)),
                 arg("area", figure(h.area, 4)), arg("draught", figure(h.draught, 4)),
                 arg("causes", std::move(causes))}};
    case FindingId::spacing_as_length:
        return {Text::spacing_as_length,
                {arg("length", figure(h.length, 4)), arg("ratio", figure(h.length / h.beam, 3)),
                 arg("beam", figure(h.beam, 4)), arg("longest", figure(LONGEST, 2)),
                 arg("causes", std::move(causes))}};
    case FindingId::offsets_out_of_scale:
        return {Text::offsets_out_of_scale,
                {arg("beam", figure(h.beam, 4)), arg("ratio", figure(h.beam / h.length, 3)),
                 arg("length", figure(h.length, 4)), arg("causes", std::move(causes))}};
    case FindingId::draught_out_of_scale: {
        const bool deep = h.draught / h.beam > 1.0;
        return {deep ? Text::draught_out_of_scale_deep : Text::draught_out_of_scale_shallow,
                {arg("draught", figure(h.draught, 4)),
                 arg("ratio", figure(deep ? h.draught / h.beam : h.beam / h.draught, 3)),
                 arg("beam", figure(h.beam, 4)), arg("causes", std::move(causes))}};
    }
    case FindingId::kg_out_of_scale:
        return {Text::kg_out_of_scale,
                {arg("kg", figure(h.kg, 4)), arg("ratio", figure(h.kg / height, 3)),
                 arg("beam", figure(h.beam, 4)), arg("draught", figure(h.draught, 4)),
                 arg("causes", std::move(causes))}};
    case FindingId::kg_of_no_craft:
        return {Text::kg_of_no_craft,
                {arg("kg", figure(h.kg, 4)), arg("gm", figure(h.gm(), 4)),
                 arg("ratio", figure(h.gm() / h.beam, 3)), arg("causes", std::move(causes))}};
    default:
        return {Text::hull_of_no_craft,
                {arg("length", figure(h.length, 4)),
                 arg("slenderness", figure(h.length / h.beam, 3)),
                 arg("breadth", figure(h.beam / h.draught, 3)),
                 arg("waterplane", figure(h.area / (h.length * h.beam), 3)),
                 arg("ratio", figure(h.prismatic(), 3)), arg("causes", std::move(causes))}};
    }
}

Text hint_of(FindingId id) {
    switch (id) {
    case FindingId::cannot_float:
        return Text::cannot_float_hint;
    case FindingId::volume_too_small:
        return Text::volume_too_small_hint;
    case FindingId::spacing_as_length:
        return Text::spacing_as_length_hint;
    case FindingId::offsets_out_of_scale:
        return Text::offsets_out_of_scale_hint;
    case FindingId::draught_out_of_scale:
        return Text::draught_out_of_scale_hint;
    case FindingId::kg_out_of_scale:
    case FindingId::kg_of_no_craft:
        return Text::hint_check_kg;
    default:
        return Text::hull_of_no_craft_hint;
    }
}

// The line a finding without a cause stands at: the value its figure is
// most directly of.
const ValueRead& line_of(const FileCheck& check, FindingId id) {
    switch (id) {
    case FindingId::spacing_as_length:
        return particular(check, Quantity::ordinate_spacing);
    case FindingId::offsets_out_of_scale:
        return value_at(check, Quantity::half_breadth);
    case FindingId::draught_out_of_scale:
        return particular(check, Quantity::mean_draught);
    case FindingId::kg_out_of_scale:
    case FindingId::kg_of_no_craft:
        return particular(check, Quantity::kg);
    default:
        return particular(check, Quantity::displacement);
    }
}

} // namespace

void kg_unknown_findings(const FileCheck& check, const Ship& ship, Findings& findings) {
    const ValueRead& kg = particular(check, Quantity::kg);
    if (ship.kg < 0.0f) {
        // A minus sign typed by mistake; the ship is judged without its KG.
        const std::string_view written = trimmed(kg.field);
        findings.add(
            FindingId::kg_negative, kg.line, column_of(kg),
            {Text::kg_negative, {arg("kg", shortest_decimal(ship.kg))}}, Text::kg_negative_hint,
            written.starts_with('-') ? number_fix(kg, written.substr(1), Applicability::unsafe)
                                     : std::nullopt);
    } else if (ship.kg == 0.0f) {
        // A blank reads 0: the centre of gravity on the keel, which no
        // craft has; named without a guess, and the ship judged without it.
        findings.add(
            FindingId::kg_of_no_craft, kg.line, column_of(kg),
            {Text::kg_of_no_craft_zero,
             {arg("kg", shortest_decimal(ship.kg)), arg("gm", figure(undone(ship, {}).gm(), 4))}},
            Text::kg_of_no_craft_zero_hint);
    }
}

void mistakes_finding(const FileCheck& check, const Ship& ship, const Hull& written,
                      const std::vector<const Candidate*>& named, Findings& findings) {
    const Candidate& likeliest = *named.front();
    const FindingId id = finding_of(written, likeliest.at, likeliest.undo.swap);
    const ValueRead& at = value_at(check, likeliest.at);
    std::vector<Message> causes;
    std::vector<Explanation> explanations;
    for (const Candidate* c : named) {
        causes.push_back(cause_said(check, ship, id, at.line, *c));
        const ValueRead& value = value_at(check, c->at);
        explanations.push_back({value.line, meant_text(check, *c, value), explanations.size() + 1});
    }
    // Mended only where one explanation stands alone.
    std::optional<Fix> fix = named.size() == 1 ? candidate_fix(check, likeliest) : std::nullopt;
    findings.add(id, at.line, column_of(at),
                 finding_said(id, written, causes_said(std::move(causes))), hint_of(id),
                 std::move(fix));
    findings.explain(std::move(explanations));
}

void no_craft_finding(const FileCheck& check, FindingId crossed, const Hull& written,
                      Findings& findings) {
    const ValueRead& at = line_of(check, crossed);
    findings.add(crossed, at.line, column_of(at),
                 finding_said(crossed, written, Text::causes_none_fit), hint_of(crossed));
    findings.explain({});
}

void craft_note(const FileCheck& check, const Hull& h, const Figures& z, bool meant,
                Findings& findings) {
    const Weight w = weigh(z);
    const Family family = row_family(w.likeliest);
    if (note_of(family) == Text::none) {
        return;
    }
    const std::vector<Text> crafts = noted_families(z, AS_LIKELY);
    const std::vector<Arg> volume_args{
        arg("ratio", figure(h.prismatic(), 3)), arg("volume", figure(h.volume, 4)),
        arg("area", figure(h.area, 4)), arg("draught", figure(h.draught, 4)),
        arg("crafts", craft_list(crafts))};
    if (family == Family::sailing_yacht_keel_draught) {
        const ValueRead& at = particular(check, Quantity::mean_draught);
        findings.add(FindingId::keel_draught, at.line, column_of(at),
                     {Text::keel_draught, volume_args}, Text::keel_draught_hint);
    } else if (family == Family::catamaran_demihull || family == Family::trimaran_float ||
               !(h.prismatic() > 1.0)) {
        const ValueRead& at = particular(check, Quantity::kg);
        findings.add(FindingId::kg_of_whole_ship, at.line, column_of(at),
                     {meant ? Text::kg_of_whole_ship_meant : Text::kg_of_whole_ship,
                      {arg("kg", figure(h.kg, 4)),
                       arg("ratio", figure(h.kg / std::max(h.beam, h.draught), 3)),
                       arg("beam", figure(h.beam, 4)), arg("draught", figure(h.draught, 4)),
                       arg("crafts", craft_list(crafts))}},
                     Text::kg_of_whole_ship_hint);
    } else {
        const ValueRead& at = particular(check, Quantity::displacement);
        findings.add(FindingId::wider_below_waterline, at.line, column_of(at),
                     {Text::wider_below_waterline, volume_args}, Text::wider_below_waterline_hint);
    }
}

} // namespace check::plausibility
