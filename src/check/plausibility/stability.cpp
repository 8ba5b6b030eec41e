// SPDX-License-Identifier: MIT
#include "check/plausibility/stability.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace check::plausibility {
namespace {

struct Range {
    double low;
    double high;
};

// 0 at the middle of the range, 1 at either end, in proportion to the
// logarithm: for a ratio, which is positive.
double ratio_reach(const Range& r, double value) {
    if (!(value > 0.0)) {
        return std::numeric_limits<double>::infinity();
    }
    return std::fabs(2.0 * std::log(value / r.low) / std::log(r.high / r.low) - 1.0);
}

// The same in proportion to the value: for GM / B, which takes either sign.
double linear_reach(const Range& r, double value) {
    return std::fabs(2.0 * (value - r.low) / (r.high - r.low) - 1.0);
}

struct Family {
    Range length_beam;
    Range beam_draught;
    Range waterplane;
    Range prismatic;
    Range kg_draught;
    Range kg_beam;
    Range gm_beam;
};

// The figures of the correct hulls of each family in the tuning half of the
// hull population (tools/hull_population.py, seed 24, hulls 0 to 999), in
// the order of its FAMILIES, then the semi-submersible at transit draught
// (whose figures lie apart from those at its columns' draught), each range
// widened on either side by the factor (high / low) ** 0.5 (GM / B by half
// its width); printed by tools/stability_ranges.py --table. The held-out half was not looked at
// in choosing them.
// clang-format off
constexpr std::array<Family, 31> FAMILIES{{
    {{4.4, 7.36}, {2.13, 3.6}, {0.83, 0.965}, {0.831, 1.05}, {0.508, 1.65}, {0.212, 0.488}, {-0.00985, 0.198}}, // tanker
    {{4.99, 7.77}, {2.03, 3.39}, {0.823, 0.955}, {0.802, 1.04}, {0.547, 1.22}, {0.209, 0.445}, {-0.00618, 0.2}}, // bulk-carrier
    {{5.11, 9.97}, {2.12, 4.13}, {0.67, 0.905}, {0.634, 1.07}, {0.696, 2.23}, {0.254, 0.59}, {-0.00588, 0.082}}, // container-ship
    {{5.36, 7.57}, {1.96, 3.11}, {0.766, 0.919}, {0.719, 1.04}, {0.578, 1.27}, {0.267, 0.51}, {-0.00221, 0.107}}, // general-cargo
    {{4.97, 7.81}, {3.11, 5.08}, {0.709, 0.897}, {0.597, 1}, {0.837, 3.08}, {0.256, 0.621}, {0.0195, 0.153}}, // ro-ro-ferry
    {{5.76, 9.67}, {3, 4.99}, {0.744, 0.902}, {0.657, 1.01}, {0.919, 2.61}, {0.284, 0.569}, {0.0114, 0.128}}, // cruise-ship
    {{5.72, 6.91}, {3.2, 4.58}, {0.793, 0.908}, {0.75, 1.01}, {0.987, 2.06}, {0.279, 0.489}, {0.0229, 0.152}}, // lng-carrier
    {{5.92, 7.64}, {2.29, 3.24}, {0.69, 0.839}, {0.629, 0.95}, {0.814, 1.52}, {0.303, 0.518}, {0.00165, 0.0763}}, // reefer
    {{3.4, 5.38}, {2.09, 3.67}, {0.793, 0.935}, {0.663, 1.03}, {0.511, 1.38}, {0.193, 0.487}, {0.0262, 0.248}}, // offshore-supply
    {{2.29, 3.89}, {1.51, 3.09}, {0.708, 0.903}, {0.455, 0.905}, {0.357, 1.5}, {0.178, 0.652}, {-0.000639, 0.329}}, // tug
    {{2.96, 5.89}, {1.7, 3.29}, {0.718, 0.911}, {0.495, 0.983}, {0.54, 1.49}, {0.27, 0.552}, {0.0109, 0.208}}, // fishing-vessel
    {{3.58, 6.31}, {2.29, 3.86}, {0.724, 0.91}, {0.591, 0.96}, {0.645, 1.92}, {0.225, 0.581}, {0.0163, 0.168}}, // research-icebreaker
    {{6.96, 9.68}, {2.76, 3.92}, {0.686, 0.84}, {0.521, 0.763}, {0.856, 2.35}, {0.306, 0.603}, {0.0275, 0.124}}, // naval-frigate
    {{5.24, 9.14}, {2.98, 5.88}, {0.698, 0.894}, {0.437, 0.767}, {1.1, 4.98}, {0.359, 0.922}, {0.0206, 0.15}}, // fast-ferry-monohull
    {{1.89, 6.82}, {2.64, 8.59}, {0.697, 0.942}, {0.454, 0.723}, {0.516, 9.45}, {0.188, 1.14}, {-0.0027, 0.466}}, // planing-craft
    {{2.96, 5.93}, {2.47, 5.43}, {0.674, 0.897}, {0.43, 0.848}, {0.567, 4.52}, {0.205, 0.938}, {0.00422, 0.233}}, // motor-yacht
    {{2.27, 5.66}, {3.05, 9.15}, {0.617, 0.81}, {0.44, 0.8}, {0.255, 1.58}, {0.045, 0.439}, {0.131, 0.795}}, // sailing-yacht
    {{2.26, 5.64}, {0.563, 4.7}, {0.621, 0.813}, {0.093, 0.349}, {0.756, 1.09}, {0.185, 1.61}, {0.103, 0.751}}, // sailing-yacht-keel-draught
    {{2.07, 3.87}, {5.06, 10.5}, {0.637, 0.847}, {0.441, 0.786}, {1.85, 10.3}, {0.328, 1.17}, {-0.0608, 0.413}}, // dinghy
    {{22.1, 37.6}, {1.66, 3.6}, {0.577, 0.776}, {0.539, 0.929}, {1.47, 5.69}, {0.455, 3.16}, {-2.03, 0.289}}, // rowing-shell
    {{5.12, 10.7}, {3.46, 7.12}, {0.621, 0.81}, {0.476, 0.794}, {1.5, 5.3}, {0.224, 1.42}, {-0.629, 0.579}}, // canoe-kayak
    {{5.77, 12.8}, {2.97, 4.7}, {0.855, 0.983}, {0.814, 1.05}, {0.687, 1.95}, {0.162, 0.532}, {-0.00837, 0.348}}, // narrowboat
    {{4.83, 11.7}, {2.58, 6.21}, {0.887, 1.01}, {0.836, 1.04}, {0.346, 1.42}, {0.0635, 0.456}, {0.013, 0.586}}, // inland-barge
    {{1.29, 7.74}, {3.43, 60.5}, {0.984, 1}, {0.903, 1.02}, {0.514, 24.7}, {0.0186, 1.88}, {-0.705, 3.57}}, // pontoon-floating-dock
    {{2.75, 13.2}, {0.261, 1.53}, {0.146, 0.962}, {1.06, 5.68}, {0.783, 1.95}, {0.623, 4.38}, {-4.82, 0.577}}, // semi-submersible
    {{10.7, 51.3}, {0.167, 0.882}, {0.596, 0.875}, {1.03, 3.16}, {0.984, 2.81}, {1.51, 11.8}, {-8.71, 0.324}}, // swath-strut
    {{6.55, 18}, {1.05, 3.3}, {0.647, 0.887}, {0.483, 0.837}, {1.09, 6.9}, {0.502, 3.96}, {-2.58, 0.487}}, // catamaran-demihull
    {{12.3, 31.4}, {0.956, 2.55}, {0.608, 0.847}, {0.426, 0.99}, {1.74, 10.9}, {0.843, 9.04}, {-6.11, 0.661}}, // trimaran-float
    {{5.7, 15.3}, {0.823, 1.8}, {0.612, 0.836}, {0.925, 1.4}, {0.402, 0.682}, {0.242, 0.656}, {-0.00841, 0.078}}, // surfaced-submarine
    {{2.82, 12.3}, {1.35, 6.68}, {0.658, 1.02}, {0.504, 1.17}, {0.369, 3.73}, {0.199, 0.621}, {-0.0438, 0.214}}, // model-basin-model
    {{2.62, 15.3}, {1.15, 3.32}, {0.934, 0.996}, {1.02, 1.31}, {1.6, 4.7}, {0.618, 3}, {-2.2, 0.0114}}, // semi-submersible/transit
}};
// clang-format on

} // namespace

Stability stability_of(const HullFigures& h, double draught, double kg, double gm) {
    return {h.length / h.beam,
            h.beam / draught,
            h.waterplane_coefficient,
            h.volume / (h.waterplane_area * draught),
            kg / draught,
            kg / h.beam,
            gm / h.beam};
}

double reach(const Stability& s) {
    double best = std::numeric_limits<double>::infinity();
    for (const Family& f : FAMILIES) {
        const double farthest = std::max(
            {ratio_reach(f.length_beam, s.length_beam), ratio_reach(f.beam_draught, s.beam_draught),
             ratio_reach(f.waterplane, s.waterplane), ratio_reach(f.prismatic, s.prismatic),
             ratio_reach(f.kg_draught, s.kg_draught), ratio_reach(f.kg_beam, s.kg_beam),
             linear_reach(f.gm_beam, s.gm_beam)});
        best = std::min(best, farthest);
    }
    return best;
}

} // namespace check::plausibility
