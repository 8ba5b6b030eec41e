// SPDX-License-Identifier: MIT
// The words of the curve's findings (curve_words.hpp): the texts each
// finding on the half-breadths says, with the values, stations and
// neighbours it names, and the fix it offers.
#include "check/plausibility/curve_words.hpp"

#include "check/fixes.hpp"
#include "check/value_text.hpp"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <utility>

namespace check::plausibility {
namespace {

using hydro::STATIONS;

// How a slip of digits is told: the value meant as the point moved `places`
// (or as half the value written), the size of the slip and its cause; in
// the order of DIGIT_SLIPS.
struct SlipWords {
    int places; // the same as a move of the decimal point
    bool halve; // or as half the value written
    Text size;
    Text cause;
};

constexpr std::array SLIPS{
    SlipWords{-1, false, Text::slip_ten_times, Text::slip_point_one_place},
    SlipWords{-2, false, Text::slip_hundred_times, Text::slip_point_two_places},
    SlipWords{0, true, Text::slip_twice, Text::slip_full_breadth},
    SlipWords{1, false, Text::slip_tenth, Text::slip_point_one_place},
    SlipWords{2, false, Text::slip_hundredth, Text::slip_point_two_places},
};
static_assert(SLIPS.size() == DIGIT_SLIPS.size());

// The words of a slip of digits (not a swap, not a fill).
const SlipWords& words_of(Undo undo) {
    return SLIPS.at(static_cast<std::size_t>(undo));
}

std::string label(std::size_t k) {
    return std::string(hydro::STATION_LABELS[k]);
}

// Where along the hull station k stands: next to an end (the stations
// where a bulb or a transom breaks the waterline), in the middle third, or
// between.
Text where_along(std::size_t k) {
    const double x = hydro::STATION_POSITIONS[k];
    const double length = hydro::STATION_POSITIONS[STATIONS - 1];
    if (near_an_end(k)) {
        return Text::where_next_to_end;
    }
    return x >= length / 3.0 && x <= 2.0 * length / 3.0 ? Text::where_amidships
                                                        : Text::where_between;
}

// Station k's neighbours in words ("its neighbours' 6.6 and 6.4", or at an
// end "the next stations' 6.6 and 6.4"): `at_end` or `between` with the two
// values as they stand.
Message around_station(const Waterline& original, std::size_t k, Text at_end, Text between) {
    const Neighbours n = neighbours(k);
    return {n.end ? at_end : between,
            {arg("left", figure(original[n.left], 4)), arg("right", figure(original[n.right], 4))}};
}

// Of stations k and k + 1 swapped, the one a finding names: the one that
// dips below both its neighbours (the first where neither or both do).
std::size_t swap_named_at(const Waterline& original, std::size_t k) {
    const auto dips = [&](std::size_t s) {
        return s > 0 && s + 1 < STATIONS && original[s] < original[s - 1] &&
               original[s] < original[s + 1];
    };
    return dips(k + 1) && !dips(k) ? k + 1 : k;
}

// A slip's value as its explanation gives it: the digits with the point
// moved, or halved; for a swap, the other station's value written here.
std::string slip_value(const FileCheck& check, const Waterline& original, const CurveSlip& slip) {
    if (slip.undo == Undo::swap) {
        const std::size_t named = swap_named_at(original, slip.station);
        const std::size_t other = named == slip.station ? slip.station + 1 : slip.station;
        return std::string(trimmed(half_breadth(check, other).field));
    }
    if (slip.undo == Undo::fill) {
        return figure(slip.undone[slip.station], 3);
    }
    const SlipWords& undo = words_of(slip.undo);
    return moved_point(*half_breadth(check, slip.station).value, undo.places, undo.halve);
}

// The line a slip is named at: a swap's at the station that dips.
std::size_t slip_line(const FileCheck& check, const Waterline& original, const CurveSlip& slip) {
    return half_breadth(check, slip.undo == Undo::swap ? swap_named_at(original, slip.station)
                                                       : slip.station)
        .line;
}

// Another slip the curve cannot tell from the likeliest, in words.
Message other_slip(const FileCheck& check, const Waterline& original, const CurveSlip& slip) {
    if (slip.undo == Undo::swap) {
        return {Text::curve_or_swap,
                {arg("first", label(slip.station)), arg("second", label(slip.station + 1))}};
    }
    return {Text::curve_or_slip,
            {arg("station", label(slip.station)), arg("cause", words_of(slip.undo).cause),
             arg("fit", slip_value(check, original, slip))}};
}

} // namespace

double slip_finding(const FileCheck& check, const Waterline& original, std::size_t k, Undo undo,
                    Findings& findings, const Message& others) {
    const SlipWords& slip = words_of(undo);
    const ValueRead& value = half_breadth(check, k);
    const std::string station = label(k);
    const Message around = around_station(original, k, Text::around_next, Text::around_neighbours);
    const double y = original[k];
    const std::string fit = moved_point(static_cast<float>(y), slip.places, slip.halve);
    findings.add(FindingId::half_breadth_off_curve, value.line, column_of(value),
                 {Text::half_breadth_off_curve_slip,
                  {arg("station", station), arg("value", shortest_decimal(static_cast<float>(y))),
                   arg("size", slip.size), arg("around", around), arg("cause", slip.cause),
                   arg("fit", fit), arg("others", others)}},
                 {Text::half_breadth_off_curve_hint, {arg("station", station)}},
                 others.empty() ? number_fix(value, field_number(fit), Applicability::unsafe)
                                : std::nullopt);
    return y * DIGIT_SLIPS.at(static_cast<std::size_t>(undo)).factor;
}

void zero_finding(const FileCheck& check, const Waterline& original, double expected, std::size_t k,
                  Findings& findings) {
    const ValueRead& value = half_breadth(check, k);
    const std::string station = label(k);
    // "0 (its neighbours are 6.6 and 6.6)": the neighbours beside the 0, not a
    // range the 0 lies in.
    const Message around_are =
        around_station(original, k, Text::around_next_are, Text::around_neighbours_are);
    const std::string fit = figure(expected, 3);
    // A 0 written says where the waterline would dip; a blank is a value
    // left out.
    const bool blank = is_blank(value.field);
    std::vector<Arg> args{arg("station", station), arg("around", around_are)};
    if (!blank) {
        args.push_back(arg("where", where_along(k)));
    }
    findings.add(
        FindingId::half_breadth_off_curve, value.line, column_of(value),
        {blank ? Text::half_breadth_off_curve_blank : Text::half_breadth_off_curve_zero,
         std::move(args)},
        {Text::half_breadth_off_curve_hint_write, {arg("station", station), arg("fit", fit)}},
        number_fix(value, field_number(fit), Applicability::unsafe));
}

void far_finding(const FileCheck& check, const Waterline& original, double expected, std::size_t k,
                 Findings& findings) {
    const ValueRead& value = half_breadth(check, k);
    const std::string station = label(k);
    const Message around = around_station(original, k, Text::around_next, Text::around_neighbours);
    const double y = original[k];
    findings.add(FindingId::half_breadth_off_curve, value.line, column_of(value),
                 {Text::half_breadth_off_curve_far,
                  {arg("station", station), arg("value", shortest_decimal(static_cast<float>(y))),
                   arg("around", around), arg("fit", figure(expected, 3))}},
                 {Text::half_breadth_off_curve_hint, {arg("station", station)}});
}

void falls_and_rises_finding(const FileCheck& check, const Waterline& y, std::size_t k,
                             std::optional<std::size_t> first, Findings& findings) {
    const ValueRead& value = half_breadth(check, k);
    Message cause(Text::swapped_order);
    std::optional<Fix> fix;
    if (first) {
        cause = Message(Text::swapped_pair,
                        {arg("first", label(*first)), arg("second", label(*first + 1))});
        fix = swap_fix(half_breadth(check, *first), half_breadth(check, *first + 1));
    }
    findings.add(FindingId::half_breadths_swapped, value.line, column_of(value),
                 {Text::half_breadths_swapped,
                  {arg("a", label(k - 1)), arg("at_a", figure(y[k - 1], 4)), arg("b", label(k)),
                   arg("at_b", figure(y[k], 4)), arg("c", label(k + 1)),
                   arg("at_c", figure(y[k + 1], 4)), arg("cause", std::move(cause))}},
                 Text::half_breadths_swapped_hint, std::move(fix));
}

void swap_finding(const FileCheck& check, const Waterline& original, std::size_t k,
                  Findings& findings, const Message& others) {
    const ValueRead& value = half_breadth(check, swap_named_at(original, k));
    const std::size_t next_to = k > 0 ? k - 1 : k + 2;
    findings.add(FindingId::half_breadths_swapped, value.line, column_of(value),
                 {Text::half_breadths_swapped_pair,
                  {arg("first", label(k)), arg("at_first", figure(original[k], 4)),
                   arg("second", label(k + 1)), arg("at_second", figure(original[k + 1], 4)),
                   arg("near", label(next_to)), arg("at_near", figure(original[next_to], 4)),
                   arg("others", others)}},
                 Text::half_breadths_swapped_hint,
                 others.empty() ? swap_fix(half_breadth(check, k), half_breadth(check, k + 1))
                                : std::nullopt);
}

Message others_said(const FileCheck& check, const Waterline& original,
                    const std::vector<const CurveSlip*>& tied) {
    Message others;
    if (tied.size() == 1) {
        others = other_slip(check, original, *tied[0]);
    } else if (tied.size() == 2) {
        others = {Text::curve_or_both,
                  {arg("first", other_slip(check, original, *tied[0])),
                   arg("second", other_slip(check, original, *tied[1]))}};
    }
    return others;
}

void explain_slips(const FileCheck& check, const Waterline& original, const CurveSlip& best,
                   const std::vector<const CurveSlip*>& tied, Findings& findings) {
    std::vector<Explanation> named{
        {slip_line(check, original, best), slip_value(check, original, best), 1}};
    named.reserve(1 + tied.size());
    std::transform(tied.begin(), tied.end(), std::back_inserter(named),
                   [&, rank = std::size_t{1}](const CurveSlip* other) mutable {
                       return Explanation{slip_line(check, original, *other),
                                          slip_value(check, original, *other), ++rank};
                   });
    findings.explain(std::move(named));
}

void typed_whole_stations_finding(const FileCheck& check, const Waterline& original,
                                  Findings& findings) {
    constexpr std::size_t LAST = STATIONS - 1;
    const ValueRead& at = half_breadth(check, LAST - 1);
    findings.add(
        FindingId::half_breadths_shifted, at.line, column_of(at),
        {Text::half_breadths_shifted_whole,
         {arg("second", figure(original[1], 4)), arg("last", figure(original[LAST - 2], 4))}},
        Text::half_breadths_shifted_whole_hint);
}

void left_out_at_the_end_finding(const FileCheck& check, const Waterline& original, std::size_t k,
                                 bool ends_early, Findings& findings) {
    constexpr std::size_t LAST = STATIONS - 1;
    const ValueRead& at = half_breadth(check, k);
    const std::string last = label(LAST);
    const std::string before = label(k - 1);
    findings.add(FindingId::half_breadth_off_curve, at.line, column_of(at),
                 {ends_early ? Text::half_breadth_off_curve_ends_early
                             : Text::half_breadth_off_curve_blank_last,
                  {arg("station", label(k)), arg("last", last), arg("before", before),
                   arg("at_before", figure(original[k - 1], 4))}},
                 {Text::half_breadth_off_curve_hint_last,
                  {arg("station", label(k)), arg("before", before),
                   arg("written", figure(original[k - 1], 4))}});
}

} // namespace check::plausibility
