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

struct FamilyFigures {
    Family family;
    Range length_beam;  // L / B
    Range beam_draught; // B / T
    Range waterplane;   // Cw = A / (L B)
    Range prismatic;    // V / (A T)
    Range kg_draught;   // KG / T
    Range kg_beam;      // KG / B
    bool unusual;       // wider below the waterline, or its keel's draught
    Text note;          // how a note names the family (none: no note)
};

// The figures of the correct hulls of each family in the tuning half of the
// hull population (tools/hull_population.py, seed 24, hulls 0 to 999), each
// range widened on either side by the factor (high / low) ** 0.5, the least
// at which one quarter of those hulls' ranges hold every hull of the other
// quarter; printed by tools/craft_family_ranges.py --table. The held-out
// half (hulls 1000 to 1999) was not looked at in choosing them.
//
// The keel yacht's draught and KG are taken from the bottom of its fin
// keel: the canoe body's V/(A T) over a draught 2.5 to 4.5 times its own,
// and G a little below the waterline. The semi-submersible is one pontoon
// with its columns at the waterline, the SWATH strut at the waterline over
// its submerged hull, the submarine surfaced with its waterline narrower
// than the hull below; the demihull, the trimaran's float, the
// semi-submersible and the strut carry the whole ship's KG. After the
// families, in the same order, the rows of a family's second floating
// condition: the semi-submersible at transit draught, afloat on its
// pontoons with its columns above water.
// clang-format off
constexpr std::array<FamilyFigures, FAMILY_COUNT + 1> FAMILIES{{
    {Family::tanker,
     {4.4, 7.36}, {2.13, 3.6}, {0.83, 0.965}, {0.831, 1.05}, {0.508, 1.65}, {0.212, 0.488},
     false, Text::none},
    {Family::bulk_carrier,
     {4.99, 7.77}, {2.03, 3.39}, {0.823, 0.955}, {0.802, 1.04}, {0.547, 1.22}, {0.209, 0.445},
     false, Text::none},
    {Family::container_ship,
     {5.11, 9.97}, {2.12, 4.13}, {0.67, 0.905}, {0.634, 1.07}, {0.696, 2.23}, {0.254, 0.59},
     false, Text::none},
    {Family::general_cargo,
     {5.36, 7.57}, {1.96, 3.11}, {0.766, 0.919}, {0.719, 1.04}, {0.578, 1.27}, {0.267, 0.51},
     false, Text::none},
    {Family::ro_ro_ferry,
     {4.97, 7.81}, {3.11, 5.08}, {0.709, 0.897}, {0.597, 1}, {0.837, 3.08}, {0.256, 0.621},
     false, Text::none},
    {Family::cruise_ship,
     {5.76, 9.67}, {3, 4.99}, {0.744, 0.902}, {0.657, 1.01}, {0.919, 2.61}, {0.284, 0.569},
     false, Text::none},
    {Family::lng_carrier,
     {5.72, 6.91}, {3.2, 4.58}, {0.793, 0.908}, {0.75, 1.01}, {0.987, 2.06}, {0.279, 0.489},
     false, Text::none},
    {Family::reefer,
     {5.92, 7.64}, {2.29, 3.24}, {0.69, 0.839}, {0.629, 0.95}, {0.814, 1.52}, {0.303, 0.518},
     false, Text::none},
    {Family::offshore_supply,
     {3.4, 5.38}, {2.09, 3.67}, {0.793, 0.935}, {0.663, 1.03}, {0.511, 1.38}, {0.193, 0.487},
     false, Text::none},
    {Family::tug,
     {2.29, 3.89}, {1.51, 3.09}, {0.708, 0.903}, {0.455, 0.905}, {0.357, 1.5}, {0.178, 0.652},
     false, Text::none},
    {Family::fishing_vessel,
     {2.96, 5.89}, {1.7, 3.29}, {0.718, 0.911}, {0.495, 0.983}, {0.54, 1.49}, {0.27, 0.552},
     false, Text::none},
    {Family::research_icebreaker,
     {3.58, 6.31}, {2.29, 3.86}, {0.724, 0.91}, {0.591, 0.96}, {0.645, 1.92}, {0.225, 0.581},
     false, Text::none},
    {Family::naval_frigate,
     {6.96, 9.68}, {2.76, 3.92}, {0.686, 0.84}, {0.521, 0.763}, {0.856, 2.35}, {0.306, 0.603},
     false, Text::none},
    {Family::fast_ferry_monohull,
     {5.24, 9.14}, {2.98, 5.88}, {0.698, 0.894}, {0.437, 0.767}, {1.1, 4.98}, {0.359, 0.922},
     false, Text::none},
    {Family::planing_craft,
     {1.89, 6.82}, {2.64, 8.59}, {0.697, 0.942}, {0.454, 0.723}, {0.516, 9.45}, {0.188, 1.14},
     false, Text::none},
    {Family::motor_yacht,
     {2.96, 5.93}, {2.47, 5.43}, {0.674, 0.897}, {0.43, 0.848}, {0.567, 4.52}, {0.205, 0.938},
     false, Text::none},
    {Family::sailing_yacht,
     {2.27, 5.66}, {3.05, 9.15}, {0.617, 0.81}, {0.44, 0.8}, {0.255, 1.58}, {0.045, 0.439},
     false, Text::none},
    {Family::sailing_yacht_keel_draught,
     {2.26, 5.64}, {0.563, 4.7}, {0.621, 0.813}, {0.093, 0.349}, {0.756, 1.09}, {0.185, 1.61},
     true, Text::craft_keel_yacht},
    {Family::dinghy,
     {2.07, 3.87}, {5.06, 10.5}, {0.637, 0.847}, {0.441, 0.786}, {1.85, 10.3}, {0.328, 1.17},
     false, Text::none},
    {Family::rowing_shell,
     {22.1, 37.6}, {1.66, 3.6}, {0.577, 0.776}, {0.539, 0.929}, {1.47, 5.69}, {0.455, 3.16},
     false, Text::none},
    {Family::canoe_kayak,
     {5.12, 10.7}, {3.46, 7.12}, {0.621, 0.81}, {0.476, 0.794}, {1.5, 5.3}, {0.224, 1.42},
     false, Text::none},
    {Family::narrowboat,
     {5.77, 12.8}, {2.97, 4.7}, {0.855, 0.983}, {0.814, 1.05}, {0.687, 1.95}, {0.162, 0.532},
     false, Text::none},
    {Family::inland_barge,
     {4.83, 11.7}, {2.58, 6.21}, {0.887, 1.01}, {0.836, 1.04}, {0.346, 1.42}, {0.0635, 0.456},
     false, Text::none},
    {Family::pontoon_floating_dock,
     {1.29, 7.74}, {3.43, 60.5}, {0.984, 1}, {0.903, 1.02}, {0.514, 24.7}, {0.0186, 1.88},
     false, Text::none},
    {Family::semi_submersible,
     {2.75, 13.2}, {0.261, 1.53}, {0.146, 0.962}, {1.06, 5.68}, {0.783, 1.95}, {0.623, 4.38},
     true, Text::craft_semi_submersible},
    {Family::swath_strut,
     {10.7, 51.3}, {0.167, 0.882}, {0.596, 0.875}, {1.03, 3.16}, {0.984, 2.81}, {1.51, 11.8},
     true, Text::craft_swath_strut},
    {Family::catamaran_demihull,
     {6.55, 18}, {1.05, 3.3}, {0.647, 0.887}, {0.483, 0.837}, {1.09, 6.9}, {0.502, 3.96},
     false, Text::craft_demihull},
    {Family::trimaran_float,
     {12.3, 31.4}, {0.956, 2.55}, {0.608, 0.847}, {0.426, 0.99}, {1.74, 10.9}, {0.843, 9.04},
     false, Text::craft_trimaran_float},
    {Family::surfaced_submarine,
     {5.7, 15.3}, {0.823, 1.8}, {0.612, 0.836}, {0.925, 1.4}, {0.402, 0.682}, {0.242, 0.656},
     true, Text::craft_submarine},
    {Family::model_basin_model,
     {2.82, 12.3}, {1.35, 6.68}, {0.658, 1.02}, {0.504, 1.17}, {0.369, 3.73}, {0.199, 0.621},
     false, Text::none},
    // semi-submersible/transit
    {Family::semi_submersible,
     {2.62, 15.3}, {1.15, 3.32}, {0.934, 0.996}, {1.02, 1.31}, {1.6, 4.7}, {0.618, 3},
     true, Text::craft_semi_submersible},
}};
// clang-format on

