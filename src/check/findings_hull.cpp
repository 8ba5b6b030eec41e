// SPDX-License-Identifier: MIT
// The values against each other, as one ship: the curve of half-breadths
// here, then the ship as a whole (the displaced volume against the
// waterplane and draught, the sizes of draught, KG, spacing and offsets
// against each other), judged in plausibility/ship.cpp against the figures
// of real craft. Every threshold admits every real hull in
// tests/hulls/correct and the correct hulls of the hull population.
#include "check/findings.hpp"
#include "check/fixes.hpp"
#include "check/plausibility/curve.hpp"
#include "check/plausibility/population.hpp"
#include "check/plausibility/ship.hpp"
#include "check/value_text.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <span>
#include <tuple>

namespace check {
namespace {

using hydro::Quantity;
using hydro::STATIONS;

// The waterplane's transverse moment of inertia by Simpson's rule, as BM
// takes it: I = 2/9 h times the sum of the multipliers times the cubes of
// the half-breadths.
constexpr double INERTIA = 2.0 / 9.0;

// --- The curve of half-breadths -------------------------------------------------

// A half-breadth above 1.5 times both neighbours is a spike, one below
// 1/1.6 of both a dip: a fair waterline has neither, as its only hump is its
// widest place, where the neighbours are nearly as wide.
constexpr double SPIKE = 1.5;
constexpr double DIP = 1.6;
// The stations next to the ends (1 1/2, 2, 20, 20 1/2) may dip: a bulb or a
// transom breaks the waterline there. Station indexes in file order.
constexpr bool near_an_end(std::size_t k) {
    return k <= 2 || k >= STATIONS - 3;
}
// A fall and rise smaller than this share of the widest half-breadth is
// the unevenness of measured offsets along a parallel middle body.
constexpr double UNEVENNESS = 0.03;

struct Neighbours {
    std::size_t left;
    std::size_t right;
    bool end; // an end station: both are on one side
};

Neighbours neighbours(std::size_t k) {
    if (k == 0) {
        return {1, 2, true};
    }
    if (k == STATIONS - 1) {
        return {STATIONS - 2, STATIONS - 3, true};
    }
    return {k - 1, k + 1, false};
}

// The half-breadth a fair curve through the neighbours has at station k:
// straight between them, or the nearer one at an end.
double expected_at(const std::array<double, STATIONS>& y, std::size_t k) {
    const Neighbours n = neighbours(k);
    if (n.end) {
        return y[n.left];
    }
    const auto& x = hydro::STATION_POSITIONS;
    return y[n.left] + (y[n.right] - y[n.left]) * (x[k] - x[n.left]) / (x[n.right] - x[n.left]);
}

// How far station k stands off the curve, or 0 when it is no outlier.
// Columns' waterlines have no bulb or transom: they may not dip next to an
// end either.
double off_curve(const std::array<double, STATIONS>& y, std::size_t k, bool columns = false) {
    const Neighbours n = neighbours(k);
    const double low = std::min(y[n.left], y[n.right]);
    const double high = std::max(y[n.left], y[n.right]);
    const bool spike = high > 0.0 && y[k] > SPIKE * high;
    const bool dip =
        !n.end && low > 0.0 && (y[k] == 0.0 || ((columns || !near_an_end(k)) && y[k] < low / DIP));
    if (!spike && !dip) {
        return 0.0;
    }
    return y[k] == 0.0 ? std::numeric_limits<double>::infinity()
                       : std::fabs(std::log(y[k] / expected_at(y, k)));
}

// The likely slip behind an outlier, and the value it would have.
struct Slip {
    double factor; // the value times this would fit
    int places;    // the same as a move of the decimal point
    bool halve;    // or as half the value written
    Text size;
    Text cause;
};

constexpr std::array<Slip, 5> SLIPS{{
    {0.1, -1, false, Text::slip_ten_times, Text::slip_point_one_place},
    {0.01, -2, false, Text::slip_hundred_times, Text::slip_point_two_places},
    {0.5, 0, true, Text::slip_twice, Text::slip_full_breadth},
    {10.0, 1, false, Text::slip_tenth, Text::slip_point_one_place},
    {100.0, 2, false, Text::slip_hundredth, Text::slip_point_two_places},
}};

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

// Station k's half-breadth as a slip of the written digits, named with the
// value the digits give; returns that value.
// `others`: the explanations about as likely, named beside it; the finding
// then mends nothing.
double slip_finding(const FileCheck& check, const std::array<double, STATIONS>& original,
                    std::size_t k, const Slip& slip, Findings& findings,
                    const Message& others = {}) {
    const ValueRead& value = half_breadth(check, k);
    const Neighbours n = neighbours(k);
    const std::string station = std::string(hydro::STATION_LABELS[k]);
    const Message around(
        n.end ? Text::around_next : Text::around_neighbours,
        {arg("left", figure(original[n.left], 4)), arg("right", figure(original[n.right], 4))});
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
    return y * slip.factor;
}

// Returns the half-breadth the station most likely meant: the slip's fit,
// or the curve's value where no slip fits (or none is to be guessed).
double outlier(const FileCheck& check, const std::array<double, STATIONS>& original,
               double expected, std::size_t k, Findings& findings, bool guess_slip = true) {
    const ValueRead& value = half_breadth(check, k);
    const Neighbours n = neighbours(k);
    const std::string station = std::string(hydro::STATION_LABELS[k]);
    const std::vector<Arg> sides{arg("left", figure(original[n.left], 4)),
                                 arg("right", figure(original[n.right], 4))};
    const Message around(n.end ? Text::around_next : Text::around_neighbours, sides);
    const double y = original[k];
    if (y == 0.0) {
        // "0 (its neighbours are 6.6 and 6.6)": the neighbours beside the 0, not a
        // range the 0 lies in.
        const Message around_are(n.end ? Text::around_next_are : Text::around_neighbours_are,
                                 sides);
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
        return expected;
    }
    const Slip* slip = nullptr;
    for (const Slip& candidate :
         guess_slip ? std::span<const Slip>(SLIPS) : std::span<const Slip>()) {
        const double fitting = y * candidate.factor;
        if (fitting > expected / DIP && fitting < expected * DIP) {
            slip = &candidate;
            break;
        }
    }
    const Message hint(Text::half_breadth_off_curve_hint, {arg("station", station)});
    if (slip != nullptr) {
        return slip_finding(check, original, k, *slip, findings);
    }
    findings.add(FindingId::half_breadth_off_curve, value.line, column_of(value),
                 {Text::half_breadth_off_curve_far,
                  {arg("station", station), arg("value", shortest_decimal(static_cast<float>(y))),
                   arg("around", around), arg("fit", figure(expected, 3))}},
                 hint);
    return expected;
}

// A fall and rise again away from the ends: stations swapped, or entered
// in a wrong order. Named as a swap when swapping two neighbours makes the
// curve fair there.
void falls_and_rises(const FileCheck& check, std::array<double, STATIONS> y, Findings& findings) {
    const double widest = *std::max_element(y.begin(), y.end());
    const double tolerance = UNEVENNESS * widest;
    for (std::size_t k = 3; k + 3 < STATIONS; ++k) {
        if (!(y[k] < y[k - 1] - tolerance && y[k] < y[k + 1] - tolerance)) {
            continue;
        }
        const ValueRead& value = half_breadth(check, k);
        const auto label = [](std::size_t s) { return std::string(hydro::STATION_LABELS[s]); };
        Message cause(Text::swapped_order);
        std::optional<Fix> fix;
        for (const std::size_t first : {k - 1, k}) {
            std::array<double, STATIONS> swapped = y;
            std::swap(swapped[first], swapped[first + 1]);
            if (plausibility::monotonic(swapped, first - 1, first + 2, tolerance)) {
                cause = Message(Text::swapped_pair,
                                {arg("first", label(first)), arg("second", label(first + 1))});
                fix = swap_fix(half_breadth(check, first), half_breadth(check, first + 1));
                break;
            }
        }
        findings.add(FindingId::half_breadths_swapped, value.line, column_of(value),
                     {Text::half_breadths_swapped,
                      {arg("a", label(k - 1)), arg("at_a", figure(y[k - 1], 4)), arg("b", label(k)),
                       arg("at_b", figure(y[k], 4)), arg("c", label(k + 1)),
                       arg("at_c", figure(y[k + 1], 4)), arg("cause", std::move(cause))}},
                     Text::half_breadths_swapped_hint, std::move(fix));
        return;
    }
}

using Curve = std::array<double, STATIONS>;

// The worst outlier first; then it stands at the curve, so that its
// neighbours are judged by the curve and not by it. For waterlines with
// open water between stations (a semi-submersible's columns), which no
// fair curve runs through.
void spikes_and_dips(const FileCheck& check, const Curve& original, Curve& y,
                     std::array<bool, STATIONS>& explained, Curve& meant, Findings& findings,
                     bool guess_slip = true) {
    constexpr int MOST_OUTLIERS = 4;
    // A semi-submersible's columns are alike: of a station and its
    // neighbour, each off the curve through the other, the one unlike the
    // columns' middle value is the slip, not the column's side beside it.
    const bool columns = plausibility::has_open_water(y);
    for (int round = 0; round < MOST_OUTLIERS; ++round) {
        std::vector<double> widths;
        for (std::size_t k = 0; k < STATIONS; ++k) {
            if (columns && y[k] > 0.0) {
                widths.push_back(y[k]);
            }
        }
        double middle = 0.0;
        if (!widths.empty()) {
            const auto at = widths.begin() + static_cast<std::ptrdiff_t>(widths.size() / 2);
            std::nth_element(widths.begin(), at, widths.end());
            middle = *at;
        }
        std::size_t worst = STATIONS;
        double worst_off = 0.0;
        double worst_unlike = -1.0;
        for (std::size_t k = 0; k < STATIONS; ++k) {
            const double off = explained[k] ? 0.0 : off_curve(y, k, columns);
            if (off > 0.0 && middle > 0.0 && y[k] > 0.0) {
                // Of the columns' stations, the one most unlike their
                // middle value; one like it only where none is unlike.
                const double unlike = std::fabs(std::log(y[k] / middle));
                if (worst == STATIONS || unlike > worst_unlike) {
                    worst = k;
                    worst_unlike = unlike;
                }
                continue;
            }
            if (worst_unlike < 0.0 && off > worst_off) {
                worst = k;
                worst_off = off;
            }
        }
        if (worst == STATIONS) {
            break;
        }
        // At a column's side, open water on one hand, the column's own
        // width on the other is what the station would have.
        const Neighbours n = neighbours(worst);
        const bool side = !n.end && (y[n.left] == 0.0) != (y[n.right] == 0.0);
        const double expected = side ? std::max(y[n.left], y[n.right]) : expected_at(y, worst);
        meant[worst] = outlier(check, original, expected, worst, findings, guess_slip);
        explained[worst] = true;
        y[worst] = expected;
    }
}

// Of stations k and k + 1 swapped, the one a finding names: the one that
// dips below both its neighbours (the first where neither or both do).
std::size_t swap_named_at(const Curve& original, std::size_t k) {
    const auto dips = [&](std::size_t s) {
        return s > 0 && s + 1 < STATIONS && original[s] < original[s - 1] &&
               original[s] < original[s + 1];
    };
    return dips(k + 1) && !dips(k) ? k + 1 : k;
}

// Two stations swapped, named with both values.
void swap_finding(const FileCheck& check, const Curve& original, std::size_t k, Findings& findings,
                  const Message& others = {}) {
    const ValueRead& value = half_breadth(check, swap_named_at(original, k));
    const std::size_t next_to = k > 0 ? k - 1 : k + 2;
    findings.add(FindingId::half_breadths_swapped, value.line, column_of(value),
                 {Text::half_breadths_swapped_pair,
                  {arg("first", std::string(hydro::STATION_LABELS[k])),
                   arg("at_first", figure(original[k], 4)),
                   arg("second", std::string(hydro::STATION_LABELS[k + 1])),
                   arg("at_second", figure(original[k + 1], 4)),
                   arg("near", std::string(hydro::STATION_LABELS[next_to])),
                   arg("at_near", figure(original[next_to], 4)), arg("others", others)}},
                 Text::half_breadths_swapped_hint,
                 others.empty() ? swap_fix(half_breadth(check, k), half_breadth(check, k + 1))
                                : std::nullopt);
}

// A slip's value as its explanation gives it: the digits with the point
// moved, or halved; for a swap, the other station's value written here.
std::string slip_value(const FileCheck& check, const Curve& original,
                       const plausibility::CurveSlip& slip) {
    if (slip.undo == plausibility::Undo::swap) {
        const std::size_t named = swap_named_at(original, slip.station);
        const std::size_t other = named == slip.station ? slip.station + 1 : slip.station;
        return std::string(trimmed(half_breadth(check, other).field));
    }
    if (slip.undo == plausibility::Undo::fill) {
        return figure(slip.undone[slip.station], 3);
    }
    const Slip& undo = SLIPS[static_cast<std::size_t>(slip.undo)];
    return moved_point(*half_breadth(check, slip.station).value, undo.places, undo.halve);
}

// The spacing, draught, volume and multipliers that tell the families whose
// body the curve may be: none where one is unread or not positive.
std::optional<plausibility::Body> body_of(const FileCheck& check) {
    plausibility::Body p;
    const hydro::ShipParticulars& particulars = check.data.particulars;
    if (!check.hull) {
        return std::nullopt;
    }
    p.spacing = particulars.ordinate_spacing;
    p.draught = particulars.mean_draught;
    p.volume = check.hull->volume;
    for (std::size_t k = 0; k < STATIONS; ++k) {
        p.multipliers[k] = *multiplier(check, k).value;
    }
    if (!(p.spacing > 0.0) || !(p.draught > 0.0)) {
        return std::nullopt;
    }
    return p;
}

// Whether the waterline is stranger than any craft's, or, with the body
// known, than those of the families whose body it makes.
bool strange_curve(const Curve& y, const std::optional<plausibility::Body>& body) {
    return plausibility::strangeness(y) > 1.0 ||
           (body && plausibility::strange_for_its_families(y, *body));
}

// The waterline against those of real craft: while it is stranger than any,
// the single slip whose undoing makes it most ordinary is named, at the line
// of the value to correct, and undone, so that a second slip elsewhere is
// found on its own. Where no slip makes it ordinary, no slip is guessed: the
// stations off the curve through their neighbours, or a fall and rise, are
// named as they stand, since no craft has such a waterline.
// Slips whose undone waterline is ordinary and about as fair as the
// likeliest's (its unfairness at most this share more) are named beside it,
// at most MOST_NAMED in all: the curve cannot tell them apart.
constexpr double AS_FAIR = 0.3;
constexpr std::size_t MOST_NAMED = 3;

// The line a slip is named at: a swap's at the station that dips.
std::size_t slip_line(const FileCheck& check, const Curve& original,
                      const plausibility::CurveSlip& slip) {
    return half_breadth(check, slip.undo == plausibility::Undo::swap
                                   ? swap_named_at(original, slip.station)
                                   : slip.station)
        .line;
}

// Another slip the curve cannot tell from the likeliest, in words.
Message other_slip(const FileCheck& check, const Curve& original,
                   const plausibility::CurveSlip& slip) {
    const auto label = [](std::size_t s) { return std::string(hydro::STATION_LABELS[s]); };
    if (slip.undo == plausibility::Undo::swap) {
        return {Text::curve_or_swap,
                {arg("first", label(slip.station)), arg("second", label(slip.station + 1))}};
    }
    return {Text::curve_or_slip,
            {arg("station", label(slip.station)),
             arg("cause", SLIPS[static_cast<std::size_t>(slip.undo)].cause),
             arg("fit", slip_value(check, original, slip))}};
}

// The waterline against those of real craft: while it is stranger than any,
// the single slip whose undoing makes it most ordinary is named, at the line
// of the value to correct, and undone, so that a second slip elsewhere is
// found on its own; slips about as fair are named beside it, and the finding
// then mends nothing. Where no slip makes it ordinary, no slip is guessed:
// the stations off the curve through their neighbours, or a fall and rise,
// are named as they stand, since no craft has such a waterline.
void ranked_slips(const FileCheck& check, const Curve& original, Curve& y,
                  std::array<bool, STATIONS>& explained, const std::array<bool, STATIONS>& follows,
                  Curve& meant, Findings& findings) {
    constexpr int MOST_SLIPS = 4;
    const std::optional<plausibility::Body> body = body_of(check);
    for (int round = 0; round < MOST_SLIPS && strange_curve(y, body); ++round) {
        const std::vector<plausibility::CurveSlip> slips =
            plausibility::curve_slips(y, explained, follows, body);
        if (slips.empty() || slips.front().strangeness > 1.0) {
            // Stranger than every craft's waterline, and no slip explains
            // it: its stations are named as they stand. A waterline only
            // unlike its families' is no craft's the checker can be sure of.
            if (plausibility::strangeness(y) > 1.0) {
                spikes_and_dips(check, original, y, explained, meant, findings, false);
                falls_and_rises(check, y, findings);
            }
            return;
        }
        const plausibility::CurveSlip& best = slips.front();
        const std::size_t k = best.station;
        std::vector<const plausibility::CurveSlip*> tied;
        if (best.undo != plausibility::Undo::fill) {
            for (auto other = slips.begin() + 1;
                 other != slips.end() && tied.size() + 1 < MOST_NAMED &&
                 other->strangeness <= 1.0 &&
                 other->unfairness <= best.unfairness * (1.0 + AS_FAIR);
                 ++other) {
                if (other->undo != plausibility::Undo::fill) {
                    tied.push_back(&*other);
                }
            }
        }
        Message others;
        if (tied.size() == 1) {
            others = other_slip(check, original, *tied[0]);
        } else if (tied.size() == 2) {
            others = {Text::curve_or_both,
                      {arg("first", other_slip(check, original, *tied[0])),
                       arg("second", other_slip(check, original, *tied[1]))}};
        }
        if (best.undo == plausibility::Undo::swap) {
            swap_finding(check, original, k, findings, others);
            meant[k] = original[k + 1];
            meant[k + 1] = original[k];
            explained[k + 1] = true;
        } else if (best.undo == plausibility::Undo::fill) {
            // At the curve's value: no slip of digits is guessed (a 0 has
            // none; a spike no slip explains has been weighed already).
            meant[k] = outlier(check, original, best.undone[k], k, findings, false);
        } else {
            meant[k] = slip_finding(check, original, k, SLIPS[static_cast<std::size_t>(best.undo)],
                                    findings, others);
        }
        explained[k] = true;
        // The slips named, in the JSON as the ship's findings give theirs.
        std::vector<Explanation> named{
            {slip_line(check, original, best), slip_value(check, original, best), 1}};
        named.reserve(1 + tied.size());
        std::transform(tied.begin(), tied.end(), std::back_inserter(named),
                       [&, rank = std::size_t{1}](const plausibility::CurveSlip* other) mutable {
                           return Explanation{slip_line(check, original, *other),
                                              slip_value(check, original, *other), ++rank};
                       });
        findings.explain(std::move(named));
        y = best.undone;
    }
}

// The 21 whole stations' offsets typed one after another into the 23
// places: the table ends in two blanks, station 1 1/2 holds station 2's
// value and station 20 station 21's. Named at station 20 1/2; the whole
// stations' values meant are those written one place earlier, the half
// stations' are not in the file.
bool typed_whole_stations(const FileCheck& check, const Curve& original, Curve& meant,
                          Findings& findings) {
    constexpr std::size_t LAST = STATIONS - 1;
    const auto blank = [&](std::size_t k) { return is_blank(half_breadth(check, k).field); };
    if (!blank(LAST) || !blank(LAST - 1) || blank(LAST - 2)) {
        return false;
    }
    const ValueRead& at = half_breadth(check, LAST - 1);
    findings.add(
        FindingId::half_breadths_shifted, at.line, column_of(at),
        {Text::half_breadths_shifted_whole,
         {arg("second", figure(original[1], 4)), arg("last", figure(original[LAST - 2], 4))}},
        Text::half_breadths_shifted_whole_hint);
    meant[0] = original[0];
    for (std::size_t k = 2; k < LAST - 1; ++k) {
        meant[k] = original[k - 1];
    }
    meant[LAST] = original[LAST - 2];
    meant[1] = expected_at(meant, 1);
    meant[LAST - 1] = expected_at(meant, LAST - 1);
    return true;
}

// A blank in the last place: a value left out, or a station skipped while
// typing, the rest one place early. Where the place before holds 0 after a
// waterline (an end's 0 one station early), it is named there.
void left_out_at_the_end(const FileCheck& check, const Curve& original, Curve& y,
                         std::array<bool, STATIONS>& explained, Curve& meant, Findings& findings) {
    constexpr std::size_t LAST = STATIONS - 1;
    if (explained[LAST] || !is_blank(half_breadth(check, LAST).field)) {
        return;
    }
    // (A hull without half-station offsets has 0 at both half stations.)
    const bool ends_early = original[LAST - 1] == 0.0 && original[LAST - 2] > 0.0 &&
                            (!explained[LAST - 1] || original[hydro::HALF_1_IN_FILE] != 0.0);
    const std::size_t k = ends_early ? LAST - 1 : LAST;
    const ValueRead& at = half_breadth(check, k);
    const std::string last = std::string(hydro::STATION_LABELS[LAST]);
    const std::string before = std::string(hydro::STATION_LABELS[k - 1]);
    findings.add(FindingId::half_breadth_off_curve, at.line, column_of(at),
                 {ends_early ? Text::half_breadth_off_curve_ends_early
                             : Text::half_breadth_off_curve_blank_last,
                  {arg("station", std::string(hydro::STATION_LABELS[k])), arg("last", last),
                   arg("before", before), arg("at_before", figure(original[k - 1], 4))}},
                 {Text::half_breadth_off_curve_hint_last,
                  {arg("station", std::string(hydro::STATION_LABELS[k])), arg("before", before),
                   arg("written", figure(original[k - 1], 4))}});
    explained[LAST] = true;
    if (ends_early) {
        explained[LAST - 1] = true;
        y[LAST - 1] = plausibility::fair_at(y, LAST - 1);
        meant[LAST - 1] = y[LAST - 1];
    } else {
        y[LAST] = plausibility::fair_at(y, LAST);
        meant[LAST] = y[LAST];
    }
    const std::optional<plausibility::Body> body = body_of(check);
    if (plausibility::has_open_water(y) || !strange_curve(y, body)) {
        return;
    }
    // Strange as written: the station skipped whose return makes the
    // waterline ordinary, so that the shift is not also named as slips. The
    // places shifted run from the one skipped to the place named (the end's
    // 0 one station early is the last station's value, shifted too).
    for (std::size_t skipped = 1; skipped < k; ++skipped) {
        if (std::any_of(explained.begin() + static_cast<std::ptrdiff_t>(skipped),
                        explained.begin() + static_cast<std::ptrdiff_t>(k),
                        [](bool e) { return e; })) {
            continue;
        }
        Curve back = original;
        for (std::size_t place = LAST; place > skipped; --place) {
            back[place] = original[place - 1];
        }
        back[skipped] = expected_at(back, skipped);
        if (!strange_curve(back, body)) {
            y = back;
            meant = back;
            std::fill(explained.begin() + static_cast<std::ptrdiff_t>(skipped), explained.end(),
                      true);
            return;
        }
    }
}

// The half-breadths as most likely meant: each outlier at the value its
// slip gives (or at the curve), a minus sign dropped (its own finding names
// it). The ship as a whole is judged from these, so that one slip gives one
// finding, not also a beam or a volume out of range. Nothing where a value
// is unread.

std::optional<Curve> half_breadth_curve(const FileCheck& check, Findings& findings) {
    std::array<double, STATIONS> y{};
    for (std::size_t k = 0; k < STATIONS; ++k) {
        const std::optional<float>& value = half_breadth(check, k).value;
        if (!value || !std::isfinite(*value)) {
            return std::nullopt;
        }
        // A negative half-breadth is judged by its size: a sign slip must
        // not hide a decimal slip beside it.
        y[k] = std::fabs(*value);
    }
    const std::array<double, STATIONS> original = y;
    Curve meant = y;
    // A station whose multiplier is 0 counts for nothing (a hull taken off
    // a lines plan at fewer stations): its half-breadth, 0 as often as not,
    // is not judged, and the curve runs straight across it between the
    // stations that count; so do the half stations of a hull without
    // half-station offsets. A slip undone at a neighbour moves them too.
    std::array<bool, STATIONS> follows{};
    for (std::size_t k = 0; k < STATIONS; ++k) {
        const std::optional<float>& m = multiplier(check, k).value;
        follows[k] = m && *m == 0.0f;
    }
    if (findings.found(FindingId::half_stations_without_offsets)) {
        follows[hydro::HALF_1_IN_FILE] = follows[hydro::HALF_20_IN_FILE] = true;
    }
    std::array<bool, STATIONS> explained = follows;
    plausibility::follow_the_line(y, follows);
    if (typed_whole_stations(check, original, meant, findings)) {
        return meant;
    }
    left_out_at_the_end(check, original, y, explained, meant, findings);
    // Every other blank: a value left out, at the curve's value.
    for (std::size_t k = 0; k < STATIONS; ++k) {
        if (!explained[k] && original[k] == 0.0 && is_blank(half_breadth(check, k).field)) {
            const double fair = plausibility::fair_at(y, k);
            meant[k] = outlier(check, original, fair, k, findings);
            explained[k] = true;
            y[k] = fair;
        }
    }
    if (plausibility::has_open_water(y)) {
        spikes_and_dips(check, original, y, explained, meant, findings);
        falls_and_rises(check, y, findings);
    } else {
        ranked_slips(check, original, y, explained, follows, meant, findings);
    }
    return meant;
}

// --- The ship as a whole ----------------------------------------------------------
//
// Judged in plausibility/ship.cpp, from the hull as the curve takes it to be meant.

// The hull's figures with the half-breadths as the curve's findings take
// them to be meant: the waterplane area scaled by the change in Simpson's
// sum, the beam from the widest meant half-breadth.
HullFigures as_meant(const FileCheck& check, const HullFigures& written, const Curve& meant) {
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
    const std::optional<Curve> meant = half_breadth_curve(check, findings);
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
