// SPDX-License-Identifier: MIT
// Values on their own: particulars that must be positive, half-breadths
// that cannot be negative, echoes the report cannot show; and the
// multipliers against the sets of Simpson's multipliers.
#include "check/findings.hpp"
#include "check/fixes.hpp"
#include "check/value_text.hpp"
#include "hydro/report_layouts.hpp"

#include <array>
#include <cstdio>

namespace check {
namespace {

using hydro::Quantity;
using Multipliers = std::array<float, hydro::STATIONS>;

// The multipliers of `set` written in place of the others, or nullopt when
// a multiplier is unreadable or its columns cannot hold the new one.
std::optional<Fix> write_multipliers(const FileCheck& check, const Multipliers& set,
                                     Applicability applicability) {
    Fix fix{applicability, {}};
    for (std::size_t k = 0; k < hydro::STATIONS; ++k) {
        const ValueRead& m = multiplier(check, k);
        if (!m.value) {
            return std::nullopt;
        }
        if (*m.value == set[k]) {
            continue;
        }
        std::optional<Edit> edit = number_edit(m, field_number(shortest_decimal(set[k])));
        if (!edit) {
            return std::nullopt;
        }
        fix.edits.push_back(std::move(*edit));
    }
    return fix;
}

// Simpson's multipliers where the half-breadths show which are meant: the
// set with the half stations where both have offsets, the set without them
// where both are 0. A few multipliers mistyped are mended for sure; more
// differing may be another rule of integration meant, so that the fix is
// a guess.
std::optional<Fix> simpson_fix(const FileCheck& check) {
    const std::optional<float>& y_1 = half_breadth(check, hydro::HALF_1_IN_FILE).value;
    const std::optional<float>& y_20 = half_breadth(check, hydro::HALF_20_IN_FILE).value;
    if (!y_1 || !y_20) {
        return std::nullopt;
    }
    const Multipliers* set = nullptr;
    if (*y_1 > 0.0f && *y_20 > 0.0f) {
        set = &hydro::SIMPSON_MULTIPLIERS;
    } else if (*y_1 == 0.0f && *y_20 == 0.0f) {
        set = &hydro::SIMPSON_MULTIPLIERS_WHOLE_STATIONS;
    } else {
        return std::nullopt;
    }
    constexpr std::size_t FEW = 3;
    std::optional<Fix> fix = write_multipliers(check, *set, Applicability::safe);
    if (fix && fix->edits.size() > FEW) {
        fix->applicability = Applicability::unsafe;
    }
    return fix;
}

// The value without its minus sign: a sign typed by mistake.
std::optional<Fix> sign_fix(const ValueRead& value) {
    const std::string_view text = trimmed(value.field);
    if (!text.starts_with('-')) {
        return std::nullopt;
    }
    return number_fix(value, text.substr(1), Applicability::unsafe);
}

void sign_and_size(const ValueRead& value, Findings& findings) {
    const float v = *value.value;
    switch (value.what.quantity) {
    case Quantity::mean_draught:
    case Quantity::displacement:
    case Quantity::ordinate_spacing:
        if (!(v > 0.0f)) {
            findings.add(FindingId::not_positive, value.line, column_of(value),
                         {Text::not_positive,
                          {arg("value", describe(value.what)), arg("shown", shortest_decimal(v))}},
                         is_blank(value.field) ? Text::not_positive_hint_blank
                                               : Text::not_positive_hint);
        }
        break;
    case Quantity::half_breadth:
        if (v < 0.0f) {
            findings.add(FindingId::negative_half_breadth, value.line, column_of(value),
                         {Text::negative_half_breadth,
                          {arg("value", describe(value.what)), arg("shown", shortest_decimal(v))}},
                         Text::negative_half_breadth_hint, sign_fix(value));
        }
        break;
    case Quantity::kg:
    case Quantity::multiplier:
        break;
    }
    // The echo of the particulars and half-breadths shows what was read.
    if (value.what.quantity == Quantity::multiplier) {
        return;
    }
    const int width = value.what.quantity == Quantity::half_breadth
                          ? hydro::HALF_BREADTH_FIELD_WIDTH
                          : hydro::VALUE_FIELD_WIDTH;
    const std::string shown = report_field(v, width);
    if (shown.find('*') != std::string::npos) {
        findings.add(FindingId::echo_not_shown, value.line, column_of(value),
                     {Text::echo_not_shown,
                      {arg("value", describe(value.what)), arg("shown", shortest_decimal(v)),
                       arg("width", std::to_string(width)), arg("report", shown)}},
                     Text::echo_not_shown_hint);
    }
}

// Compared with each set of Simpson's multipliers, the readable ones.
void multipliers(const FileCheck& check, Findings& findings) {
    const std::array<const std::array<float, hydro::STATIONS>*, 3> sets{
        &hydro::SIMPSON_MULTIPLIERS, &hydro::SIMPSON_MULTIPLIERS_WHOLE_STATIONS,
        &hydro::SIMPSON_MULTIPLIERS_PLAN_STATIONS};
    std::array<std::vector<std::size_t>, 3> differing;
    double sum = 0.0;
    bool all = true;
    for (std::size_t k = 0; k < hydro::STATIONS; ++k) {
        if (!multiplier(check, k).value) {
            all = false;
            continue;
        }
        const float m = *multiplier(check, k).value;
        sum += m;
        for (std::size_t set = 0; set < sets.size(); ++set) {
            if (m != (*sets[set])[k]) {
                differing[set].push_back(k);
            }
        }
    }
    if (differing[0].empty() || differing[1].empty() || differing[2].empty()) {
        return;
    }
    constexpr std::size_t LISTED = 3;
    Message list;
    for (std::size_t i = 0; i < differing[0].size() && i < LISTED; ++i) {
        const std::size_t k = differing[0][i];
        Message item(Text::multipliers_item,
                     {arg("station", std::string(hydro::STATION_LABELS[k])),
                      arg("value", shortest_decimal(*multiplier(check, k).value)),
                      arg("simpson", shortest_decimal(hydro::SIMPSON_MULTIPLIERS[k]))});
        list = i == 0 ? std::move(item)
                      : Message(Text::list_next,
                                {arg("list", std::move(list)), arg("item", std::move(item))});
    }
    if (differing[0].size() > LISTED) {
        list =
            Message(Text::list_more, {arg("list", std::move(list)),
                                      arg("count", std::to_string(differing[0].size() - LISTED))});
    }
    const ValueRead& first = multiplier(check, differing[0].front());
    Message finding(Text::multipliers_not_simpson, {arg("list", std::move(list))});
    if (all) {
        finding.text = Text::multipliers_not_simpson_sum;
        finding.args.push_back(arg("sum", figure(sum, 6)));
    }
    findings.add(FindingId::multipliers_not_simpson, first.line, column_of(first),
                 std::move(finding), Text::multipliers_not_simpson_hint, simpson_fix(check));
}

// Both half stations at 0 inside a hull that is wider at stations 2 and
// 20, while their multipliers count them: a hull without half-station
// offsets entered with the multipliers of one that has them.
void half_stations(const FileCheck& check, Findings& findings) {
    const std::size_t halves[] = {hydro::HALF_1_IN_FILE, hydro::HALF_20_IN_FILE};
    const std::size_t inner[] = {hydro::HALF_1_IN_FILE + 1, hydro::HALF_20_IN_FILE - 1};
    for (std::size_t i = 0; i < 2; ++i) {
        const ValueRead& y = half_breadth(check, halves[i]);
        const ValueRead& m = multiplier(check, halves[i]);
        const ValueRead& next = half_breadth(check, inner[i]);
        if (!y.value || !m.value || !next.value || *y.value != 0.0f || *m.value == 0.0f ||
            !(*next.value > 0.0f)) {
            return;
        }
    }
    const ValueRead& first = half_breadth(check, hydro::HALF_1_IN_FILE);
    findings.add(
        FindingId::half_stations_without_offsets, first.line, column_of(first),
        {Text::half_stations_without_offsets,
         {arg("at_2", shortest_decimal(*half_breadth(check, 2).value)),
          arg("at_20", shortest_decimal(*half_breadth(check, hydro::HALF_20_IN_FILE - 1).value)),
          arg("multiplier", shortest_decimal(*multiplier(check, hydro::HALF_1_IN_FILE).value))}},
        Text::half_stations_without_offsets_hint,
        write_multipliers(check, hydro::SIMPSON_MULTIPLIERS_WHOLE_STATIONS, Applicability::unsafe));
}

} // namespace

void value_findings(const FileCheck& check, const FieldScan& scan, Findings& findings) {
    for (const ValueRead& value : check.values) {
        if (value.line != 0 && value.value && value.line < scan.shifted_from) {
            sign_and_size(value, findings);
        }
    }
    if (scan.shifted_from == static_cast<std::size_t>(-1)) {
        multipliers(check, findings);
        half_stations(check, findings);
    }
}

} // namespace check
