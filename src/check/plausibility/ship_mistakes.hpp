// SPDX-License-Identifier: MIT
// The candidate mistakes of a ship as a whole (CANDIDATES: the value each
// concerns and how it is undone), the hull each takes to be meant, and the
// limits no hull of an ordinary ship crosses: what the weighing (ship.cpp)
// and the words (ship_words.cpp) both take.
#pragma once

#include "check/plausibility/population.hpp"
#include "check/plausibility/ship.hpp"
#include "hydro/data_file.hpp"

#include <array>
#include <optional>
#include <vector>

namespace check::plausibility {

using hydro::Quantity;

// Explanations within this of the likeliest (e^2, some 7 times) are named
// beside it: the figures cannot tell them apart. Two that give values 2 %
// apart (a displacement in kN and one ten times too large) differ by at most
// 0.52 over the mistakes of the tuning half; this is four times that.
constexpr double AS_LIKELY = 2.0;

// The displacement of a lighter condition than the draught's: the hull's
// own displacement this many times the one written, each as likely (the
// population's lightship and ballast conditions, a quarter to a half of
// the loaded displacement).
constexpr std::array<double, 5> LIGHTER{2.0, 2.5, 3.0, 3.5, 4.0};

constexpr double FOOT = 0.3048;
constexpr double KILONEWTONS_PER_TONNE = 9.81;

// KG as meant from KG as written.
enum class KgUndo {
    none,
    feet,           // KG in feet
    from_waterline, // measured from the waterline: KG + T
    point,          // a decimal point one place off: ten times too large
    point_left,     // ten times too small
    two_places,     // a hundred times too large
};

// The hull undone: its length, beam, draught and volume times these; KG
// undone; the draught and KG each in the other's place; or the displacement
// of a lighter condition (each of LIGHTER).
struct Undoing {
    double length = 1.0;
    double beam = 1.0;
    double draught = 1.0;
    double volume = 1.0;
    KgUndo kg = KgUndo::none;
    bool swap = false;
    bool lighter = false;
};

// How the value meant is written from the digits of the value at fault.
enum class Written {
    point,     // the point moved `places` (right where positive)
    halved,    // the point moved `places`, then halved
    converted, // times `factor`, rounded to the fraction digits written
    quotient,  // divided by `factor`, to 4 significant digits
    swapped,   // the KG's digits in the draught's place, and the draught's in the KG's
    added,     // the draught added, to the fraction digits of either
    unknown,   // not from the digits: the displacement of another condition
};

struct Candidate {
    Quantity at; // the value at fault (half_breadth: every one, named at the widest)
    Undoing undo;
    Written written;
    int places;
    double factor;
    Text words; // the cause
};

// Every mistake the judgement of the ship weighs, in the order in which
// equally likely ones are named.
// clang-format off
inline constexpr std::array CANDIDATES{
    Candidate{Quantity::displacement, {.volume = 1.0 / KILONEWTONS_PER_TONNE},
              Written::quotient, 0, KILONEWTONS_PER_TONNE, Text::cause_kilonewtons},
    Candidate{Quantity::displacement, {.volume = 0.1},
              Written::point, -1, 1.0, Text::cause_ten_times_too_large},
    Candidate{Quantity::displacement, {.volume = 0.001},
              Written::point, -3, 1.0, Text::cause_kilograms},
    Candidate{Quantity::displacement, {.volume = 10.0},
              Written::point, 1, 1.0, Text::cause_ten_times_too_small},
    Candidate{Quantity::displacement, {.volume = 0.01},
              Written::point, -2, 1.0, Text::cause_hundred_times_too_large},
    Candidate{Quantity::displacement, {.volume = 100.0},
              Written::point, 2, 1.0, Text::cause_hundred_times_too_small},
    Candidate{Quantity::displacement, {.lighter = true},
              Written::unknown, 0, 1.0, Text::cause_other_condition},
    Candidate{Quantity::mean_draught, {.draught = 0.1},
              Written::point, -1, 1.0, Text::cause_draught_point},
    Candidate{Quantity::mean_draught, {.draught = 10.0},
              Written::point, 1, 1.0, Text::cause_draught_point},
    Candidate{Quantity::mean_draught, {.draught = 100.0},
              Written::point, 2, 1.0, Text::cause_draught_point},
    Candidate{Quantity::mean_draught, {.draught = 0.001},
              Written::point, -3, 1.0, Text::cause_draught_in_millimetres},
    Candidate{Quantity::mean_draught, {.draught = 0.01},
              Written::point, -2, 1.0, Text::cause_draught_in_centimetres},
    Candidate{Quantity::mean_draught, {.draught = FOOT},
              Written::converted, 0, FOOT, Text::cause_draught_in_feet},
    Candidate{Quantity::mean_draught, {.swap = true},
              Written::swapped, 0, 1.0, Text::cause_draught_kg_swapped},
    Candidate{Quantity::ordinate_spacing, {.length = 0.1},
              Written::point, -1, 1.0, Text::cause_spacing_point},
    Candidate{Quantity::ordinate_spacing, {.length = 10.0},
              Written::point, 1, 1.0, Text::cause_spacing_point},
    Candidate{Quantity::ordinate_spacing, {.length = 0.01},
              Written::point, -2, 1.0, Text::cause_spacing_point},
    Candidate{Quantity::ordinate_spacing, {.length = 100.0},
              Written::point, 2, 1.0, Text::cause_spacing_point},
    Candidate{Quantity::ordinate_spacing, {.length = 0.05},
              Written::halved, -1, 1.0, Text::cause_length_as_spacing},
    Candidate{Quantity::ordinate_spacing, {.length = FOOT},
              Written::converted, 0, FOOT, Text::cause_spacing_in_feet},
    Candidate{Quantity::half_breadth, {.beam = 0.5},
              Written::halved, 0, 1.0, Text::cause_full_breadths},
    Candidate{Quantity::half_breadth, {.beam = FOOT},
              Written::converted, 0, FOOT, Text::cause_offsets_in_feet},
    Candidate{Quantity::half_breadth, {.beam = 0.001},
              Written::point, -3, 1.0, Text::cause_offsets_in_millimetres},
    Candidate{Quantity::half_breadth, {.beam = 0.01},
              Written::point, -2, 1.0, Text::cause_offsets_in_centimetres},
    Candidate{Quantity::kg, {.kg = KgUndo::feet},
              Written::converted, 0, FOOT, Text::kg_cause_feet},
    Candidate{Quantity::kg, {.kg = KgUndo::from_waterline},
              Written::added, 0, 1.0, Text::kg_cause_from_waterline},
    Candidate{Quantity::kg, {.kg = KgUndo::point},
              Written::point, -1, 1.0, Text::kg_cause_point},
    Candidate{Quantity::kg, {.kg = KgUndo::point_left},
              Written::point, 1, 1.0, Text::kg_cause_point},
    Candidate{Quantity::kg, {.kg = KgUndo::two_places},
              Written::point, -2, 1.0, Text::kg_cause_point},
};
// clang-format on

// The hull with a mistake undone, in the quantities its figures are of.
struct Hull {
    double length;
    double beam;
    double draught;
    double volume;
    double area;       // the waterplane's, A
    double inertia;    // the waterplane's transverse moment of inertia, I
    double kg;         // 0 where not known
    double wide_end;   // the ends' half-breadths over the widest (no mistake of
    double narrow_end; // every half-breadth changes them)
    double prismatic() const { return volume / (area * draught); }
    double gm() const {
        // Morrish's KB, as tervox forms it; BM = I / V.
        return (2.5 - prismatic()) * draught / 3.0 + inertia / volume - kg;
    }
};

// The hull as written with the mistake `u` undone (and, for a lighter
// condition, the displacement `lighter` times the one written). Its KG is
// the KG as meant, 0 where it is not known (it reads 0 or less).
Hull undone(const Ship& ship, const Undoing& u, double lighter = 1.0);

// The hull a candidate takes to be meant (a lighter condition's: the
// middle one of LIGHTER).
Hull meant_hull(const Ship& ship, const Candidate& c);

// The limits of a hull.
//
// What a finding is called follows the figure the mistake puts beyond what
// a hull can have: V/(A T) over CANNOT_FLOAT (Morrish's KB takes it; a box
// has 1, and no hull holds more volume than its waterplane times its
// draught, but for a bulb) or under TOO_LITTLE (a V-shaped hull, the
// finest, has 1/2); L/B over LONGEST (a racing shell has 30) or under
// SHORTEST; T/B over DEEPEST or under SHALLOWEST (a pontoon at light
// draught has 1/25); KG over HIGHEST_KG times the larger of B and T (a
// demihull's KG, that of the whole catamaran, reaches 1.6 times its own
// beam).
constexpr double CANNOT_FLOAT = 1.05;
constexpr double TOO_LITTLE = 0.45;
constexpr double LONGEST = 40.0;
constexpr double SHORTEST = 0.5;
constexpr double DEEPEST = 3.0;
constexpr double SHALLOWEST = 1.0 / 60.0;
constexpr double HIGHEST_KG = 2.2;

// A limit of a hull crossed: the finding it gives, and the figure that
// crosses it where some unusual craft crosses it too (a strut's draught, a
// pontoon's volume, a float's KG); none for a limit no craft crosses.
struct Crossed {
    FindingId id;
    std::optional<Figure> unusual;
};

// Every limit of a hull that the hull crosses, in the order of the limits
// above.
std::vector<Crossed> limits_crossed(const Hull& h);

// Whether the hull crosses a limit that no hull of any ordinary ship
// crosses, and which: the id of a finding without a guess (nullopt: none
// crossed). A hull short of every such limit that no single mistake
// explains is left alone: a real craft the population has not drawn (a
// lifeboat, a planing hull with a low KG) may be unlike any it has.
std::optional<FindingId> limit_crossed(const Hull& h);

} // namespace check::plausibility