// The families a note may name, in the order the note names them.
constexpr std::array<Family, 6> NOTED{
    Family::sailing_yacht_keel_draught, Family::semi_submersible,   Family::swath_strut,
    Family::surfaced_submarine,         Family::catamaran_demihull, Family::trimaran_float};

// The families first, in the order of Family.
constexpr bool in_table_order() {
    for (std::size_t k = 0; k < FAMILY_COUNT; ++k) {
        if (family_index(FAMILIES[k].family) != k) {
            return false;
        }
    }
    return true;
}
static_assert(in_table_order(), "the families' figures stand in the order of Family");

bool body_holds(const FamilyFigures& f, const HullFigures& h) {
    return f.length_beam.holds(h.length / h.beam) && f.beam_draught.holds(h.beam / h.draught) &&
           f.waterplane.holds(h.waterplane_coefficient) && f.prismatic.holds(h.prismatic_vertical);
}

} // namespace

Fit fit(const Body& body) {
    Fit best;
    const bool volume = body.prismatic > 0.0;
    const bool kg = body.kg_draught > 0.0 && body.kg_beam > 0.0;
    for (const FamilyFigures& f : FAMILIES) {
        if (f.unusual && !(kg && volume)) {
            continue;
        }
        double reach =
            std::max({f.length_beam.reach(body.length_beam),
                      f.beam_draught.reach(body.beam_draught), f.waterplane.reach(body.waterplane),
                      volume ? f.prismatic.reach(body.prismatic) : 0.0});
        if (f.unusual) {
            reach = std::max(
                {reach, f.kg_draught.reach(body.kg_draught), f.kg_beam.reach(body.kg_beam)});
        }
        if (reach > 1.0) {
            continue;
        }
        best.common = true;
        best.reach = std::min(best.reach, reach);
    }
    return best;
}

