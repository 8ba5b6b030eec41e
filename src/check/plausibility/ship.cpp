// SPDX-License-Identifier: MIT
// How a ship as a whole is judged, in one place:
//
//  1. The hull as written (its half-breadths as the curve's findings take
//     them to be meant) is weighed against the families of real craft
//     (population.hpp): how likely its nine figures are.
//  2. Each candidate mistake of CANDIDATES (a decimal point, a unit, two
//     values swapped, the displacement of another condition) is undone,
//     and the hull undone is weighed the same way.
//  3. A mistake is named where undoing it makes the hull CLEARLY_LIKELIER
//     and a craft's (NO_CRAFT): one warning at the line of the value to
//     correct, with the value meant; those within AS_LIKELY of it are named
//     beside it in the same warning, each with its line and value, and the
//     warning then mends nothing.
//  4. A hull that no single mistake makes likelier, that no craft is and
//     that crosses a limit no hull of any ordinary ship crosses gets one
//     warning that says so, without a guess. A hull that is a craft's only
//     as an unusual craft (a keel yacht entered with its keel's draught, a
//     hull wider below the waterline, a multihull's hull with the whole
//     ship's KG) gets a note naming those craft.
//  5. The words: the finding's id follows the value at fault and the figure
//     it puts out of range; each finding says the figure, and each cause
//     the value it would have and the figure then.
//
// A blank KG (it reads 0) and a negative one are named on their own, and
// the ship is then judged without KG.
#include "check/plausibility/ship.hpp"

