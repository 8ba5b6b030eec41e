// SPDX-License-Identifier: MIT
// The curve's judgement (curve.hpp): how far the stations of real craft
// stand off the line through their neighbours (any craft's reach, and each
// family's), a waterline's strangeness against those reaches, the families
// whose body it is, and each single slip weighed by how ordinary a
// waterline it makes. The findings that follow are curve_findings.cpp's.
#include "check/plausibility/curve.hpp"

#include "check/plausibility/population.hpp"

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
struct Reach {
    std::array<double, STATIONS> below;
    std::array<double, STATIONS> above;
};
constexpr Reach ANY_CRAFT{with_neighbours(DRAWN_BELOW, false), with_neighbours(DRAWN_ABOVE, true)};

// The same for each family's own hulls, in the order of its table, taken as
// the checker judges waterlines (a station whose multiplier is 0 on the line
// between those that count; tools/curve_reach.py --families): each station
// with the two on either side, since a family's shoulders stand a station or
// two apart from hull to hull, and never less than 3 % of the widest. Most
// families reach far less than the craft of every family together: a tug's
// shoulder is no narrowboat's knuckle, so that a full breadth amidships on a
// tug stands out against tugs where a SWATH strut's step would hide it.
// Taken with WIDER below, no correct hull of a fold of the tuning half stands
// beyond its own family's reaches from the other nine (1.55 times at most, a
// surfaced submarine's shoulder aft; tools/curve_reach.py --families --folds),
// but the farthest of a thousand hulls is no bound on the next thousand's:
// a family's reach is taken half as far again (FAMILY_MARGIN). Without it a
// correct tanker of the held-out half, its half stations not counted, stood
// beyond its family's reach at station 2; with it, some 1 % fewer slips of
// the tuning half are named.
constexpr std::array<Reach, FAMILY_COUNT> DRAWN_BY_FAMILY{{
    // tanker
    {{-0.249, -0.249, -0.249, -0.030, -0.030, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.030, -0.030, -0.249, -0.249, -0.249},
     {0.125, 0.125, 0.125, 0.125, 0.124, 0.091, 0.046, 0.037, 0.030, 0.030, 0.030, 0.030,
      0.030, 0.030, 0.030, 0.037, 0.046, 0.091, 0.124, 0.125, 0.125, 0.125, 0.125}},
    // bulk-carrier
    {{-0.174, -0.174, -0.174, -0.031, -0.030, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.030, -0.031, -0.174, -0.174, -0.174},
     {0.128, 0.128, 0.128, 0.128, 0.128, 0.092, 0.048, 0.036, 0.032, 0.030, 0.030, 0.030,
      0.030, 0.030, 0.032, 0.036, 0.048, 0.092, 0.128, 0.128, 0.128, 0.128, 0.128}},
    // container-ship
    {{-0.113, -0.113, -0.113, -0.062, -0.062, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.062, -0.062, -0.113, -0.113, -0.113},
     {0.057, 0.057, 0.057, 0.057, 0.053, 0.053, 0.036, 0.031, 0.031, 0.031, 0.031, 0.031,
      0.031, 0.031, 0.031, 0.031, 0.036, 0.053, 0.053, 0.057, 0.057, 0.057, 0.057}},
    // general-cargo
    {{-0.058, -0.058, -0.058, -0.030, -0.030, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.030, -0.030, -0.058, -0.058, -0.058},
     {0.063, 0.077, 0.077, 0.077, 0.077, 0.077, 0.043, 0.035, 0.035, 0.035, 0.030, 0.030,
      0.030, 0.035, 0.035, 0.035, 0.043, 0.077, 0.077, 0.077, 0.077, 0.077, 0.063}},
    // ro-ro-ferry
    {{-0.159, -0.159, -0.159, -0.080, -0.080, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.080, -0.080, -0.159, -0.159, -0.159},
     {0.080, 0.080, 0.080, 0.080, 0.032, 0.032, 0.030, 0.065, 0.065, 0.065, 0.065, 0.065,
      0.065, 0.065, 0.065, 0.065, 0.030, 0.032, 0.032, 0.080, 0.080, 0.080, 0.080}},
    // cruise-ship
    {{-0.109, -0.109, -0.109, -0.059, -0.059, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.059, -0.059, -0.109, -0.109, -0.109},
     {0.055, 0.055, 0.055, 0.055, 0.050, 0.050, 0.035, 0.030, 0.030, 0.030, 0.030, 0.030,
      0.030, 0.030, 0.030, 0.030, 0.035, 0.050, 0.050, 0.055, 0.055, 0.055, 0.055}},
    // lng-carrier
    {{-0.123, -0.123, -0.123, -0.030, -0.030, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.030, -0.030, -0.123, -0.123, -0.123},
     {0.079, 0.083, 0.083, 0.083, 0.083, 0.083, 0.043, 0.030, 0.030, 0.030, 0.030, 0.030,
      0.030, 0.030, 0.030, 0.030, 0.043, 0.083, 0.083, 0.083, 0.083, 0.083, 0.079}},
    // reefer
    {{-0.113, -0.113, -0.113, -0.061, -0.061, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.061, -0.061, -0.113, -0.113, -0.113},
     {0.057, 0.057, 0.057, 0.057, 0.044, 0.044, 0.033, 0.030, 0.030, 0.030, 0.030, 0.030,
      0.030, 0.030, 0.030, 0.030, 0.033, 0.044, 0.044, 0.057, 0.057, 0.057, 0.057}},
    // offshore-supply
    {{-0.047, -0.047, -0.047, -0.030, -0.030, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.030, -0.030, -0.047, -0.047, -0.047},
     {0.030, 0.048, 0.048, 0.048, 0.048, 0.048, 0.037, 0.034, 0.034, 0.034, 0.034, 0.030,
      0.034, 0.034, 0.034, 0.034, 0.037, 0.048, 0.048, 0.048, 0.048, 0.048, 0.030}},
    // tug
    {{-0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030},
     {0.030, 0.037, 0.037, 0.037, 0.037, 0.037, 0.030, 0.052, 0.052, 0.052, 0.052, 0.052,
      0.052, 0.052, 0.052, 0.052, 0.030, 0.037, 0.037, 0.037, 0.037, 0.037, 0.030}},
    // fishing-vessel
    {{-0.114, -0.114, -0.114, -0.062, -0.062, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.062, -0.062, -0.114, -0.114, -0.114},
     {0.057, 0.061, 0.061, 0.061, 0.061, 0.061, 0.045, 0.045, 0.045, 0.045, 0.045, 0.030,
      0.045, 0.045, 0.045, 0.045, 0.045, 0.061, 0.061, 0.061, 0.061, 0.061, 0.057}},
    // research-icebreaker
    {{-0.060, -0.060, -0.060, -0.030, -0.030, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.030, -0.030, -0.060, -0.060, -0.060},
     {0.046, 0.064, 0.064, 0.064, 0.064, 0.064, 0.053, 0.053, 0.053, 0.053, 0.033, 0.030,
      0.033, 0.053, 0.053, 0.053, 0.053, 0.064, 0.064, 0.064, 0.064, 0.064, 0.046}},
    // naval-frigate
    {{-0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030},
     {0.030, 0.030, 0.030, 0.030, 0.030, 0.030, 0.030, 0.030, 0.030, 0.030, 0.030, 0.030,
      0.030, 0.030, 0.030, 0.030, 0.030, 0.030, 0.030, 0.030, 0.030, 0.030, 0.030}},
    // fast-ferry-monohull
    {{-0.048, -0.048, -0.048, -0.030, -0.030, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.030, -0.030, -0.048, -0.048, -0.048},
     {0.035, 0.040, 0.040, 0.040, 0.040, 0.040, 0.030, 0.030, 0.049, 0.049, 0.049, 0.049,
      0.049, 0.049, 0.049, 0.030, 0.030, 0.040, 0.040, 0.040, 0.040, 0.040, 0.035}},
    // planing-craft
    {{-0.133, -0.133, -0.133, -0.030, -0.030, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.030, -0.030, -0.133, -0.133, -0.133},
     {0.067, 0.067, 0.067, 0.067, 0.049, 0.031, 0.030, 0.030, 0.030, 0.039, 0.039, 0.039,
      0.039, 0.039, 0.030, 0.030, 0.030, 0.031, 0.049, 0.067, 0.067, 0.067, 0.067}},
    // motor-yacht
    {{-0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030},
     {0.030, 0.038, 0.038, 0.038, 0.038, 0.038, 0.030, 0.030, 0.048, 0.048, 0.048, 0.048,
      0.048, 0.048, 0.048, 0.030, 0.030, 0.038, 0.038, 0.038, 0.038, 0.038, 0.030}},
    // sailing-yacht
    {{-0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030},
     {0.030, 0.030, 0.030, 0.030, 0.030, 0.030, 0.030, 0.030, 0.060, 0.060, 0.060, 0.060,
      0.060, 0.060, 0.060, 0.030, 0.030, 0.030, 0.030, 0.030, 0.030, 0.030, 0.030}},
    // sailing-yacht-keel-draught
    {{-0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030},
     {0.030, 0.030, 0.030, 0.030, 0.030, 0.030, 0.030, 0.030, 0.042, 0.064, 0.064, 0.064,
      0.064, 0.064, 0.042, 0.030, 0.030, 0.030, 0.030, 0.030, 0.030, 0.030, 0.030}},
    // dinghy
    {{-0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030},
     {0.030, 0.030, 0.030, 0.030, 0.030, 0.030, 0.030, 0.030, 0.058, 0.064, 0.064, 0.064,
      0.064, 0.064, 0.058, 0.030, 0.030, 0.030, 0.030, 0.030, 0.030, 0.030, 0.030}},
    // rowing-shell
    {{-0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030},
     {0.030, 0.030, 0.030, 0.030, 0.030, 0.030, 0.030, 0.030, 0.030, 0.030, 0.030, 0.030,
      0.030, 0.030, 0.030, 0.030, 0.030, 0.030, 0.030, 0.030, 0.030, 0.030, 0.030}},
    // canoe-kayak
    {{-0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030},
     {0.030, 0.039, 0.039, 0.039, 0.039, 0.039, 0.031, 0.030, 0.030, 0.030, 0.030, 0.030,
      0.030, 0.030, 0.030, 0.030, 0.031, 0.039, 0.039, 0.039, 0.039, 0.039, 0.030}},
    // narrowboat
    {{-0.274, -0.274, -0.274, -0.274, -0.274, -0.103, -0.030, -0.030,
      -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030,
      -0.030, -0.103, -0.274, -0.274, -0.274, -0.274, -0.274},
     {0.186, 0.459, 0.459, 0.459, 0.459, 0.459, 0.184, 0.030, 0.030, 0.030, 0.030, 0.030,
      0.030, 0.030, 0.030, 0.030, 0.184, 0.459, 0.459, 0.459, 0.459, 0.459, 0.186}},
    // inland-barge
    {{-0.170, -0.170, -0.170, -0.170, -0.170, -0.157, -0.030, -0.030,
      -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030,
      -0.030, -0.157, -0.170, -0.170, -0.170, -0.170, -0.170},
     {0.121, 0.291, 0.291, 0.291, 0.291, 0.291, 0.175, 0.030, 0.030, 0.030, 0.030, 0.030,
      0.030, 0.030, 0.030, 0.030, 0.175, 0.291, 0.291, 0.291, 0.291, 0.291, 0.121}},
    // pontoon-floating-dock
    {{-0.149, -0.149, -0.149, -0.063, -0.031, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.031, -0.063, -0.149, -0.149, -0.149},
     {0.126, 0.126, 0.126, 0.091, 0.091, 0.062, 0.030, 0.030, 0.030, 0.030, 0.030, 0.030,
      0.030, 0.030, 0.030, 0.030, 0.030, 0.062, 0.091, 0.091, 0.126, 0.126, 0.126}},
    // semi-submersible
    {{-0.159, -0.159, -0.159, -0.159, -0.128, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.128, -0.159, -0.159, -0.159, -0.159},
     {0.317, 0.317, 0.317, 0.233, 0.233, 0.220, 0.030, 0.030, 0.030, 0.030, 0.030, 0.030,
      0.030, 0.030, 0.030, 0.030, 0.030, 0.220, 0.233, 0.233, 0.317, 0.317, 0.317}},
    // swath-strut
    {{-0.030, -0.124, -0.387, -0.387, -0.387, -0.387, -0.387, -0.339,
      -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.339,
      -0.387, -0.387, -0.387, -0.387, -0.387, -0.124, -0.030},
     {0.030, 0.030, 0.109, 0.424, 0.424, 0.424, 0.424, 0.424, 0.386, 0.030, 0.030, 0.030,
      0.030, 0.030, 0.386, 0.424, 0.424, 0.424, 0.424, 0.424, 0.109, 0.030, 0.030}},
    // catamaran-demihull
    {{-0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030},
     {0.030, 0.031, 0.031, 0.031, 0.031, 0.031, 0.036, 0.036, 0.036, 0.036, 0.036, 0.030,
      0.036, 0.036, 0.036, 0.036, 0.036, 0.031, 0.031, 0.031, 0.031, 0.031, 0.030}},
    // trimaran-float
    {{-0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030},
     {0.030, 0.034, 0.034, 0.034, 0.034, 0.034, 0.039, 0.055, 0.055, 0.055, 0.055, 0.055,
      0.055, 0.055, 0.055, 0.055, 0.039, 0.034, 0.034, 0.034, 0.034, 0.034, 0.030}},
    // surfaced-submarine
    {{-0.030, -0.030, -0.030, -0.030, -0.063, -0.063, -0.063, -0.063,
      -0.063, -0.030, -0.030, -0.030, -0.030, -0.030, -0.063, -0.063,
      -0.063, -0.063, -0.063, -0.030, -0.030, -0.030, -0.030},
     {0.030, 0.030, 0.030, 0.037, 0.082, 0.138, 0.138, 0.138, 0.138, 0.138, 0.060, 0.056,
      0.060, 0.138, 0.138, 0.138, 0.138, 0.138, 0.082, 0.037, 0.030, 0.030, 0.030}},
    // model-basin-model
    {{-0.128, -0.128, -0.128, -0.066, -0.066, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030, -0.030,
      -0.030, -0.030, -0.066, -0.066, -0.128, -0.128, -0.128},
     {0.104, 0.104, 0.104, 0.104, 0.104, 0.093, 0.047, 0.035, 0.035, 0.035, 0.035, 0.035,
      0.035, 0.035, 0.035, 0.035, 0.047, 0.093, 0.104, 0.104, 0.104, 0.104, 0.104}},
}};

