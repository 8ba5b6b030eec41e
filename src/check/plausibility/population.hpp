// SPDX-License-Identifier: MIT
// The figures of real craft, by family: the ranges of the body's
// proportions and form, and of its KG, that the hull population's correct
// hulls of each family have. An explanation of a mistake is believed where
// undoing it makes a ship that some ordinary family has; a hull as written
// that only an unusual family has (a keel yacht entered with its keel's
// draught, a hull wider below the waterline than at it, a multihull's hull
// with the whole ship's KG) gets a note naming that family.
#pragma once

#include "check/check.hpp"
#include "check/message.hpp"

#include <cstddef>
#include <optional>
#include <vector>

namespace check::plausibility {

// The craft families of the population, in the order of its table (that of
// tools/hull_population.py's FAMILIES). Other tables of figures by family
// are indexed by this order: family_index(Family::tug).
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
constexpr std::size_t family_index(Family family) {
    return static_cast<std::size_t>(family);
}

// The figures of a body, as the hull findings form them, and its KG where
// it is known.
struct Body {
    double length_beam;      // L / B
    double beam_draught;     // B / T
    double waterplane;       // Cw = A / (L B)
    double prismatic;        // V / (A T); 0 where the volume is not known
    double kg_draught = 0.0; // KG / T; 0 where the KG is not known
    double kg_beam = 0.0;    // KG / B
};

// How a body fits the population: whether a family holds it, and how far
// it reaches towards the edge of the ranges of the family that holds it
// best (0 at the middle of every range, 1 at an edge, in proportion to the
// logarithms; 2 where none). A family whose body no ordinary ship has
// (wider below the waterline, or entered with its keel's draught) holds a
// body only with its KG: every figure of such a craft must be its own.
struct Fit {
    bool common = false;
    double reach = 2.0;
};
Fit fit(const Body& body);

// The unusual craft families whose ranges hold every figure of the hull
// with this KG, as the texts that name them in a note, in the notes'
// order; empty for a hull like none of them.
std::vector<Text> craft_families_of(const HullFigures& hull, double kg);

// The same by the body alone (L/B, B/T, Cw, V/(A T)), whatever the KG (but
// a keel yacht's, taken from the keel's bottom as its draught is, where the
// KG is known): the body's own findings do not hang on a KG that may be
// mistaken itself.
std::vector<Text> craft_families_of_body(const HullFigures& hull, std::optional<double> kg);

// The families as one clause: "SWATH struts and surfaced submarines".
Message craft_list(const std::vector<Text>& families);

} // namespace check::plausibility
