// SPDX-License-Identifier: MIT
// The values against each other, as one ship: the curve of half-breadths,
// the displaced volume against the waterplane and draught, and the sizes of
// draught, KG, spacing and offsets against each other. Every threshold
// admits every real hull in tests/hulls/correct (barges, fine yachts, a
// catamaran demihull, a double-ender, offsets stern to bow, a deep-draught
// ship, a planing hull, a pontoon at light draught); the figures of those
// hulls and of the mistaken ones beside them are what the thresholds were
// set between. Where a mistake has a likely cause, the finding names it
// with the value that would fit.
#include "check/craft_families.hpp"
#include "check/findings.hpp"
#include "check/fixes.hpp"
#include "check/plausibility/population.hpp"
#include "check/value_text.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <tuple>

namespace check {
namespace {

using hydro::Quantity;
using hydro::STATIONS;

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
double off_curve(const std::array<double, STATIONS>& y, std::size_t k) {
    const Neighbours n = neighbours(k);
    const double low = std::min(y[n.left], y[n.right]);
    const double high = std::max(y[n.left], y[n.right]);
    const bool spike = high > 0.0 && y[k] > SPIKE * high;
    const bool dip = !n.end && low > 0.0 && (y[k] == 0.0 || (!near_an_end(k) && y[k] < low / DIP));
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

// Returns the half-breadth the station most likely meant: the slip's fit,
// or the curve's value where no slip fits.
double outlier(const FileCheck& check, const std::array<double, STATIONS>& original,
               double expected, std::size_t k, Findings& findings) {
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
    for (const Slip& candidate : SLIPS) {
        const double fitting = y * candidate.factor;
        if (fitting > expected / DIP && fitting < expected * DIP) {
            slip = &candidate;
            break;
        }
    }
    const Message hint(Text::half_breadth_off_curve_hint, {arg("station", station)});
    if (slip != nullptr) {
        const std::string fit = moved_point(static_cast<float>(y), slip->places, slip->halve);
        findings.add(
            FindingId::half_breadth_off_curve, value.line, column_of(value),
            {Text::half_breadth_off_curve_slip,
             {arg("station", station), arg("value", shortest_decimal(static_cast<float>(y))),
              arg("size", slip->size), arg("around", around), arg("cause", slip->cause),
              arg("fit", fit)}},
            hint, number_fix(value, field_number(fit), Applicability::unsafe));
        return y * slip->factor;
    }
    findings.add(FindingId::half_breadth_off_curve, value.line, column_of(value),
                 {Text::half_breadth_off_curve_far,
                  {arg("station", station), arg("value", shortest_decimal(static_cast<float>(y))),
                   arg("around", around), arg("fit", figure(expected, 3))}},
                 hint);
    return expected;
}

// Is the run y[a..b] rising or falling throughout, within the unevenness?
bool monotonic(const std::array<double, STATIONS>& y, std::size_t a, std::size_t b,
               double tolerance) {
    bool rising = true;
    bool falling = true;
    for (std::size_t k = a; k < b; ++k) {
        rising = rising && y[k + 1] >= y[k] - tolerance;
        falling = falling && y[k + 1] <= y[k] + tolerance;
    }
    return rising || falling;
}

// The two values' numbers written each in the other's columns.
std::optional<Fix> swap_fix(const ValueRead& a, const ValueRead& b) {
    std::optional<Edit> to_a = number_edit(a, trimmed(b.field));
    std::optional<Edit> to_b = number_edit(b, trimmed(a.field));
    if (!to_a || !to_b) {
        return std::nullopt;
    }
    return Fix{Applicability::unsafe, {std::move(*to_a), std::move(*to_b)}};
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
            if (monotonic(swapped, first - 1, first + 2, tolerance)) {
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

// The half-breadths as most likely meant: each outlier at the value its
// slip gives (or at the curve), a minus sign dropped (its own finding names
// it). The ship as a whole is judged from these, so that one slip gives one
// finding, not also a beam or a volume out of range. Nothing where a value
// is unread.
using Curve = std::array<double, STATIONS>;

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
    std::array<bool, STATIONS> explained{};
    // A station whose multiplier is 0 counts for nothing (a hull taken off
    // a lines plan at fewer stations): its half-breadth, 0 as often as not,
    // is not judged, and the curve runs straight across it between the
    // stations that count.
    std::array<bool, STATIONS> counted{};
    for (std::size_t k = 0; k < STATIONS; ++k) {
        const std::optional<float>& m = multiplier(check, k).value;
        counted[k] = !m || *m != 0.0f;
    }
    const auto& x = hydro::STATION_POSITIONS;
    for (std::size_t k = 0; k < STATIONS; ++k) {
        if (counted[k]) {
            continue;
        }
        explained[k] = true;
        std::size_t before = k;
        std::size_t after = k;
        while (before > 0 && !counted[before]) {
            --before;
        }
        while (after + 1 < STATIONS && !counted[after]) {
            ++after;
        }
        if (counted[before] && counted[after]) {
            y[k] = y[before] + (y[after] - y[before]) * (x[k] - x[before]) / (x[after] - x[before]);
        }
    }
    if (findings.found(FindingId::half_stations_without_offsets)) {
        explained[hydro::HALF_1_IN_FILE] = explained[hydro::HALF_20_IN_FILE] = true;
        y[hydro::HALF_1_IN_FILE] = expected_at(y, hydro::HALF_1_IN_FILE);
        y[hydro::HALF_20_IN_FILE] = expected_at(y, hydro::HALF_20_IN_FILE);
    }
    // The worst outlier first; then it stands at the curve, so that its
    // neighbours are judged by the curve and not by it.
    constexpr int MOST_OUTLIERS = 4;
    for (int round = 0; round < MOST_OUTLIERS; ++round) {
        std::size_t worst = STATIONS;
        double worst_off = 0.0;
        for (std::size_t k = 0; k < STATIONS; ++k) {
            const double off = explained[k] ? 0.0 : off_curve(y, k);
            if (off > worst_off) {
                worst = k;
                worst_off = off;
            }
        }
        if (worst == STATIONS) {
            break;
        }
        const double expected = expected_at(y, worst);
        meant[worst] = outlier(check, original, expected, worst, findings);
        explained[worst] = true;
        y[worst] = expected;
    }
    falls_and_rises(check, y, findings);
    return meant;
}

// --- The ship as a whole ----------------------------------------------------------

// V / (A T): Morrish's KB takes it; a box has 1, and no hull holds more
// volume than its waterplane times its draught (a little over 1 is left to
// the rounding of single-precision inputs and a bulb below the waterline).
// Below TOO_LITTLE no ship floats: a V-shaped hull, the finest, has 1/2.
constexpr double CANNOT_FLOAT = 1.05;
constexpr double TOO_LITTLE = 0.45;
// A likely cause must bring the figure to where real hulls are.
constexpr double FAIR_LOW = 0.45;

// L / B above this: no hull (a racing shell has 30). Below SHORTEST: the
// offsets are in another unit than the spacing.
constexpr double LONGEST = 40.0;
constexpr double SHORTEST = 0.5;
constexpr double FAIR_LENGTH_LOW = 1.5;
// T / B above DEEPEST: no floating hull; below SHALLOWEST: no hull either
// (a pontoon at light draught has 1/25).
constexpr double DEEPEST = 3.0;
constexpr double SHALLOWEST = 1.0 / 60.0;
// KG above this many times the larger of B and T: no craft (a demihull's
// KG, that of the whole catamaran, reaches 1.6 times its own beam).
constexpr double HIGHEST_KG = 2.2;

constexpr double FOOT = 0.3048;
constexpr double KILONEWTONS_PER_TONNE = 9.81;

// A cause whose undone hull reaches this much less far towards the edges of
// its family's ranges than another's clearly beats it.
constexpr double CLEARLY_BETTER = 0.2;

// A likely cause of a figure out of range: the value at fault, what it
// would be, and how well the hull undone fits the population.
struct Cause {
    Quantity at;
    Message text;
    // cppcheck-suppress unusedStructMember
    std::string fitting;  // the value it would be, as the finding writes it
    bool swapped = false; // the draught and KG written each in the other's place
    // Every half-breadth times this (0: one value's cause).
    double offsets_factor = 0.0;
    plausibility::Fit fit;
};

struct Ship {
    float draught;
    float displacement;
    float kg;
    float spacing;
    const HullFigures& hull;
};

double prismatic(double volume, double area, double draught) {
    return volume / (area * draught);
}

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

// The value times factor, rounded to the fraction digits the person wrote
// (at least 2), trailing zeros dropped: a unit converted back.
std::string converted(const ValueRead& value, double factor) {
    const std::string_view written = trimmed(value.field);
    const std::size_t point = written.find('.');
    int digits = point == std::string_view::npos ? 0 : static_cast<int>(written.size() - point - 1);
    digits = std::clamp(digits, 2, 6);
    std::array<char, 64> text{};
    const int n = std::snprintf(text.data(), text.size(), "%.*f", digits,
                                static_cast<double>(*value.value) * factor);
    std::string out(text.data(), static_cast<std::size_t>(std::max(n, 0)));
    while (out.ends_with('0') && !out.ends_with(".0")) {
        out.pop_back();
    }
    return out == "-0.0" ? "0.0" : out;
}

// Every half-breadth converted (by moving its point where places is not
// 0): the fix of a cause of them all.
std::optional<Fix> offsets_fix(const FileCheck& check, double factor, int places = 0) {
    Fix fix{Applicability::unsafe, {}};
    for (std::size_t k = 0; k < STATIONS; ++k) {
        const ValueRead& value = half_breadth(check, k);
        if (*value.value == 0.0f) {
            continue;
        }
        const std::string text =
            places != 0 ? moved_point(*value.value, places) : converted(value, factor);
        std::optional<Edit> edit = number_edit(value, field_number(text));
        if (!edit) {
            return std::nullopt;
        }
        fix.edits.push_back(std::move(*edit));
    }
    return fix;
}

// The causes whose undoing makes a ship some craft family has: the
// displacement, draught, spacing or every half-breadth written in another
// unit or a decimal point off. Each is weighed by the figures of the hull
// undone (L/B, B/T, Cw, V/(A T)), not by V/(A T) alone: a draught a point
// off and a displacement ten times too small give the same V/(A T), but
// only one of them a B/T that ships have.
std::vector<Cause> volume_causes(const FileCheck& check, const Ship& ship) {
    const HullFigures& h = ship.hull;
    const ValueRead& widest = half_breadth(check, widest_station(check));
    std::vector<Cause> causes;
    // The undone hull: length, beam, draught and volume times these.
    struct Undo {
        double length = 1.0;
        double beam = 1.0;
        double draught = 1.0;
        double volume = 1.0;
    };
    const auto consider = [&](Quantity at, std::string fitting, Undo u, Text text,
                              double offsets_factor = 0.0) {
        const double area = h.waterplane_area * u.length * u.beam;
        const double figure_then = prismatic(h.volume * u.volume, area, h.draught * u.draught);
        const plausibility::Body body{h.length * u.length / (h.beam * u.beam),
                                      h.beam * u.beam / (h.draught * u.draught),
                                      h.waterplane_coefficient, figure_then};
        // An explanation must make an ordinary ship: one that only a SWATH
        // strut, a semi-submersible, a submarine or a keel yacht entered to
        // its keel's bottom resembles is no explanation (those craft get
        // notes of their own as written).
        const plausibility::Fit fit = plausibility::fit(body);
        if (!fit.common) {
            return;
        }
        std::string written = std::move(fitting);
        const bool swapped = text == Text::cause_draught_kg_swapped;
        Message said =
            text == Text::cause_full_breadths
                ? Message(text, {arg("ratio", figure(figure_then, 2))})
                : Message(Text::cause_fitting, {arg("cause", text), arg("fitting", written),
                                                arg("ratio", figure(figure_then, 2))});
        causes.push_back({at, std::move(said), std::move(written), swapped, offsets_factor, fit});
    };
    const double delta = ship.displacement;
    consider(Quantity::displacement, figure(delta / KILONEWTONS_PER_TONNE, 4),
             {.volume = 1.0 / KILONEWTONS_PER_TONNE}, Text::cause_kilonewtons);
    consider(Quantity::displacement, moved_point(ship.displacement, -1), {.volume = 0.1},
             Text::cause_ten_times_too_large);
    consider(Quantity::displacement, moved_point(ship.displacement, -3), {.volume = 0.001},
             Text::cause_kilograms);
    consider(Quantity::displacement, moved_point(ship.displacement, 1), {.volume = 10.0},
             Text::cause_ten_times_too_small);
    consider(Quantity::mean_draught, moved_point(ship.draught, 1), {.draught = 10.0},
             Text::cause_draught_point);
    consider(Quantity::mean_draught, moved_point(ship.draught, -1), {.draught = 0.1},
             Text::cause_draught_point);
    consider(Quantity::mean_draught, moved_point(ship.draught, -3), {.draught = 0.001},
             Text::cause_draught_in_millimetres);
    consider(Quantity::mean_draught, converted(particular(check, Quantity::mean_draught), FOOT),
             {.draught = FOOT}, Text::cause_draught_in_feet);
    // A swap of two nearly equal values would hardly show: only one that
    // changes the draught by more than this is weighed.
    constexpr double SWAP_SHOWS = 1.15;
    if (ship.kg > 0.0f &&
        (ship.kg > SWAP_SHOWS * ship.draught || ship.kg * SWAP_SHOWS < ship.draught)) {
        consider(Quantity::mean_draught, shortest_decimal(ship.kg),
                 {.draught = ship.kg / ship.draught}, Text::cause_draught_kg_swapped);
    }
    consider(Quantity::ordinate_spacing, moved_point(ship.spacing, 1), {.length = 10.0},
             Text::cause_spacing_point);
    consider(Quantity::ordinate_spacing, moved_point(ship.spacing, -1), {.length = 0.1},
             Text::cause_spacing_point);
    consider(Quantity::ordinate_spacing, moved_point(ship.spacing, -1, true), {.length = 0.05},
             Text::cause_length_as_spacing);
    consider(Quantity::ordinate_spacing,
             converted(particular(check, Quantity::ordinate_spacing), FOOT), {.length = FOOT},
             Text::cause_spacing_in_feet);
    consider(Quantity::half_breadth, moved_point(*widest.value, 0, true), {.beam = 0.5},
             Text::cause_full_breadths, 0.5);
    consider(Quantity::half_breadth, converted(widest, FOOT), {.beam = FOOT},
             Text::cause_offsets_in_feet, FOOT);
    // The likeliest first: the one nearest the middle of its family's
    // ranges. Those about as likely as the first stay beside it; the rest
    // are dropped.
    std::stable_sort(causes.begin(), causes.end(),
                     [](const Cause& a, const Cause& b) { return a.fit.reach < b.fit.reach; });
    if (!causes.empty()) {
        const double best = causes.front().fit.reach;
        std::erase_if(causes, [&](const Cause& c) { return c.fit.reach > best + CLEARLY_BETTER; });
    }
    return causes;
}

// The likeliest two.
Message listed(const std::vector<Cause>& causes) {
    if (causes.empty()) {
        return Text::causes_none;
    }
    if (causes.size() == 1) {
        return {Text::causes_one, {arg("first", causes[0].text)}};
    }
    return {Text::causes_two, {arg("first", causes[0].text), arg("second", causes[1].text)}};
}

const ValueRead& value_at(const FileCheck& check, Quantity quantity) {
    if (quantity == Quantity::half_breadth) {
        return half_breadth(check, widest_station(check));
    }
    return particular(check, quantity);
}

// kg: the KG as meant, none where a finding blames the KG (or it reads 0,
// a blank): the craft family is then judged by the body alone.
void volume(const FileCheck& check, const Ship& ship, std::optional<double> kg,
            Findings& findings) {
    const HullFigures& h = ship.hull;
    const double p = h.prismatic_vertical;
    const bool too_much = p > CANNOT_FLOAT;
    if (!too_much && p >= TOO_LITTLE) {
        return;
    }
    // Right as written for some craft (a SWATH strut, a keel yacht's draught
    // to the keel's bottom): a note naming them, no guess at a mistake.
    const std::vector<Text> families = craft_families_of_body(h, kg);
    if (!families.empty()) {
        const ValueRead& at =
            particular(check, too_much ? Quantity::displacement : Quantity::mean_draught);
        const std::vector<Arg> args{arg("ratio", figure(p, 3)), arg("volume", figure(h.volume, 4)),
                                    arg("area", figure(h.waterplane_area, 4)),
                                    arg("draught", figure(h.draught, 4)),
                                    arg("crafts", craft_list(families))};
        if (too_much) {
            findings.add(FindingId::wider_below_waterline, at.line, column_of(at),
                         {Text::wider_below_waterline, args}, Text::wider_below_waterline_hint);
        } else {
            findings.add(FindingId::keel_draught, at.line, column_of(at),
                         {Text::keel_draught, args}, Text::keel_draught_hint);
        }
        return;
    }
    const std::vector<Cause> causes = volume_causes(check, ship);
    // The value at fault, where every likely cause points at one; the
    // displacement, which the finding weighs, otherwise.
    const bool one_value =
        !causes.empty() && std::all_of(causes.begin(), causes.end(),
                                       [&](const Cause& c) { return c.at == causes.front().at; });
    const ValueRead& at =
        one_value ? value_at(check, causes.front().at) : particular(check, Quantity::displacement);
    const std::vector<Arg> args{arg("ratio", figure(p, 3)), arg("volume", figure(h.volume, 4)),
                                arg("area", figure(h.waterplane_area, 4)),
                                arg("draught", figure(h.draught, 4)),
                                arg("causes", listed(causes))};
    // The likeliest cause's value, when it is one value's.
    std::optional<Fix> fix;
    if (!causes.empty() && causes.front().swapped) {
        fix = swap_fix(particular(check, Quantity::mean_draught), particular(check, Quantity::kg));
    } else if (!causes.empty() && causes.front().offsets_factor != 0.0) {
        fix = offsets_fix(check, causes.front().offsets_factor);
    } else if (!causes.empty() && !causes.front().fitting.empty()) {
        fix = number_fix(value_at(check, causes.front().at), field_number(causes.front().fitting),
                         Applicability::unsafe);
    }
    if (too_much) {
        findings.add(FindingId::cannot_float, at.line, column_of(at), {Text::cannot_float, args},
                     Text::cannot_float_hint, std::move(fix));
    } else {
        findings.add(FindingId::volume_too_small, at.line, column_of(at),
                     {Text::volume_too_small, args}, Text::volume_too_small_hint, std::move(fix));
    }
    std::vector<Explanation> explanations;
    explanations.reserve(causes.size());
    std::transform(causes.begin(), causes.end(), std::back_inserter(explanations),
                   [&check, rank = std::size_t{0}](const Cause& c) mutable {
                       return Explanation{value_at(check, c.at).line, c.fitting, ++rank};
                   });
    findings.explain(std::move(explanations));
}

// The hull with its length (and waterplane) times this.
HullFigures spacing_undone(const HullFigures& h, double factor) {
    HullFigures u = h;
    u.length *= factor;
    u.waterplane_area *= factor;
    u.prismatic_vertical /= factor;
    u.block_coefficient /= factor;
    return u;
}

// What the sizes' findings took to be wrong.
struct Sizes {
    bool found = false;    // the draught, spacing or offsets out of scale
    bool kg_found = false; // the KG negative or out of scale
};

// The sizes against each other; found when the draught, spacing or offsets
// are out of scale (which makes the volume out of range too).
Sizes sizes(const FileCheck& check, const Ship& ship, Findings& findings) {
    const HullFigures& h = ship.hull;
    const double slenderness = h.length / h.beam;
    const double depth_ratio = h.draught / h.beam;
    // The hull with the spacing as this finding takes it to be meant: the
    // draught's and KG's findings judge that hull, so that one slip in the
    // spacing gives one finding.
    HullFigures meant = h;
    bool found = false;
    if (slenderness > LONGEST) {
        const ValueRead& at = particular(check, Quantity::ordinate_spacing);
        const double spacing = ship.spacing / 20.0;
        const double fair = spacing * 20.0 / h.beam;
        Message finding(Text::spacing_as_length,
                        {arg("length", figure(h.length, 4)), arg("ratio", figure(slenderness, 3)),
                         arg("beam", figure(h.beam, 4)), arg("longest", figure(LONGEST, 2))});
        std::optional<Fix> fix;
        // The length given as the spacing, or the spacing a point off: the
        // one whose undone hull the population has, the length first.
        const auto undone = [&](double factor) {
            return plausibility::fit({h.length * factor / h.beam, h.beam / h.draught,
                                      h.waterplane_coefficient, h.prismatic_vertical / factor});
        };
        const plausibility::Fit as_length = undone(0.05);
        const plausibility::Fit point_off = undone(0.1);
        if (point_off.common &&
            (!as_length.common || point_off.reach + CLEARLY_BETTER < as_length.reach)) {
            const std::string fit = moved_point(ship.spacing, -1);
            finding.text = Text::spacing_as_length_point;
            finding.args.push_back(arg("fit", fit));
            finding.args.push_back(arg("written", shortest_decimal(ship.spacing)));
            fix = number_fix(at, field_number(fit), Applicability::unsafe);
            meant = spacing_undone(h, 0.1);
        } else if (fair >= FAIR_LENGTH_LOW && fair <= LONGEST) {
            const std::string fit = moved_point(ship.spacing, -1, true);
            finding.text = Text::spacing_as_length_likely;
            finding.args.push_back(arg("fit", fit));
            finding.args.push_back(arg("written", shortest_decimal(ship.spacing)));
            fix = number_fix(at, field_number(fit), Applicability::unsafe);
            meant = spacing_undone(h, 0.05);
        }
        findings.add(FindingId::spacing_as_length, at.line, column_of(at), std::move(finding),
                     Text::spacing_as_length_hint, std::move(fix));
        found = true;
    } else if (slenderness < SHORTEST) {
        std::size_t widest = 0;
        for (std::size_t k = 1; k < STATIONS; ++k) {
            if (*half_breadth(check, k).value > *half_breadth(check, widest).value) {
                widest = k;
            }
        }
        const ValueRead& at = half_breadth(check, widest);
        std::optional<Fix> fix;
        Message finding(Text::offsets_out_of_scale,
                        {arg("beam", figure(h.beam, 4)), arg("ratio", figure(1.0 / slenderness, 3)),
                         arg("length", figure(h.length, 4))});
        // The factor, as the places the decimal point moves: the unit whose
        // undone hull the population has (V/(A T) tells mm from cm).
        for (const auto& [factor, places, unit] : {std::tuple{1000.0, 3, Text::unit_millimetres},
                                                   std::tuple{100.0, 2, Text::unit_centimetres}}) {
            const double fair = slenderness * factor;
            const plausibility::Fit fit =
                plausibility::fit({fair, h.beam / (factor * h.draught), h.waterplane_coefficient,
                                   h.prismatic_vertical * factor});
            if (fit.common && fair >= FAIR_LENGTH_LOW && fair <= LONGEST) {
                finding.text = Text::offsets_out_of_scale_likely;
                finding.args.push_back(arg("unit", unit));
                finding.args.push_back(arg("station", std::string(hydro::STATION_LABELS[widest])));
                finding.args.push_back(arg("fit", moved_point(*at.value, -places)));
                fix = offsets_fix(check, 1.0 / factor, -places);
                break;
            }
        }
        findings.add(FindingId::offsets_out_of_scale, at.line, column_of(at), std::move(finding),
                     Text::offsets_out_of_scale_hint, std::move(fix));
        found = true;
    }
    // A SWATH strut is deeper than wide, a multihull's float carries the
    // whole ship's KG: right for those craft, said in their notes.
    const bool craft = !craft_families_of_body(meant, ship.kg).empty();
    const bool craft_with_kg = craft && !craft_families_of(meant, ship.kg).empty();
    if ((depth_ratio > DEEPEST && !craft) || (!found && depth_ratio < SHALLOWEST)) {
        const ValueRead& at = particular(check, Quantity::mean_draught);
        const bool deep = depth_ratio > DEEPEST;
        std::optional<Fix> fix;
        Message finding(deep ? Text::draught_out_of_scale_deep : Text::draught_out_of_scale_shallow,
                        {arg("draught", figure(h.draught, 4)),
                         arg("ratio", figure(deep ? depth_ratio : 1.0 / depth_ratio, 3)),
                         arg("beam", figure(h.beam, 4))});
        if (deep) {
            // The factor, as the places the decimal point moves (none for feet).
            for (const auto& [factor, places, unit] :
                 {std::tuple{0.001, -3, Text::unit_millimetres},
                  std::tuple{0.01, -2, Text::unit_centimetres},
                  std::tuple{FOOT, 0, Text::unit_feet}}) {
                const double fair = depth_ratio * factor;
                const double figure_then =
                    prismatic(h.volume, h.waterplane_area, h.draught * factor);
                if (fair <= DEEPEST && fair >= SHALLOWEST && figure_then >= FAIR_LOW &&
                    figure_then <= CANNOT_FLOAT) {
                    const std::string fit = places != 0 ? moved_point(ship.draught, places)
                                                        : figure(h.draught * factor, 4);
                    finding.text = Text::draught_out_of_scale_deep_likely;
                    finding.args.push_back(arg("unit", unit));
                    finding.args.push_back(arg("fit", fit));
                    fix = number_fix(at, field_number(fit), Applicability::unsafe);
                    break;
                }
            }
        }
        findings.add(FindingId::draught_out_of_scale, at.line, column_of(at), std::move(finding),
                     Text::draught_out_of_scale_hint, std::move(fix));
        found = true;
    }
    const ValueRead& kg = particular(check, Quantity::kg);
    const double height = std::max(h.beam, h.draught);
    const bool kg_found = ship.kg < 0.0f || (ship.kg > HIGHEST_KG * height && !craft_with_kg);
    if (ship.kg < 0.0f) {
        // A minus sign typed by mistake.
        const std::string_view written = trimmed(kg.field);
        findings.add(
            FindingId::kg_negative, kg.line, column_of(kg),
            {Text::kg_negative, {arg("kg", shortest_decimal(ship.kg))}}, Text::kg_negative_hint,
            written.starts_with('-') ? number_fix(kg, written.substr(1), Applicability::unsafe)
                                     : std::nullopt);
    } else if (ship.kg > HIGHEST_KG * height && craft_with_kg) {
        findings.add(
            FindingId::kg_of_whole_ship, kg.line, column_of(kg),
            {Text::kg_of_whole_ship,
             {arg("kg", shortest_decimal(ship.kg)), arg("ratio", figure(ship.kg / height, 3)),
              arg("beam", figure(h.beam, 4)), arg("draught", figure(h.draught, 4)),
              arg("crafts", craft_list(craft_families_of(meant, ship.kg)))}},
            Text::kg_of_whole_ship_hint);
    } else if (ship.kg > HIGHEST_KG * height) {
        Message finding(Text::kg_out_of_scale,
                        {arg("kg", shortest_decimal(ship.kg)),
                         arg("ratio", figure(ship.kg / height, 3)), arg("beam", figure(h.beam, 4)),
                         arg("draught", figure(h.draught, 4))});
        std::optional<Fix> fix;
        if (ship.kg / 10.0 <= HIGHEST_KG * height) {
            const std::string fit = moved_point(ship.kg, -1);
            finding.text = Text::kg_out_of_scale_likely;
            finding.args.push_back(arg("fit", fit));
            fix = number_fix(kg, field_number(fit), Applicability::unsafe);
        }
        findings.add(FindingId::kg_out_of_scale, kg.line, column_of(kg), std::move(finding),
                     Text::hint_check_kg, std::move(fix));
    }
    return {found, kg_found};
}

// The hull's figures with the half-breadths as the curve's findings take
// them to be meant: the waterplane area scaled by the change in Simpson's
// sum, the beam from the widest meant half-breadth.
HullFigures as_meant(const FileCheck& check, const HullFigures& written, const Curve& meant) {
    double sum_written = 0.0;
    double sum_meant = 0.0;
    double widest = 0.0;
    for (std::size_t k = 0; k < STATIONS; ++k) {
        const double m = *multiplier(check, k).value;
        sum_written += m * static_cast<double>(*half_breadth(check, k).value);
        sum_meant += m * meant[k];
        widest = std::max(widest, meant[k]);
    }
    if (!(sum_written > 0.0) || !(sum_meant > 0.0) || !(widest > 0.0) ||
        (sum_written == sum_meant && 2.0 * widest == written.beam)) {
        return written;
    }
    HullFigures h = written;
    h.beam = 2.0 * widest;
    h.waterplane_area = written.waterplane_area * sum_meant / sum_written;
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
    const Ship ship{p.mean_draught, p.displacement, p.kg, p.ordinate_spacing, hull};
    const Sizes sized = sizes(check, ship, findings);
    if (!sized.found) {
        volume(check, ship,
               sized.kg_found || !(ship.kg > 0.0f) ? std::nullopt : std::optional<double>(ship.kg),
               findings);
    }
}

} // namespace check