constexpr double FAMILY_MARGIN = 1.5;
constexpr std::array<Reach, FAMILY_COUNT> with_margin(const std::array<Reach, FAMILY_COUNT>& r) {
    std::array<Reach, FAMILY_COUNT> out = r;
    for (Reach& family : out) {
        for (std::size_t k = 0; k < STATIONS; ++k) {
            family.below[k] *= FAMILY_MARGIN;
            family.above[k] *= FAMILY_MARGIN;
        }
    }
    return out;
}
constexpr std::array<Reach, FAMILY_COUNT> FAMILY_REACH = with_margin(DRAWN_BY_FAMILY);

// The farthest any family reaches, or every craft together: a waterline
// stranger than this is strange for every family.
constexpr Reach farthest() {
    Reach out = ANY_CRAFT;
    for (const Reach& family : FAMILY_REACH) {
        for (std::size_t k = 0; k < STATIONS; ++k) {
            out.below[k] = std::min(out.below[k], family.below[k]);
            out.above[k] = std::max(out.above[k], family.above[k]);
        }
    }
    return out;
}
constexpr Reach FARTHEST = farthest();

// The reach a real waterline is allowed beyond those, for craft the
// population has not drawn: 2 % of the widest half-breadth, and the reach
// times WIDER, more than any correct hull of one fold of the tuning half
// stands beyond the reach of the other nine folds' hulls (1.60, a
// narrowboat's knuckle at station 20; tools/curve_reach.py --folds).
constexpr double WIDER = 1.65;
constexpr double ALLOWANCE = 0.02;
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