#include "check/fixes.hpp"
#include "check/plausibility/population.hpp"
#include "check/value_text.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace check::plausibility {
namespace {

using hydro::Quantity;
using hydro::STATIONS;

// --- The weighing --------------------------------------------------------------------

// A mistake is named only where undoing it makes the hull CLEARLY_LIKELIER
// (population.hpp).
// Explanations within this of the likeliest (e^2, some 7 times) are named
// beside it: the figures cannot tell them apart. Two that give values 2 %
// apart (a displacement in kN and one ten times too large) differ by at most
// 0.52 over the mistakes of the tuning half; this is four times that.
constexpr double AS_LIKELY = 2.0;
// A hull less likely than this is no craft's, and a mistake undone must make
// it at least this likely: the least likely correct hull of the tuning half,
// weighed by the other folds' tables, has -3.5 (a semi-submersible), and
// this lies well below it (make evaluate's figures move by a file or two
// in a thousand for any floor from -6 to -20).
constexpr double NO_CRAFT = -12.0;

// A swap of two nearly equal values would hardly show: only one that
// changes the draught by more than this is weighed.
constexpr double SWAP_SHOWS = 1.15;

// The displacement of a lighter condition than the draught's: the hull's
// own displacement this many times the one written, each as likely (the
// population's lightship and ballast conditions, a quarter to a half of
// the loaded displacement).
constexpr std::array<double, 5> LIGHTER{2.0, 2.5, 3.0, 3.5, 4.0};

constexpr double FOOT = 0.3048;
constexpr double KILONEWTONS_PER_TONNE = 9.81;

// --- The words' limits ----------------------------------------------------------------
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

// --- The candidate mistakes --------------------------------------------------------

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
struct Undo {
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
    Undo undo;
    Written written;
    int places;
    double factor;
    Text words; // the cause
};

// Every mistake the judgement of the ship weighs, in the order in which
// equally likely ones are named.
// clang-format off
constexpr std::array CANDIDATES{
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

// --- A hull's figures ----------------------------------------------------------------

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

// kg: the KG as meant, 0 where it is not known (it reads 0 or less).
Hull undone(const Ship& ship, const Undo& u, double lighter = 1.0) {
    const HullFigures& h = ship.hull;
    const double kg = ship.kg > 0.0f ? ship.kg : 0.0;
    Hull out{h.length * u.length,
             h.beam * u.beam,
             (u.swap ? kg : h.draught) * u.draught,
             h.volume * u.volume * lighter,
             h.waterplane_area * u.length * u.beam,
             h.inertia * u.length * u.beam * u.beam * u.beam,
             u.swap ? h.draught : kg,
             h.wide_end,
             h.narrow_end};
    switch (u.kg) {
    case KgUndo::none:
        break;
    case KgUndo::feet:
        out.kg *= FOOT;
        break;
    case KgUndo::from_waterline:
        out.kg += out.draught;
        break;
    case KgUndo::point:
        out.kg /= 10.0;
        break;
    case KgUndo::point_left:
        out.kg *= 10.0;
        break;
    case KgUndo::two_places:
        out.kg /= 100.0;
        break;
    }
    return out;
}

Figures figures_of(const Hull& h) {
    Figures z;
    z.kg_known = h.kg > 0.0;
    z.value = {std::log(h.length),
               std::log(h.length / h.beam),
               std::log(h.beam / h.draught),
               std::log(h.area / (h.length * h.beam)),
               std::log(h.prismatic()),
               z.kg_known ? std::log(h.kg / h.draught) : 0.0,
               z.kg_known ? h.gm() / h.beam : 0.0,
               h.wide_end,
               h.narrow_end};
    return z;
}

// The hull a candidate takes to be meant (a lighter condition's: the
// middle one of LIGHTER).
Hull meant_hull(const Ship& ship, const Candidate& c) {
    return undone(ship, c.undo, c.undo.lighter ? LIGHTER[LIGHTER.size() / 2] : 1.0);
}

constexpr double NOTHING = -std::numeric_limits<double>::infinity();

// A mistake of KG leaves the body as it is: it is weighed only where the
// body is BODY_OF_A_CRAFT (population.hpp).

// Whether the hull's body is a craft's: only then does the family it is tell
// what KG it may have. A slip of KG alone is weighed only for such a body; a
// craft unlike every family may carry any KG its own kind carries.
bool body_of_a_craft(const Ship& ship) {
    Figures body = figures_of(undone(ship, {}));
    body.kg_known = false;
    return weigh(body).log_likelihood >= BODY_OF_A_CRAFT;
}

// The log-likelihood of the hull with the candidate undone; NOTHING where
// the candidate does not apply. kg_slips: whether slips of KG alone are
// weighed (KG known, and the body a craft's).
double weigh_candidate(const Ship& ship, const Candidate& c, bool kg_slips) {
    if ((c.undo.kg != KgUndo::none && !kg_slips) || (c.undo.swap && !(ship.kg > 0.0f))) {
        return NOTHING;
    }
    if (c.undo.swap &&
        !(ship.kg > SWAP_SHOWS * ship.draught || ship.kg * SWAP_SHOWS < ship.draught)) {
        return NOTHING;
    }
    if (!c.undo.lighter) {
        return weigh(figures_of(undone(ship, c.undo))).log_likelihood;
    }
    // Each lighter condition as likely: the mean of their likelihoods.
    std::array<double, LIGHTER.size()> each{};
    std::transform(LIGHTER.begin(), LIGHTER.end(), each.begin(), [&](double times) {
        return weigh(figures_of(undone(ship, c.undo, times))).log_likelihood;
    });
    return log_sum(each) - std::log(static_cast<double>(LIGHTER.size()));
}

// --- The values -------------------------------------------------------------------------

// The station of the widest half-breadth, where a cause of every
// half-breadth is named.
std::size_t widest_station(const FileCheck& check) {
    std::size_t widest = 0;
    for (std::size_t k = 1; k < STATIONS; ++k) {
        if (std::fabs(*half_breadth(check, k).value) >
            std::fabs(*half_breadth(check, widest).value)) {
            widest = k;
        }
    }
    return widest;
}

const ValueRead& value_at(const FileCheck& check, Quantity quantity) {
    if (quantity == Quantity::half_breadth) {
        return half_breadth(check, widest_station(check));
    }
    return particular(check, quantity);
}

int fraction_digits(const ValueRead& value) {
    const std::string_view written = trimmed(value.field);
    const std::size_t point = written.find('.');
    return point == std::string_view::npos ? 0 : static_cast<int>(written.size() - point - 1);
}

// A value to `digits` decimals (at least 2, at most 6), trailing zeros
// dropped: a value worked out from written ones, as the person would write it.
std::string decimals(double value, int digits) {
    std::array<char, 64> text{};
    const int n = std::snprintf(text.data(), text.size(), "%.*f", std::clamp(digits, 2, 6), value);
    std::string out(text.data(), static_cast<std::size_t>(std::max(n, 0)));
    while (out.ends_with('0') && !out.ends_with(".0")) {
        out.pop_back();
    }
    return out == "-0.0" ? "0.0" : out;
}

// The value meant, as the candidate writes it from the value at fault.
std::string meant_text(const FileCheck& check, const Candidate& c, const ValueRead& value) {
    const double v = static_cast<double>(*value.value);
    switch (c.written) {
    case Written::point:
        return moved_point(*value.value, c.places);
    case Written::halved:
        return moved_point(*value.value, c.places, true);
    case Written::converted:
        return decimals(v * c.factor, fraction_digits(value));
    case Written::quotient:
        return figure(v / c.factor, 4);
    case Written::swapped:
        return shortest_decimal(*particular(check, Quantity::kg).value);
    case Written::added: {
        const ValueRead& draught = particular(check, Quantity::mean_draught);
        return decimals(v + static_cast<double>(*draught.value),
                        std::max(fraction_digits(value), fraction_digits(draught)));
    }
    case Written::unknown:
        return {};
    }
    return {};
}

// The candidate's fix: its value at its line; every half-breadth for a
// cause of them all; both values for a swap; none where the digits do not
// give the value.
std::optional<Fix> candidate_fix(const FileCheck& check, const Candidate& c) {
    if (c.written == Written::unknown) {
        return std::nullopt;
    }
    if (c.written == Written::swapped) {
        return swap_fix(particular(check, Quantity::mean_draught), particular(check, Quantity::kg));
    }
    if (c.at != Quantity::half_breadth) {
        const ValueRead& value = value_at(check, c.at);
        return number_fix(value, field_number(meant_text(check, c, value)), Applicability::unsafe);
    }
    Fix fix{Applicability::unsafe, {}};
    for (std::size_t k = 0; k < STATIONS; ++k) {
        const ValueRead& value = half_breadth(check, k);
        if (*value.value == 0.0f) {
            continue;
        }
        std::optional<Edit> edit = number_edit(value, field_number(meant_text(check, c, value)));
        if (!edit) {
            return std::nullopt;
        }
        fix.edits.push_back(std::move(*edit));
    }
    return fix;
}

// --- The words ---------------------------------------------------------------------------

// A limit of a hull crossed: the finding it gives, and the figure that
// crosses it where some unusual craft crosses it too (a strut's draught, a
// pontoon's volume, a float's KG); none for a limit no craft crosses.
struct Crossed {
    FindingId id;
    std::optional<Figure> unusual;
};

std::vector<Crossed> limits_crossed(const Hull& h) {
    const double slenderness = h.length / h.beam;
    const double depth = h.draught / h.beam;
    std::vector<Crossed> crossed;
    if (slenderness > LONGEST) {
        crossed.push_back({FindingId::spacing_as_length, std::nullopt});
    }
    if (slenderness < SHORTEST) {
        crossed.push_back({FindingId::offsets_out_of_scale, std::nullopt});
    }
    if (depth > DEEPEST) {
        crossed.push_back({FindingId::draught_out_of_scale, Figure::beam_draught});
    }
    if (depth < SHALLOWEST) {
        crossed.push_back({FindingId::draught_out_of_scale, std::nullopt});
    }
    if (h.prismatic() > CANNOT_FLOAT) {
        crossed.push_back({FindingId::cannot_float, Figure::prismatic});
    }
    if (h.prismatic() < TOO_LITTLE) {
        crossed.push_back({FindingId::volume_too_small, Figure::prismatic});
    }
    if (h.kg > HIGHEST_KG * std::max(h.beam, h.draught)) {
        crossed.push_back({FindingId::kg_out_of_scale, Figure::kg_draught});
    }
    return crossed;
}

std::optional<FindingId> limit_crossed(const Hull& h) {
    const std::vector<Crossed> crossed = limits_crossed(h);
    return crossed.empty() ? std::nullopt : std::optional<FindingId>(crossed.front().id);
}

// What a finding of the ship is about: the figure that the mistake puts
// beyond what a hull can have, or what it concerns.
FindingId finding_of(const Hull& written, Quantity at, bool swap) {
    const std::vector<Crossed> crossed = limits_crossed(written);
    const auto beyond = [&](FindingId id) {
        return std::any_of(crossed.begin(), crossed.end(),
                           [id](const Crossed& c) { return c.id == id; });
    };
    if (at == Quantity::kg && !swap) {
        return beyond(FindingId::kg_out_of_scale) ? FindingId::kg_out_of_scale
                                                  : FindingId::kg_of_no_craft;
    }
    for (const auto& [concern, id] :
         {std::pair{Quantity::ordinate_spacing, FindingId::spacing_as_length},
          std::pair{Quantity::half_breadth, FindingId::offsets_out_of_scale},
          std::pair{Quantity::mean_draught, FindingId::draught_out_of_scale}}) {
        if (at == concern && !swap && beyond(id)) {
            return id;
        }
    }
    if (beyond(FindingId::cannot_float)) {
        return FindingId::cannot_float;
    }
    if (beyond(FindingId::volume_too_small)) {
        return FindingId::volume_too_small;
    }
    return swap ? FindingId::kg_of_no_craft : FindingId::hull_of_no_craft;
}

// The figure a cause gives the hull, as the finding states its own.
Message then_of(FindingId id, const Hull& h) {
    switch (id) {
    case FindingId::spacing_as_length:
    case FindingId::offsets_out_of_scale:
        return {Text::then_slenderness, {arg("value", figure(h.length / h.beam, 3))}};
    case FindingId::draught_out_of_scale:
        return {Text::then_depth, {arg("value", figure(h.draught / h.beam, 3))}};
    case FindingId::kg_out_of_scale:
    case FindingId::kg_of_no_craft:
        return {Text::then_gm, {arg("value", figure(h.gm(), 3))}};
    default:
        return {Text::then_prismatic, {arg("value", figure(h.prismatic(), 2))}};
    }
}

// A candidate weighed: its log-likelihood undone.
struct Weighed {
    const Candidate* candidate;
    double log_likelihood;
};

// The cause in words: the value it would have (at its line where the
// finding stands at another) and the figure then.
Message cause_said(const FileCheck& check, const Ship& ship, FindingId id, std::size_t line,
                   const Candidate& c) {
    if (c.written == Written::unknown) {
        return c.words;
    }
    const Hull h = undone(ship, c.undo);
    const Message then = then_of(id, h);
    if (c.at == Quantity::half_breadth && c.written == Written::halved) {
        return {Text::cause_full_breadths_fitting, {arg("cause", c.words), arg("then", then)}};
    }
    const ValueRead& value = value_at(check, c.at);
    const std::string fitting = meant_text(check, c, value);
    if (c.undo.swap) {
        return {Text::cause_swapped_fitting,
                {arg("cause", c.words), arg("fitting", fitting),
                 arg("kg", shortest_decimal(ship.draught)), arg("then", then)}};
    }
    if (value.line != line) {
        return {Text::cause_fitting_at,
                {arg("cause", c.words), arg("fitting", fitting),
                 arg("line", std::to_string(value.line)), arg("then", then)}};
    }
    return {Text::cause_fitting,
            {arg("cause", c.words), arg("fitting", fitting), arg("then", then)}};
}

Message causes_said(std::vector<Message> causes) {
    switch (causes.size()) {
    case 1:
        return {Text::causes_one, {arg("first", std::move(causes[0]))}};
    case 2:
        return {Text::causes_two,
                {arg("first", std::move(causes[0])), arg("second", std::move(causes[1]))}};
    default:
        return {Text::causes_three,
                {arg("first", std::move(causes[0])), arg("second", std::move(causes[1])),
                 arg("third", std::move(causes[2]))}};
    }
}

// The finding's own statement of the figure the id is about, with the
// causes (or the figures no craft has) appended.
Message finding_said(FindingId id, const Hull& h, Message causes) {
    const double height = std::max(h.beam, h.draught);
    switch (id) {
    case FindingId::cannot_float:
    case FindingId::volume_too_small:
        return {id == FindingId::cannot_float ? Text::cannot_float : Text::volume_too_small,
                {arg("ratio", figure(h.prismatic(), 3)), arg("volume", figure(h.volume, 4)),
                 arg("area", figure(h.area, 4)), arg("draught", figure(h.draught, 4)),
                 arg("causes", std::move(causes))}};
    case FindingId::spacing_as_length:
        return {Text::spacing_as_length,
                {arg("length", figure(h.length, 4)), arg("ratio", figure(h.length / h.beam, 3)),
                 arg("beam", figure(h.beam, 4)), arg("longest", figure(LONGEST, 2)),
                 arg("causes", std::move(causes))}};
    case FindingId::offsets_out_of_scale:
        return {Text::offsets_out_of_scale,
                {arg("beam", figure(h.beam, 4)), arg("ratio", figure(h.beam / h.length, 3)),
                 arg("length", figure(h.length, 4)), arg("causes", std::move(causes))}};
    case FindingId::draught_out_of_scale: {
        const bool deep = h.draught / h.beam > 1.0;
        return {deep ? Text::draught_out_of_scale_deep : Text::draught_out_of_scale_shallow,
                {arg("draught", figure(h.draught, 4)),
                 arg("ratio", figure(deep ? h.draught / h.beam : h.beam / h.draught, 3)),
                 arg("beam", figure(h.beam, 4)), arg("causes", std::move(causes))}};
    }
    case FindingId::kg_out_of_scale:
        return {Text::kg_out_of_scale,
                {arg("kg", figure(h.kg, 4)), arg("ratio", figure(h.kg / height, 3)),
                 arg("beam", figure(h.beam, 4)), arg("draught", figure(h.draught, 4)),
                 arg("causes", std::move(causes))}};
    case FindingId::kg_of_no_craft:
        return {Text::kg_of_no_craft,
                {arg("kg", figure(h.kg, 4)), arg("gm", figure(h.gm(), 4)),
                 arg("ratio", figure(h.gm() / h.beam, 3)), arg("causes", std::move(causes))}};
    default:
        return {Text::hull_of_no_craft,
                {arg("length", figure(h.length, 4)),
                 arg("slenderness", figure(h.length / h.beam, 3)),
                 arg("breadth", figure(h.beam / h.draught, 3)),
                 arg("waterplane", figure(h.area / (h.length * h.beam), 3)),
                 arg("ratio", figure(h.prismatic(), 3)), arg("causes", std::move(causes))}};
    }
}

Text hint_of(FindingId id) {
    switch (id) {
    case FindingId::cannot_float:
        return Text::cannot_float_hint;
    case FindingId::volume_too_small:
        return Text::volume_too_small_hint;
    case FindingId::spacing_as_length:
        return Text::spacing_as_length_hint;
    case FindingId::offsets_out_of_scale:
        return Text::offsets_out_of_scale_hint;
    case FindingId::draught_out_of_scale:
        return Text::draught_out_of_scale_hint;
    case FindingId::kg_out_of_scale:
    case FindingId::kg_of_no_craft:
        return Text::hint_check_kg;
    default:
        return Text::hull_of_no_craft_hint;
    }
}

// The line a finding without a cause stands at: the value its figure is
// most directly of.
const ValueRead& line_of(const FileCheck& check, FindingId id) {
    switch (id) {
    case FindingId::spacing_as_length:
        return particular(check, Quantity::ordinate_spacing);
    case FindingId::offsets_out_of_scale:
        return value_at(check, Quantity::half_breadth);
    case FindingId::draught_out_of_scale:
        return particular(check, Quantity::mean_draught);
    case FindingId::kg_out_of_scale:
    case FindingId::kg_of_no_craft:
        return particular(check, Quantity::kg);
    default:
        return particular(check, Quantity::displacement);
    }
}

// Whether the hull crosses a limit that no hull of any ordinary ship
// crosses, and which: the id of a finding without a guess (nullopt: none
// crossed). A hull short of every such limit that no single mistake
// explains is left alone: a real craft the population has not drawn (a
// lifeboat, a planing hull with a low KG) may be unlike any it has.

// A figure this many soft edges beyond an unusual craft's range is still
// that craft's (a density e^-4.5 of its edge's): such craft are few in the
// population, and built ones reach beyond its ranges.
constexpr double NEAR_UNUSUAL = 3.0;

// Whether a hull that crosses a limit of a hull is an unusual craft's: the
// likeliest row a noted family's, every limit crossed one such craft
// crosses, by a figure near that row's range.
bool unusual_beyond(const Hull& h, const Figures& z) {
    const std::size_t row = weigh(z).likeliest;
    if (note_of(row_family(row)) == Text::none) {
        return false;
    }
    const std::vector<Crossed> crossed = limits_crossed(h);
    return std::all_of(crossed.begin(), crossed.end(), [&](const Crossed& c) {
        return c.unusual && near_row(z, row, *c.unusual, NEAR_UNUSUAL);
    });
}

// --- The notes -------------------------------------------------------------------------

// A hull that only an unusual craft is: a note naming those craft, at the
// value that makes it unusual (the draught of a keel yacht's keel, the
// displacement of a hull wider below the waterline, a multihull's KG).
void craft_note(const FileCheck& check, const Hull& h, const Figures& z, Findings& findings) {
    const Weight w = weigh(z);
    const Family family = row_family(w.likeliest);
    if (note_of(family) == Text::none) {
        return;
    }
    const std::vector<Text> crafts = noted_families(z, AS_LIKELY);
    const std::vector<Arg> volume_args{
        arg("ratio", figure(h.prismatic(), 3)), arg("volume", figure(h.volume, 4)),
        arg("area", figure(h.area, 4)), arg("draught", figure(h.draught, 4)),
        arg("crafts", craft_list(crafts))};
    if (family == Family::sailing_yacht_keel_draught) {
        const ValueRead& at = particular(check, Quantity::mean_draught);
        findings.add(FindingId::keel_draught, at.line, column_of(at),
                     {Text::keel_draught, volume_args}, Text::keel_draught_hint);
    } else if (family == Family::catamaran_demihull || family == Family::trimaran_float ||
               !(h.prismatic() > 1.0)) {
        const ValueRead& at = particular(check, Quantity::kg);
        findings.add(FindingId::kg_of_whole_ship, at.line, column_of(at),
                     {Text::kg_of_whole_ship,
                      {arg("kg", figure(h.kg, 4)),
                       arg("ratio", figure(h.kg / std::max(h.beam, h.draught), 3)),
                       arg("beam", figure(h.beam, 4)), arg("draught", figure(h.draught, 4)),
                       arg("crafts", craft_list(crafts))}},
                     Text::kg_of_whole_ship_hint);
    } else {
        const ValueRead& at = particular(check, Quantity::displacement);
        findings.add(FindingId::wider_below_waterline, at.line, column_of(at),
                     {Text::wider_below_waterline, volume_args}, Text::wider_below_waterline_hint);
    }
}

// Whether no ordinary craft (none a note names) is as likely as NO_CRAFT
// with these figures.
bool only_unusual(const Figures& z) {
    const Weight w = weigh(z);
    return w.log_likelihood >= NO_CRAFT && note_of(row_family(w.likeliest)) != Text::none &&
           weigh_ordinary(z) < NO_CRAFT;
}

} // namespace

void ship_findings(const FileCheck& check, const Ship& ship, Findings& findings) {
    const ValueRead& kg = particular(check, Quantity::kg);
    if (ship.kg < 0.0f) {
        // A minus sign typed by mistake; the ship is judged without its KG.
        const std::string_view written = trimmed(kg.field);
        findings.add(
            FindingId::kg_negative, kg.line, column_of(kg),
            {Text::kg_negative, {arg("kg", shortest_decimal(ship.kg))}}, Text::kg_negative_hint,
            written.starts_with('-') ? number_fix(kg, written.substr(1), Applicability::unsafe)
                                     : std::nullopt);
    } else if (ship.kg == 0.0f) {
        // A blank reads 0: the centre of gravity on the keel, which no
        // craft has; named without a guess, and the ship judged without it.
        findings.add(
            FindingId::kg_of_no_craft, kg.line, column_of(kg),
            {Text::kg_of_no_craft_zero,
             {arg("kg", shortest_decimal(ship.kg)), arg("gm", figure(undone(ship, {}).gm(), 4))}},
            Text::kg_of_no_craft_zero_hint);
    }
    const Hull written = undone(ship, {});
    const Figures z0 = figures_of(written);
    const double as_written = weigh(z0).log_likelihood;
    std::vector<Weighed> weighed;
    const bool kg_slips = ship.kg > 0.0f && body_of_a_craft(ship);
    for (const Candidate& c : CANDIDATES) {
        const double l = weigh_candidate(ship, c, kg_slips);
        if (l != NOTHING) {
            weighed.push_back({&c, l});
        }
    }
    std::stable_sort(weighed.begin(), weighed.end(), [](const Weighed& a, const Weighed& b) {
        return a.log_likelihood > b.log_likelihood;
    });
    // A mistake is named where undoing it makes the hull far likelier and a
    // craft's; or, where the hull as written crosses a limit no hull
    // crosses, a hull within every such limit (a craft the population has
    // not drawn, as a lifeboat, may be unlike any it has).
    const std::optional<FindingId> crossed = limit_crossed(written);
    const bool explained =
        !weighed.empty() && weighed.front().log_likelihood > as_written + CLEARLY_LIKELIER &&
        (weighed.front().log_likelihood >= NO_CRAFT ||
         (crossed && !limit_crossed(meant_hull(ship, *weighed.front().candidate))));
    if (!explained) {
        // An unusual craft's as written: a note; no craft's: the limit the
        // hull crosses, without a guess; a hull within the limits unlike any
        // family is left alone.
        const bool unusual = crossed ? unusual_beyond(written, z0) : only_unusual(z0);
        if (unusual) {
            craft_note(check, written, z0, findings);
        } else if (crossed && as_written < NO_CRAFT) {
            const ValueRead& at = line_of(check, *crossed);
            findings.add(*crossed, at.line, column_of(at),
                         finding_said(*crossed, written, Text::causes_none_fit), hint_of(*crossed));
            findings.explain({});
        }
        return;
    }
    // The likeliest, and those the figures cannot tell from it.
    std::vector<const Candidate*> named;
    for (const Weighed& w : weighed) {
        if (named.size() < MOST_NAMED &&
            w.log_likelihood >= weighed.front().log_likelihood - AS_LIKELY) {
            named.push_back(w.candidate);
        }
    }
    const Candidate& likeliest = *named.front();
    const FindingId id = finding_of(written, likeliest.at, likeliest.undo.swap);
    const ValueRead& at = value_at(check, likeliest.at);
    std::vector<Message> causes;
    std::vector<Explanation> explanations;
    for (const Candidate* c : named) {
        causes.push_back(cause_said(check, ship, id, at.line, *c));
        const ValueRead& value = value_at(check, c->at);
        explanations.push_back({value.line, meant_text(check, *c, value), explanations.size() + 1});
    }
    // Mended only where one explanation stands alone.
    std::optional<Fix> fix = named.size() == 1 ? candidate_fix(check, likeliest) : std::nullopt;
    findings.add(id, at.line, column_of(at),
                 finding_said(id, written, causes_said(std::move(causes))), hint_of(id),
                 std::move(fix));
    findings.explain(std::move(explanations));
    // The hull as meant may still be an unusual craft's: its note beside.
    const Hull meant = meant_hull(ship, likeliest);
    const Figures z = figures_of(meant);
    if (only_unusual(z)) {
        craft_note(check, meant, z, findings);
    }
}

} // namespace check::plausibility
