// SPDX-License-Identifier: MIT
// Values on their own: particulars that must be positive, half-breadths
// that cannot be negative, echoes the report cannot show; and the
// multipliers against both sets of Simpson's multipliers.
#include "check/findings.hpp"
#include "check/value_text.hpp"
#include "hydro/report_layouts.hpp"

#include <array>
#include <cstdio>

namespace check {
namespace {

using hydro::Quantity;

void sign_and_size(const ValueRead& value, Findings& findings) {
    const float v = *value.value;
    switch (value.what.quantity) {
    case Quantity::mean_draught:
    case Quantity::displacement:
    case Quantity::ordinate_spacing:
        if (!(v > 0.0f)) {
            findings.add(FindingId::not_positive, value.line, column_of(value),
                         "the " + describe(value.what) + " is " + shortest_decimal(v) +
                             ", but it must be greater than 0",
                         is_blank(value.field) ? "columns 1 to 12 are blank: write the value "
                                                 "there, with its decimal point"
                                               : "check the value and its sign");
        }
        break;
    case Quantity::half_breadth:
        if (v < 0.0f) {
            findings.add(FindingId::negative_half_breadth, value.line, column_of(value),
                         "the " + describe(value.what) + " is negative (" + shortest_decimal(v) +
                             ")",
                         "half-breadths are measured from the centreline outwards: write it "
                         "without the sign");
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
                     "the report cannot show the " + describe(value.what) + " " +
                         shortest_decimal(v) + " in its " + std::to_string(width) +
                         "-column field: it shows " + shown + " instead",
                     "tervox still uses the value; check that it is the one meant");
    }
}

// Compared with both sets of Simpson's multipliers, the readable ones.
void multipliers(const FileCheck& check, Findings& findings) {
    const std::array<const std::array<float, hydro::STATIONS>*, 2> sets{
        &hydro::SIMPSON_MULTIPLIERS, &hydro::SIMPSON_MULTIPLIERS_WHOLE_STATIONS};
    std::vector<std::size_t> differing[2];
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
    if (differing[0].empty() || differing[1].empty()) {
        return;
    }
    constexpr std::size_t LISTED = 3;
    std::string list;
    for (std::size_t i = 0; i < differing[0].size() && i < LISTED; ++i) {
        const std::size_t k = differing[0][i];
        list += std::string(i == 0 ? "" : ", ") + "station " +
                std::string(hydro::STATION_LABELS[k]) + " has " +
                shortest_decimal(*multiplier(check, k).value) + " (Simpson's " +
                shortest_decimal(hydro::SIMPSON_MULTIPLIERS[k]) + ")";
    }
    if (differing[0].size() > LISTED) {
        list += ", and " + std::to_string(differing[0].size() - LISTED) + " more";
    }
    const ValueRead& first = multiplier(check, differing[0].front());
    findings.add(FindingId::multipliers_not_simpson, first.line, column_of(first),
                 "the multipliers are not Simpson's for these stations: " + list +
                     (all ? "; they sum to " + figure(sum, 6) + ", not 60" : std::string()),
                 "Simpson's multipliers in file order are 1/2, 2, 1 1/2, 4, 2, 4, ..., 2, 4, "
                 "1 1/2, 2, 1/2 (0.5, 2., 1.5, 4., 2., ...), or, without half-station offsets, "
                 "1, 0, 4, 2, 4, ..., 2, 4, 0, 1");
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
    findings.add(FindingId::half_stations_without_offsets, first.line, column_of(first),
                 "the half-breadths of stations 1 1/2 and 20 1/2 are 0, while stations 2 and 20 "
                 "are " +
                     shortest_decimal(*half_breadth(check, 2).value) + " and " +
                     shortest_decimal(*half_breadth(check, hydro::HALF_20_IN_FILE - 1).value) +
                     " wide and the multipliers count the half stations (" +
                     shortest_decimal(*multiplier(check, hydro::HALF_1_IN_FILE).value) +
                     "): the waterplane comes out too small",
                 "enter the half-breadths of the half stations, or, for a hull without "
                 "half-station offsets, the multipliers 1, 0, 4, 2, 4, ..., 2, 4, 0, 1");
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