namespace {

// Whether a row of the family (in any of its conditions) holds the hull.
template <typename Holds>
bool any_row(Family family, Holds holds) {
    return std::any_of(FAMILIES.begin(), FAMILIES.end(),
                       [&](const FamilyFigures& f) { return f.family == family && holds(f); });
}

} // namespace

std::vector<Text> craft_families_of(const HullFigures& h, double kg) {
    std::vector<Text> families;
    for (const Family family : NOTED) {
        if (any_row(family, [&](const FamilyFigures& f) {
                return body_holds(f, h) && f.kg_draught.holds(kg / h.draught) &&
                       f.kg_beam.holds(kg / h.beam);
            })) {
            families.push_back(FAMILIES[family_index(family)].note);
        }
    }
    return families;
}

std::vector<Text> craft_families_of_body(const HullFigures& h, std::optional<double> kg) {
    std::vector<Text> families;
    for (const Family family : NOTED) {
        // A keel yacht's KG is taken from the keel's bottom as its draught
        // is: part of what tells that entry.
        const bool keel = family == Family::sailing_yacht_keel_draught && kg;
        if (any_row(family, [&](const FamilyFigures& f) {
                return body_holds(f, h) && (!keel || (f.kg_draught.holds(*kg / h.draught) &&
                                                      f.kg_beam.holds(*kg / h.beam)));
            })) {
            families.push_back(FAMILIES[family_index(family)].note);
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

} // namespace check::plausibility
