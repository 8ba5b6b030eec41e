// SPDX-License-Identifier: MIT
// The curve of half-breadths judged against the waterlines of real craft:
// how far each station stands off the line through its neighbours, against
// how far it stands on the correct hulls of the population, and which
// single slip (a decimal point moved, a full breadth, two neighbours
// swapped) makes an ordinary waterline out of an extraordinary one.
#pragma once

#include "check/plausibility/population.hpp"
#include "hydro/data_file.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace check::plausibility {

using Waterline = std::array<double, hydro::STATIONS>;

// A fall and rise smaller than this share of the widest half-breadth is the
// unevenness of measured offsets (along a parallel middle body, say).
constexpr double UNEVENNESS = 0.03;

// The stations next to the ends (1 1/2, 2, 20, 20 1/2), where a bulb or a
// transom breaks the waterline. Station indexes in file order.
constexpr bool near_an_end(std::size_t k) {
    return k <= 2 || k >= hydro::STATIONS - 3;
}

// The stations a curve through station k's neighbours runs through (file
// order): the one on either side, or the next two at an end.
struct Neighbours {
    std::size_t left;  // at an end: the next station
    std::size_t right; // at an end: the one after it
    bool end;          // an end station: both are on one side
};
Neighbours neighbours(std::size_t k);

// How the value expected at an end station is taken. Between the
// neighbours both take the same straight line; at an end the two uses
// differ, and neither may take the other's rule without moving the values
// the findings name.
enum class AtAnEnd {
    // Straight on from the next two: the line through the neighbours that
    // the population's reaches were measured from (tools/curve_reach.py),
    // for judging a waterline against them and for filling in a value.
    straight_on,
    // The next station's own value: for measuring how far an outlier
    // stands off the curve, as a ratio, and which slip of digits brings it
    // back. Straight on from a steep run may reach 0 or below at the end,
    // where no ratio is to be taken.
    next_station,
};

// The half-breadth expected at station k from its neighbours: straight
// between them, and at an end as `at_an_end` says. It may be below 0.
double expected_at(const Waterline& y, std::size_t k, AtAnEnd at_an_end = AtAnEnd::straight_on);

// The half-breadth a fair curve through the neighbours has at station k
// (file order): straight between them, or straight on from the next two at
// an end; never below 0.
double fair_at(const Waterline& y, std::size_t k);

// A waterline with open water between its stations (the columns of a
// semi-submersible): a 0 between stations that are not, other than at a
// half station next to an end (where columns never stop).
bool has_open_water(const Waterline& y);

// How far the waterline is from those of real craft: the largest share of
// the population's reach that a station's distance from its neighbours'
// line takes (at most 1 for every correct hull), more where the waterline
// falls and rises again between the ends.
double strangeness(const Waterline& y);

// What tells the families whose body a waterline may be, besides its
// half-breadths: the spacing, the draught, the volume displaced and the
// Simpson multipliers.
struct Body {
    double spacing = 0.0;
    double draught = 0.0;
    double volume = 0.0;
    std::array<double, hydro::STATIONS> multipliers{};
};

// The families whose bodies are like one with this waterline
// (population.hpp); none where it is no craft's.
Families families_of(const Waterline& y, const Body& p);

// Whether the waterline is stranger than any of those families' own, or
// its body is no family's: then slips are weighed against the families of
// the waterline they would undo.
bool strange_for_its_families(const Waterline& y, const Body& p);

// The stations that `follow` at the straight line between the nearest
// stations that do not (where there are such on both sides).
void follow_the_line(Waterline& y, const std::array<bool, hydro::STATIONS>& follows);

// Whether the run y[a..b] rises or falls throughout, within `tolerance`.
bool monotonic(const Waterline& y, std::size_t a, std::size_t b, double tolerance);

// A single slip that may have made the waterline as written.
enum class Undo {
    point_left_1,  // the value ten times too large
    point_left_2,  // a hundred times
    halve,         // a full breadth
    point_right_1, // a tenth
    point_right_2, // a hundredth
    swap,          // the station and the next one swapped
    fill,          // the curve's value: for a 0 written for a value, or a spike
                   // whose beam alone makes the body no family's
};

// The slips of the written digits (the members of Undo before `swap`, in
// its order) and the factor that undoes each: the value written times it.
struct DigitSlip {
    Undo undo;
    double factor;
};
constexpr std::array<DigitSlip, 5> DIGIT_SLIPS{{{Undo::point_left_1, 0.1},
                                                {Undo::point_left_2, 0.01},
                                                {Undo::halve, 0.5},
                                                {Undo::point_right_1, 10.0},
                                                {Undo::point_right_2, 100.0}}};
constexpr bool digit_slips_in_undo_order() {
    for (std::size_t i = 0; i < DIGIT_SLIPS.size(); ++i) {
        if (static_cast<std::size_t>(DIGIT_SLIPS[i].undo) != i) {
            return false;
        }
    }
    return true;
}
static_assert(DIGIT_SLIPS.size() == static_cast<std::size_t>(Undo::swap),
              "every slip of digits has its factor");
static_assert(digit_slips_in_undo_order(), "the slips of digits stand in the order of Undo");

struct CurveSlip {
    std::size_t station;
    Undo undo;
    double strangeness; // of the waterline undone
    double unfairness;  // of the waterline undone, over all its stations
    Waterline undone;
};

// Every slip at a station not yet explained: first those whose undone
// waterline is ordinary, the fairest first (a 0 filled in at the curve, the
// least telling, counted twice as unfair), then the rest, the least strange
// first. A waterline undone is ordinary where it is within every craft's
// reach while the waterline as written is not, or, with the body known,
// within the reach of a family whose body it makes while the waterline as
// written is within the reach of none of those families nor of its own.
// Stations that `follow` take their values from the straight line between
// the nearest stations that do not, in each waterline undone too.
std::vector<CurveSlip> curve_slips(const Waterline& y,
                                   const std::array<bool, hydro::STATIONS>& explained,
                                   const std::array<bool, hydro::STATIONS>& follows,
                                   const std::optional<Body>& body);

} // namespace check::plausibility
