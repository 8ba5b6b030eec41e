// SPDX-License-Identifier: MIT
// The figures of real craft, by family: for each craft family of the hull
// population (and each second floating condition of a family), the ranges
// of seven figures that its correct hulls have, and how many hulls it has.
// A hull's figures are weighed against them as a likelihood: within a
// range a figure is as likely as the range is narrow, beyond it less
// likely with the square of its distance; a family's likelihood is the
// product over its figures, and the craft's the sum over the families,
// each by its share of the hulls. Comparing the likelihood of a hull as
// written with that of the hull with a mistake undone tells how much more
// likely the mistake makes an ordinary ship of it (ship.cpp).
#pragma once

#include "check/message.hpp"

#include <array>
#include <cstddef>
#include <span>
#include <vector>

namespace check::plausibility {

// The craft families of the population, in the order of its table (that of
// tools/hull_population.py's FAMILIES).
enum class Family : std::size_t {
    tanker,
    bulk_carrier,
    container_ship,
    general_cargo,
    ro_ro_ferry,
    cruise_ship,
    lng_carrier,
    reefer,
    offshore_supply,
    tug,
    fishing_vessel,
    research_icebreaker,
    naval_frigate,
    fast_ferry_monohull,
    planing_craft,
    motor_yacht,
    sailing_yacht,
    sailing_yacht_keel_draught,
    dinghy,
    rowing_shell,
    canoe_kayak,
    narrowboat,
    inland_barge,
    pontoon_floating_dock,
    semi_submersible,
    swath_strut,
    catamaran_demihull,
    trimaran_float,
    surfaced_submarine,
    model_basin_model
};
constexpr std::size_t FAMILY_COUNT = static_cast<std::size_t>(Family::model_basin_model) + 1;

// The figures a hull is weighed by, each in the scale its range is taken
// in: the logarithm of the ratios, GM/B as it is (either sign), the ends as
// shares of the widest half-breadth (a transom's breadth, a pointed stem's
// 0).
enum class Figure : std::size_t {
    length,       // log L (m)
    length_beam,  // log L/B
    beam_draught, // log B/T
    waterplane,   // log Cw = A / (L B)
    prismatic,    // log V / (A T): a wall-sided box has 0
    kg_draught,   // log KG/T
    gm_beam,      // GM/B
    wide_end,     // the half-breadth at the wider end over the widest
    narrow_end,   // the half-breadth at the narrower end over the widest
};
constexpr std::size_t FIGURE_COUNT = static_cast<std::size_t>(Figure::narrow_end) + 1;

// A hull's figures; KG's two (KG/T, GM/B) left out where KG is not known
// (it reads 0, or is negative): they are weighed where kg_known.
struct Figures {
    std::array<double, FIGURE_COUNT> value{};
    bool kg_known = false;
    double operator[](Figure f) const { return value[static_cast<std::size_t>(f)]; }
};

// How likely a hull with these figures is among real craft: the natural
// logarithm of its density, and the row (family and condition) that holds
// it likeliest. A figure that is not finite makes it no craft's.
struct Weight {
    double log_likelihood;
    std::size_t likeliest; // a row of the table, as row_family() names it
};
Weight weigh(const Figures& z);

// The logarithm of the sum of the numbers whose logarithms these are,
// without overflow: log(e^a + e^b + ...).
double log_sum(std::span<const double> logs);

// The same over the rows of the families no note names: how likely the
// hull is as an ordinary craft.
double weigh_ordinary(const Figures& z);

// Whether figure f lies within `softs` soft edges of the row's range.
bool near_row(const Figures& z, std::size_t row, Figure f, double softs);

// The family of a row of the table.
Family row_family(std::size_t row);

// A mistake is named only where undoing it makes the hull this much likelier
// (in the natural logarithm: e^5, some 150 times), more than undoing any
// candidate makes a correct hull of the population's tuning half when each
// fold is weighed by the other folds' tables (at most 4.0, a rowing shell;
// the next 1.8; tools/craft_figures.py --folds).
constexpr double CLEARLY_LIKELIER = 5.0;

// A body (the hull's figures without KG) less likely than this is unlike
// every family: the least likely correct body of the tuning half, weighed by
// the other folds' tables, has -2.9 (tools/craft_figures.py --folds), less
// the margin by which a mistake is named.
constexpr double BODY_OF_A_CRAFT = -2.9 - CLEARLY_LIKELIER;

// The families whose bodies are like one with these figures (KG's left
// out): those with a row about as likely as the likeliest (within
// `as_likely`, in the logarithm) and at least BODY_OF_A_CRAFT. None where the
// figures are not finite, or are no craft's.
using Families = std::array<bool, FAMILY_COUNT>;
Families body_families(const Figures& z, double as_likely);

// The families whose craft a note names (a hull as written that only such a
// craft is gets a note, not a warning): keel yachts entered with their
// keel's draught, hulls wider below the waterline than at it (SWATH struts,
// semi-submersibles, submarines), and multihulls' hulls carrying the whole
// ship's KG. Their texts, in the notes' order: empty for any other family.
Text note_of(Family family);

// The noted families whose rows hold these figures about as likely as the
// likeliest row does (within `as_likely`, in the logarithm), as the texts
// that name them in a note, in the notes' order.
std::vector<Text> noted_families(const Figures& z, double as_likely);

// The families as one clause: "SWATH struts and surfaced submarines".
Message craft_list(const std::vector<Text>& families);

} // namespace check::plausibility
