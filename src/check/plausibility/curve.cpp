// SPDX-License-Identifier: MIT
#include "check/plausibility/curve.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace check::plausibility {
namespace {

using hydro::STATIONS;

// How far each station of the correct hulls stands off the line through
// its neighbours (at an end: the line on from the next two), as a share of
// the widest half-breadth, least and most, over the tuning half of the hull
// population (seed 24, hulls 0 to 999, waterlines without open water; see
// tools/curve_reach.py), each station taken with its mirror image, as
// offsets run stern to bow or bow to stern. Steep runs and shoulders reach
// far, a parallel middle body hardly at all.
constexpr std::array<double, STATIONS> DRAWN_BELOW{
    -0.249, -0.159, -0.274, -0.157, -0.387, -0.339, -0.063, -0.006, -0.008, -0.017, -0.010, 0.000,
    -0.010, -0.017, -0.008, -0.006, -0.063, -0.339, -0.387, -0.157, -0.274, -0.159, -0.249};
constexpr std::array<double, STATIONS> DRAWN_ABOVE{
    0.317, 0.125, 0.233, 0.459, 0.184, 0.424, 0.386, 0.138, 0.060, 0.065, 0.060, 0.064,
    0.060, 0.065, 0.060, 0.138, 0.386, 0.424, 0.184, 0.459, 0.233, 0.125, 0.317};

// A shoulder or the end of a run may stand a station further along in a
// craft than in any hull drawn: each station is allowed the reach of its
// neighbours too.
constexpr std::array<double, STATIONS> with_neighbours(const std::array<double, STATIONS>& r,
                                                       bool most) {
    std::array<double, STATIONS> out{};
    for (std::size_t k = 0; k < STATIONS; ++k) {
        out[k] = r[k];
        for (const std::size_t n : {k == 0 ? k : k - 1, k + 1 == STATIONS ? k : k + 1}) {
            out[k] = most ? std::max(out[k], r[n]) : std::min(out[k], r[n]);
        }
    }
    return out;
}
constexpr std::array<double, STATIONS> BELOW = with_neighbours(DRAWN_BELOW, false);
constexpr std::array<double, STATIONS> ABOVE = with_neighbours(DRAWN_ABOVE, true);

// The reach a real waterline is allowed beyond those, for craft the
// population has not drawn: 2 % of the widest half-breadth, and the reach
// times WIDER, more than any correct hull of one fold of the tuning half
// stands beyond the reach of the other nine folds' hulls (1.60, a
// narrowboat's knuckle at station 20; tools/curve_reach.py --folds).
constexpr double WIDER = 1.65;
constexpr double ALLOWANCE = 0.02;
// A rise after a fall smaller than this share of the widest is the
// unevenness of measured offsets.
constexpr double UNEVENNESS = 0.03;
// A fall and rise again within the two places at an end is the waist
// behind a bulb, not a slip, where the end is narrow: more than 0 and at
// most NARROW of the widest half-breadth. Every correct hull of the
// population's tuning half that falls and rises there ends in 0.08, the top
// of its bulb (tools/curve_reach.py); NARROW leaves real bulbs some more.
// A pointed end has no bulb, nor a wide one (a transom, a barge's end).
constexpr std::size_t ENDS = 2;
constexpr double NARROW = 0.2;

double line_at(const Waterline& y, std::size_t a, std::size_t b, std::size_t k) {
    const auto& x = hydro::STATION_POSITIONS;
    return y[a] + (y[b] - y[a]) * (x[k] - x[a]) / (x[b] - x[a]);
}

double expected(const Waterline& y, std::size_t k) {
    if (k == 0) {
        return line_at(y, 1, 2, 0);
    }
    if (k == STATIONS - 1) {
        return line_at(y, STATIONS - 2, STATIONS - 3, k);
    }
    return line_at(y, k - 1, k + 1, k);
}

// Rises to its widest and falls after, away from ends that are not 0.
bool one_hump(const Waterline& y, double widest) {
    const double tolerance = UNEVENNESS * widest;
    const auto bulb = [&](double end) { return end > 0.0 && end <= NARROW * widest; };
    const std::size_t first = bulb(y.front()) ? ENDS : 0;
    const std::size_t last = bulb(y.back()) ? STATIONS - 1 - ENDS : STATIONS - 1;
    double peak = y[first];
    double trough = 0.0;
    bool fell = false;
    for (std::size_t k = first + 1; k <= last; ++k) {
        if (fell && y[k] > trough + tolerance) {
            return false;
        }
        if (!fell && y[k] < peak - tolerance) {
            fell = true;
            trough = y[k];
        }
        if (fell) {
            trough = std::min(trough, y[k]);
        } else {
            peak = std::max(peak, y[k]);
        }
    }
    return true;
}

constexpr double NOT_ONE_HUMP = 1.5;

} // namespace

