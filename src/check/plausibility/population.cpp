// SPDX-License-Identifier: MIT
#include "check/plausibility/population.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace check::plausibility {
namespace {

struct Range {
    double low;
    double high;
    bool holds(double value) const { return value >= low && value <= high; }
    // 0 at the middle of the range, 1 at either end, in proportion to the
    // logarithm.
    double reach(double value) const {
        if (!(value > 0.0)) {
            return 2.0;
        }
        return std::fabs(2.0 * std::log(value / low) / std::log(high / low) - 1.0);
    }
};

struct Family {
    Range length_beam;
    Range beam_draught;
    Range waterplane;
    Range prismatic;
    bool unusual = false; // wider below the waterline, or its keel's draught
};

// The figures of the correct hulls of each family in the tuning half of the
// hull population (tools/hull_population.py, seed 24, hulls 0 to 999), each
// range widened on either side by the factor (high / low) ** 0.5, as the
// craft families' notes are; printed by tools/craft_family_ranges.py
// --population. The held-out half was not looked at in choosing them.
// clang-format off
constexpr std::array<Family, 30> POPULATION{{
    {{4.4, 7.36}, {2.13, 3.6}, {0.83, 0.965}, {0.831, 1.05}}, // tanker
    {{4.99, 7.77}, {2.03, 3.39}, {0.823, 0.955}, {0.802, 1.04}}, // bulk-carrier
    {{5.11, 9.97}, {2.12, 4.13}, {0.67, 0.905}, {0.634, 1.07}}, // container-ship
    {{5.36, 7.57}, {1.96, 3.11}, {0.766, 0.919}, {0.719, 1.04}}, // general-cargo
    {{4.97, 7.81}, {3.11, 5.08}, {0.709, 0.897}, {0.597, 1}}, // ro-ro-ferry
    {{5.76, 9.67}, {3, 4.99}, {0.744, 0.902}, {0.657, 1.01}}, // cruise-ship
    {{5.72, 6.91}, {3.2, 4.58}, {0.793, 0.908}, {0.75, 1.01}}, // lng-carrier
    {{5.92, 7.64}, {2.29, 3.24}, {0.69, 0.839}, {0.629, 0.95}}, // reefer
    {{3.4, 5.38}, {2.09, 3.67}, {0.793, 0.935}, {0.663, 1.03}}, // offshore-supply
    {{2.29, 3.89}, {1.51, 3.09}, {0.708, 0.903}, {0.455, 0.905}}, // tug
    {{2.96, 5.89}, {1.7, 3.29}, {0.718, 0.911}, {0.495, 0.983}}, // fishing-vessel
    {{3.58, 6.31}, {2.29, 3.86}, {0.724, 0.91}, {0.591, 0.96}}, // research-icebreaker
    {{6.96, 9.68}, {2.76, 3.92}, {0.686, 0.84}, {0.521, 0.763}}, // naval-frigate
    {{5.24, 9.14}, {2.98, 5.88}, {0.698, 0.894}, {0.437, 0.767}}, // fast-ferry-monohull
    {{1.89, 6.82}, {2.64, 8.59}, {0.697, 0.942}, {0.454, 0.723}}, // planing-craft
    {{2.96, 5.93}, {2.47, 5.43}, {0.674, 0.897}, {0.43, 0.848}}, // motor-yacht
    {{2.27, 5.66}, {3.05, 9.15}, {0.617, 0.81}, {0.44, 0.8}}, // sailing-yacht
    {{2.26, 5.64}, {0.563, 4.7}, {0.621, 0.813}, {0.093, 0.349}, true}, // sailing-yacht-keel-draught
    {{2.07, 3.87}, {5.06, 10.5}, {0.637, 0.847}, {0.441, 0.786}}, // dinghy
    {{22.1, 37.6}, {1.66, 3.6}, {0.577, 0.776}, {0.539, 0.929}}, // rowing-shell
    {{5.12, 10.7}, {3.46, 7.12}, {0.621, 0.81}, {0.476, 0.794}}, // canoe-kayak
    {{5.77, 12.8}, {2.97, 4.7}, {0.855, 0.983}, {0.814, 1.05}}, // narrowboat
    {{4.83, 11.7}, {2.58, 6.21}, {0.887, 1.01}, {0.836, 1.04}}, // inland-barge
    {{1.29, 7.74}, {3.43, 60.5}, {0.984, 1}, {0.903, 1.02}}, // pontoon-floating-dock
    {{2.71, 12.8}, {0.256, 1.55}, {0.178, 0.9}, {1.01, 5.49}, true}, // semi-submersible
    {{10.7, 51.3}, {0.167, 0.882}, {0.596, 0.875}, {1.03, 3.16}, true}, // swath-strut
    {{6.55, 18}, {1.05, 3.3}, {0.647, 0.887}, {0.483, 0.837}}, // catamaran-demihull
    {{12.3, 31.4}, {0.956, 2.55}, {0.608, 0.847}, {0.426, 0.99}}, // trimaran-float
    {{5.7, 15.3}, {0.823, 1.8}, {0.612, 0.836}, {0.925, 1.4}, true}, // surfaced-submarine
    {{2.82, 12.3}, {1.35, 6.68}, {0.658, 1.02}, {0.504, 1.17}}, // model-basin-model
}};
// clang-format on

} // namespace

Fit fit(const Body& body) {
    Fit best;
    for (const Family& f : POPULATION) {
        const double reach = std::max(
            {f.length_beam.reach(body.length_beam), f.beam_draught.reach(body.beam_draught),
             f.waterplane.reach(body.waterplane), f.prismatic.reach(body.prismatic)});
        if (reach > 1.0 || f.unusual) {
            continue;
        }
        best.common = true;
        best.reach = std::min(best.reach, reach);
    }
    return best;
}

} // namespace check::plausibility
