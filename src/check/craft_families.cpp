// SPDX-License-Identifier: MIT
#include "check/craft_families.hpp"

#include <array>

namespace check {
namespace {

struct Range {
    double low;
    double high;
    bool holds(double value) const { return value >= low && value <= high; }
};

struct CraftFamily {
    Text name;
    Range length_beam;  // L / B
    Range beam_draught; // B / T
    Range waterplane;   // Cw = A / (L B)
    Range prismatic;    // V / (A T)
    Range kg_draught;   // KG / T
    Range kg_beam;      // KG / B
};

// The figures of the correct hulls of each family in the tuning half of
// the hull population (tools/hull_population.py, seed 24, hulls 0 to 999),
// each range widened on either side by the factor (high / low) ** 0.5, the
// least at which one quarter of those hulls' ranges hold every hull of the
// other quarter; printed by tools/craft_family_ranges.py --table. The
// held-out half (hulls 1000 to 1999) was not looked at in choosing them.
// clang-format off
constexpr std::array<CraftFamily, 6> CRAFT_FAMILIES{{
    // A sailing yacht whose draught and KG are taken from the bottom of its
    // fin keel: the canoe body's V/(A T) over a draught 2.5 to 4.5 times
    // its own, and G a little below the waterline.
    {Text::craft_keel_yacht,
     {2.26, 5.64}, {0.563, 4.7}, {0.621, 0.813}, {0.093, 0.349}, {0.756, 1.09}, {0.185, 1.61}},
    // One pontoon of a semi-submersible, its columns at the waterline.
    {Text::craft_semi_submersible,
     {2.71, 12.8}, {0.256, 1.55}, {0.178, 0.9}, {1.01, 5.49}, {0.716, 2.33}, {0.596, 5.67}},
    // A SWATH strut at the waterline over its submerged hull; KG the ship's.
    {Text::craft_swath_strut,
     {10.7, 51.3}, {0.167, 0.882}, {0.596, 0.875}, {1.03, 3.16}, {0.984, 2.81}, {1.51, 11.8}},
    // A submarine surfaced, its waterline narrower than the hull below.
    {Text::craft_submarine,
     {5.7, 15.3}, {0.823, 1.8}, {0.612, 0.836}, {0.925, 1.4}, {0.402, 0.682}, {0.242, 0.656}},
    // One demihull of a catamaran with the whole ship's KG.
    {Text::craft_demihull,
     {6.55, 18}, {1.05, 3.3}, {0.647, 0.887}, {0.483, 0.837}, {1.09, 6.9}, {0.502, 3.96}},
    // A trimaran's side float with the whole ship's KG.
    {Text::craft_trimaran_float,
     {12.3, 31.4}, {0.956, 2.55}, {0.608, 0.847}, {0.426, 0.99}, {1.74, 10.9}, {0.843, 9.04}},
}};
// clang-format on

bool body_holds(const CraftFamily& f, const HullFigures& h) {
    return f.length_beam.holds(h.length / h.beam) && f.beam_draught.holds(h.beam / h.draught) &&
           f.waterplane.holds(h.waterplane_coefficient) && f.prismatic.holds(h.prismatic_vertical);
}

} // namespace

std::vector<Text> craft_families_of(const HullFigures& h, double kg) {
    std::vector<Text> families;
    for (const CraftFamily& f : CRAFT_FAMILIES) {
        if (body_holds(f, h) && f.kg_draught.holds(kg / h.draught) &&
            f.kg_beam.holds(kg / h.beam)) {
            families.push_back(f.name);
        }
    }
    return families;
}

std::vector<Text> craft_families_of_body(const HullFigures& h, std::optional<double> kg) {
    std::vector<Text> families;
    for (const CraftFamily& f : CRAFT_FAMILIES) {
        // A keel yacht's KG is taken from the keel's bottom as its draught
        // is: part of what tells that entry.
        const bool keel = f.name == Text::craft_keel_yacht && kg;
        if (body_holds(f, h) &&
            (!keel || (f.kg_draught.holds(*kg / h.draught) && f.kg_beam.holds(*kg / h.beam)))) {
            families.push_back(f.name);
        }
    }
    return families;
}

Message craft_list(const std::vector<Text>& families) {
    if (families.empty()) {
        return {};
    }
    if (families.size() == 1) {
        return families.front();
    }
    if (families.size() == 2) {
        return {Text::crafts_two, {arg("first", families[0]), arg("second", families[1])}};
    }
    return {Text::crafts_more,
            {arg("first", families.front()),
             arg("rest", craft_list({families.begin() + 1, families.end()}))}};
}

} // namespace check