double fair_at(const Waterline& y, std::size_t k) {
    return std::max(0.0, expected(y, k));
}

bool has_open_water(const Waterline& y) {
    const auto first = std::find_if(y.begin(), y.end(), [](double v) { return v > 0.0; });
    if (first == y.end()) {
        return true;
    }
    const auto last = std::find_if(y.rbegin(), y.rend(), [](double v) { return v > 0.0; }).base();
    for (auto at = first; at != last; ++at) {
        const auto k = static_cast<std::size_t>(at - y.begin());
        if (*at == 0.0 && k != hydro::HALF_1_IN_FILE && k != hydro::HALF_20_IN_FILE) {
            return true;
        }
    }
    return false;
}

namespace {

// Each station's distance from its neighbours' line as a share of the
// population's reach there.
std::array<double, STATIONS> shares_of_reach(const Waterline& y, double widest) {
    std::array<double, STATIONS> out{};
    for (std::size_t k = 0; k < STATIONS; ++k) {
        const double off = (y[k] - expected(y, k)) / widest;
        const double reach =
            off > 0.0 ? WIDER * ABOVE[k] + ALLOWANCE : WIDER * BELOW[k] - ALLOWANCE;
        out[k] = off / reach;
    }
    return out;
}

// The strangeness, and the sum of the squared shares.
std::pair<double, double> judged(const Waterline& y) {
    const double widest = *std::max_element(y.begin(), y.end());
    if (!(widest > 0.0)) {
        return {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    }
    const std::array<double, STATIONS> shares = shares_of_reach(y, widest);
    double worst = 0.0;
    double sum = 0.0;
    for (const double share : shares) {
        worst = std::max(worst, share);
        sum += share * share;
    }
    return {one_hump(y, widest) ? worst : worst + NOT_ONE_HUMP, sum};
}

} // namespace

double strangeness(const Waterline& y) {
    return judged(y).first;
}

std::vector<CurveSlip> curve_slips(const Waterline& y,
                                   const std::array<bool, hydro::STATIONS>& explained) {
    constexpr std::array<std::pair<Undo, double>, 5> FACTORS{{{Undo::point_left_1, 0.1},
                                                              {Undo::point_left_2, 0.01},
                                                              {Undo::halve, 0.5},
                                                              {Undo::point_right_1, 10.0},
                                                              {Undo::point_right_2, 100.0}}};
    // A 0 filled in says least: of two explanations about as fair, the
    // slip of the digits is the likelier.
    constexpr double FILL_WEIGHT = 2.0;
    // Two values swapped restore each other exactly: of two explanations
    // about as fair, the swap is the likelier.
    constexpr double SWAP_WEIGHT = 0.7;
    std::vector<CurveSlip> out;
    const auto add = [&out](std::size_t k, Undo undo, const Waterline& z, double weight = 1.0) {
        const auto [strange, unfair] = judged(z);
        out.push_back({k, undo, strange, weight * unfair, z});
    };
    for (std::size_t k = 0; k < STATIONS; ++k) {
        if (explained[k]) {
            continue;
        }
        if (k + 1 < STATIONS && !explained[k + 1] && y[k] != y[k + 1]) {
            Waterline z = y;
            std::swap(z[k], z[k + 1]);
            add(k, Undo::swap, z, SWAP_WEIGHT);
        }
        if (y[k] == 0.0) {
            Waterline z = y;
            z[k] = fair_at(y, k);
            add(k, Undo::fill, z, FILL_WEIGHT);
            continue;
        }
        for (const auto& [undo, factor] : FACTORS) {
            Waterline z = y;
            z[k] *= factor;
            add(k, undo, z);
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const CurveSlip& a, const CurveSlip& b) {
        const bool a_ordinary = a.strangeness <= 1.0;
        const bool b_ordinary = b.strangeness <= 1.0;
        if (a_ordinary != b_ordinary) {
            return a_ordinary;
        }
        return a_ordinary ? a.unfairness < b.unfairness : a.strangeness < b.strangeness;
    });
    return out;
}

} // namespace check::plausibility