Neighbours neighbours(std::size_t k) {
    if (k == 0) {
        return {1, 2, true};
    }
    if (k == STATIONS - 1) {
        return {STATIONS - 2, STATIONS - 3, true};
    }
    return {k - 1, k + 1, false};
}

double expected_at(const Waterline& y, std::size_t k, AtAnEnd at_an_end) {
    const Neighbours n = neighbours(k);
    if (n.end && at_an_end == AtAnEnd::next_station) {
        return y[n.left];
    }
    return line_at(y, n.left, n.right, k);
}

double fair_at(const Waterline& y, std::size_t k) {
    return std::max(0.0, expected_at(y, k));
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
// reach there.
std::array<double, STATIONS> shares_of_reach(const Waterline& y, double widest,
                                             const Reach& reach) {
    std::array<double, STATIONS> out{};
    for (std::size_t k = 0; k < STATIONS; ++k) {
        const double off = (y[k] - expected_at(y, k)) / widest;
        const double allowed =
            off > 0.0 ? WIDER * reach.above[k] + ALLOWANCE : WIDER * reach.below[k] - ALLOWANCE;
        out[k] = off / allowed;
    }
    return out;
}

// The strangeness against a reach, and the sum of the squared shares.
std::pair<double, double> judged(const Waterline& y, const Reach& reach = ANY_CRAFT) {
    const double widest = *std::max_element(y.begin(), y.end());
    if (!(widest > 0.0)) {
        return {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    }
    const std::array<double, STATIONS> shares = shares_of_reach(y, widest, reach);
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

namespace {

// A family's body is like this one's where its likelihood is within
// e^LIKE_BODY of the likeliest family's: wide enough that a craft between
// two families is judged by both. (Within e^6, one slip in a hundred more
// was named on the tuning half, but a hull between two families was judged
// by the one whose reach is the narrower.) A slip of the draught, the
// spacing or the displacement makes the body no family's, and then no
// family's reach judges the curve.
constexpr double LIKE_BODY = 12.0;

// How strange one waterline is for each family, worked out for a family
// when first asked.
class ByFamily {
public:
    explicit ByFamily(const Waterline& y) : y_(y) { strange_.fill(UNKNOWN); }

    // Whether the waterline is ordinary for one of the families.
    bool ordinary_for_one(const Families& families) {
        for (std::size_t f = 0; f < FAMILY_COUNT; ++f) {
            if (families[f]) {
                if (strange_[f] == UNKNOWN) {
                    strange_[f] = judged(y_, FAMILY_REACH[f]).first;
                }
                if (strange_[f] <= 1.0) {
                    return true;
                }
            }
        }
        return false;
    }

private:
    static constexpr double UNKNOWN = -1.0;
    const Waterline& y_;
    std::array<double, FAMILY_COUNT> strange_{};
};

bool none(const Families& families) {
    return std::none_of(families.begin(), families.end(), [](bool f) { return f; });
}

} // namespace

Families families_of(const Waterline& y, const Body& p) {
    const double widest = *std::max_element(y.begin(), y.end());
    double sum = 0.0;
    for (std::size_t k = 0; k < STATIONS; ++k) {
        sum += p.multipliers[k] * y[k];
    }
    const double length = static_cast<double>(hydro::LENGTH_IN_SPACINGS) * p.spacing;
    const double beam = 2.0 * widest;
    const double area = 2.0 * p.spacing / 3.0 * sum;
    Figures z;
    const auto set = [&z](Figure f, double v) { z.value[static_cast<std::size_t>(f)] = v; };
    set(Figure::length, std::log(length));
    set(Figure::length_beam, std::log(length / beam));
    set(Figure::beam_draught, std::log(beam / p.draught));
    set(Figure::waterplane, std::log(area / (length * beam)));
    set(Figure::prismatic, std::log(p.volume / (area * p.draught)));
    set(Figure::wide_end, std::max(y.front(), y.back()) / widest);
    set(Figure::narrow_end, std::min(y.front(), y.back()) / widest);
    return body_families(z, LIKE_BODY);
}

bool strange_for_its_families(const Waterline& y, const Body& p) {
    const Families families = families_of(y, p);
    return none(families) || !ByFamily(y).ordinary_for_one(families);
}

bool monotonic(const Waterline& y, std::size_t a, std::size_t b, double tolerance) {
    bool rising = true;
    bool falling = true;
    for (std::size_t k = a; k < b; ++k) {
        rising = rising && y[k + 1] >= y[k] - tolerance;
        falling = falling && y[k + 1] <= y[k] + tolerance;
    }
    return rising || falling;
}

void follow_the_line(Waterline& y, const std::array<bool, STATIONS>& follows) {
    const auto& x = hydro::STATION_POSITIONS;
    for (std::size_t k = 0; k < STATIONS; ++k) {
        if (!follows[k]) {
            continue;
        }
        std::size_t before = k;
        std::size_t after = k;
        while (before > 0 && follows[before]) {
            --before;
        }
        while (after + 1 < STATIONS && follows[after]) {
            ++after;
        }
        if (!follows[before] && !follows[after]) {
            y[k] = y[before] + (y[after] - y[before]) * (x[k] - x[before]) / (x[after] - x[before]);
        }
    }
}

std::vector<CurveSlip> curve_slips(const Waterline& y,
                                   const std::array<bool, hydro::STATIONS>& explained,
                                   const std::array<bool, hydro::STATIONS>& follows,
                                   const std::optional<Body>& body) {
    // The widest station of a correct hull of the tuning half stands at
    // most 4.4 % wider than the next widest (a sailing yacht's); a tenth
    // leaves room for sharper peaks.
    constexpr double PEAK = 1.1;
    // A 0 filled in says least: of two explanations about as fair, the
    // slip of the digits is the likelier.
    constexpr double FILL_WEIGHT = 2.0;
    // Two values swapped restore each other exactly: of two explanations
    // about as fair, the swap is the likelier.
    constexpr double SWAP_WEIGHT = 0.7;
    // The waterline as written against every craft's reach, and against
    // each family's: a slip is named where the waterline undone is ordinary
    // for a family whose body it has, while the waterline as written
    // is ordinary neither for those families nor for the families whose
    // body it has itself.
    const bool strange = strangeness(y) > 1.0;
    const double tolerance = UNEVENNESS * *std::max_element(y.begin(), y.end());
    ByFamily strange_as_written(y);
    bool ordinary_for_its_own = false;
    bool no_family = false;
    if (body) {
        const Families own = families_of(y, *body);
        ordinary_for_its_own = strange_as_written.ordinary_for_one(own);
        no_family = none(own);
    }
    std::vector<CurveSlip> out;
    // The same slips judged by the families' reaches: where one of them
    // makes the waterline ordinary so, they are ranked by those reaches
    // alone, since the slips of one waterline must be weighed alike.
    std::vector<CurveSlip> by_family;
    const bool any_follow = std::any_of(follows.begin(), follows.end(), [](bool f) { return f; });
    // A value written, not a 0, put at the curve: it explains least.
    const auto at_the_curve = [&y](std::size_t k, Undo undo) {
        return undo == Undo::fill && y[k] != 0.0;
    };
    const auto add = [&](std::size_t k, Undo undo, Waterline z, double weight = 1.0) {
        if (any_follow) {
            follow_the_line(z, follows);
        }
        // Two neighbours swapped back stand in order between the stations on
        // either side: a swap that only moves a spike is no swap.
        if (undo == Undo::swap &&
            !monotonic(z, k == 0 ? 0 : k - 1, std::min(k + 2, STATIONS - 1), tolerance)) {
            return;
        }
        // (Against every craft's reach only where the waterline as written
        // is strange for it: otherwise no slip is ordinary so.)
        constexpr double NEVER = std::numeric_limits<double>::infinity();
        const bool written_at_the_curve = at_the_curve(k, undo);
        const auto [any_strange, any_unfair] =
            strange && !written_at_the_curve ? judged(z) : std::pair{NEVER, NEVER};
        out.push_back({k, undo, any_strange, weight * any_unfair, z});
        // A 0 written is no slip of digits: where every craft's reach
        // allows it, a family's narrower reach does not make it one (a
        // submarine's bluff bow ends in 0 at the last station). A value
        // written is put at the curve only where it alone makes the body
        // no family's.
        if (!body || ordinary_for_its_own || (undo == Undo::fill && !written_at_the_curve) ||
            (written_at_the_curve && !no_family)) {
            return;
        }
        CurveSlip slip{k, undo, NEVER, NEVER, z};
        if (any_strange > 1.0 && judged(z, FARTHEST).first > 1.0) {
            by_family.push_back(slip);
            return;
        }
        const Families families = families_of(z, *body);
        if (!strange_as_written.ordinary_for_one(families)) {
            for (std::size_t f = 0; f < FAMILY_COUNT; ++f) {
                if (families[f]) {
                    const auto [family_strange, family_unfair] = judged(z, FAMILY_REACH[f]);
                    if (family_strange <= 1.0 && weight * family_unfair < slip.unfairness) {
                        slip.strangeness = family_strange;
                        slip.unfairness = weight * family_unfair;
                    }
                }
            }
        }
        by_family.push_back(slip);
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
        // A value restored stands within the waterline: at most PEAK times
        // its widest other station (a slip that makes a spike is no slip).
        double widest_other = 0.0;
        for (std::size_t j = 0; j < STATIONS; ++j) {
            widest_other = j == k ? widest_other : std::max(widest_other, y[j]);
        }
        for (const auto& [undo, factor] : DIGIT_SLIPS) {
            Waterline z = y;
            z[k] *= factor;
            if (factor < 1.0 || z[k] <= widest_other * PEAK) {
                add(k, undo, z);
            }
        }
        // A spike no slip of digits explains (digits transposed, a value
        // mistyped) whose beam alone makes the body no family's: the curve's
        // value there, weighed by the families only.
        if (no_family && y[k] > widest_other * PEAK) {
            Waterline z = y;
            z[k] = fair_at(y, k);
            add(k, Undo::fill, z, FILL_WEIGHT);
        }
    }
    // A value put at the curve only where no slip explains the waterline.
    if (std::any_of(by_family.begin(), by_family.end(), [&](const CurveSlip& slip) {
            return slip.strangeness <= 1.0 && !at_the_curve(slip.station, slip.undo);
        })) {
        for (CurveSlip& slip : by_family) {
            if (at_the_curve(slip.station, slip.undo)) {
                slip.strangeness = std::numeric_limits<double>::infinity();
            }
        }
    }
    if (std::any_of(by_family.begin(), by_family.end(),
                    [](const CurveSlip& slip) { return slip.strangeness <= 1.0; })) {
        out = std::move(by_family);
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
