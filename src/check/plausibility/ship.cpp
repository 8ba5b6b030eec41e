// SPDX-License-Identifier: MIT
// How a ship as a whole is judged, in one place:
//
//  1. Its figures against the limits no real hull passes (below): V/(A T)
//     over CANNOT_FLOAT or under TOO_LITTLE, L/B over LONGEST or under
//     SHORTEST, T/B over DEEPEST or under SHALLOWEST, KG over HIGHEST_KG
//     times the larger of B and T, a negative KG.
//  2. A hull as written that an unusual craft family has (a keel yacht
//     entered with its keel's draught, a hull wider below the waterline, a
//     multihull's hull with the whole ship's KG) gets a note naming the
//     family, no warning (population.cpp holds the families' figures).
//  3. Otherwise each candidate mistake of CANDIDATES that concerns the
//     figure is undone, and the hull undone is weighed against the ordinary
//     families: a candidate stands where it makes a ship one of them has,
//     ranked by how near the middle of that family's ranges the ship comes.
//     The likeliest names the value at fault and the value that would fit;
//     those within CLEARLY_BETTER of it are named beside it.
//  4. The words: each finding says the figure, the limit, and the cause.
#include "check/plausibility/ship.hpp"

#include "check/fixes.hpp"
#include "check/plausibility/population.hpp"
#include "check/plausibility/stability.hpp"
#include "check/value_text.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace check::plausibility {
namespace {

using hydro::Quantity;
using hydro::STATIONS;

// V / (A T): Morrish's KB takes it; a box has 1, and no hull holds more
// volume than its waterplane times its draught (a little over 1 is left to
// the rounding of single-precision inputs and a bulb below the waterline).
// Below TOO_LITTLE no ship floats: a V-shaped hull, the finest, has 1/2.
constexpr double CANNOT_FLOAT = 1.05;
constexpr double TOO_LITTLE = 0.45;
// A likely cause must bring the figure to where real hulls are.
constexpr double FAIR_LOW = 0.45;

// L / B above this: no hull (a racing shell has 30). Below SHORTEST: the
// offsets are in another unit than the spacing.
constexpr double LONGEST = 40.0;
constexpr double SHORTEST = 0.5;
constexpr double FAIR_LENGTH_LOW = 1.5;
// T / B above DEEPEST: no floating hull; below SHALLOWEST: no hull either
// (a pontoon at light draught has 1/25).
constexpr double DEEPEST = 3.0;
constexpr double SHALLOWEST = 1.0 / 60.0;
// KG above this many times the larger of B and T: no craft (a demihull's
// KG, that of the whole catamaran, reaches 1.6 times its own beam).
constexpr double HIGHEST_KG = 2.2;

// A cause whose undone hull reaches this much less far towards the edges of
// its family's ranges than another's clearly beats it.
constexpr double CLEARLY_BETTER = 0.2;

// The displacement of another condition than the draught's fits any
// volume: weighed by the other figures, it must reach this much less far
// than it would to stand beside a cause that the digits give.
constexpr double ANY_VOLUME = 0.4;

// A swap of two nearly equal values would hardly show: only one that
// changes the draught by more than this is weighed.
constexpr double SWAP_SHOWS = 1.15;

constexpr double FOOT = 0.3048;
constexpr double KILONEWTONS_PER_TONNE = 9.81;

// --- The candidate mistakes --------------------------------------------------------

// The finding that weighs a candidate.
enum class Rule {
    volume,  // V / (A T) out of range: volume-too-small, cannot-float
    spacing, // L / B over LONGEST: spacing-as-length
    offsets, // L / B under SHORTEST: offsets-out-of-scale
    draught, // T / B over DEEPEST: draught-out-of-scale
};

// How the value meant is written from the digits of the value at fault.
enum class Written {
    point,     // the point moved `places` (right where positive)
    halved,    // the point moved `places`, then halved
    converted, // times `factor`, rounded to the fraction digits written
    product,   // times `factor`, to 4 significant digits
    quotient,  // divided by `factor`, to 4 significant digits
    swapped,   // the KG's digits in the draught's place, and the draught's in the KG's
    unknown,   // not from the digits: the displacement of another condition
};

// The hull undone: its length, beam, draught and volume times these.
struct Undo {
    double length = 1.0;
    double beam = 1.0;
    double draught = 1.0;
    double volume = 1.0;
};

struct Candidate {
    Rule rule;
    Quantity at; // the value at fault (half_breadth: every one, named at the widest)
    Undo undo;   // the draught's factor of a swap is the KG over the draught
    Written written;
    int places;
    double factor;
    Text words;           // the cause (the unit, for the sizes' findings)
    double offsets = 0.0; // every half-breadth times this (0: one value's cause)
};

// Every mistake the judgement of the ship weighs, each rule's in the order
// in which equally likely ones are named.
// clang-format off
constexpr std::array CANDIDATES{
    Candidate{Rule::volume, Quantity::displacement, {.volume = 1.0 / KILONEWTONS_PER_TONNE},
              Written::quotient, 0, KILONEWTONS_PER_TONNE, Text::cause_kilonewtons},
    Candidate{Rule::volume, Quantity::displacement, {.volume = 0.1},
              Written::point, -1, 1.0, Text::cause_ten_times_too_large},
    Candidate{Rule::volume, Quantity::displacement, {.volume = 0.001},
              Written::point, -3, 1.0, Text::cause_kilograms},
    Candidate{Rule::volume, Quantity::displacement, {.volume = 10.0},
              Written::point, 1, 1.0, Text::cause_ten_times_too_small},
    Candidate{Rule::volume, Quantity::mean_draught, {.draught = 10.0},
              Written::point, 1, 1.0, Text::cause_draught_point},
    Candidate{Rule::volume, Quantity::mean_draught, {.draught = 0.1},
              Written::point, -1, 1.0, Text::cause_draught_point},
    Candidate{Rule::volume, Quantity::mean_draught, {.draught = 0.001},
              Written::point, -3, 1.0, Text::cause_draught_in_millimetres},
    Candidate{Rule::volume, Quantity::mean_draught, {.draught = FOOT},
              Written::converted, 0, FOOT, Text::cause_draught_in_feet},
    Candidate{Rule::volume, Quantity::mean_draught, {},
              Written::swapped, 0, 1.0, Text::cause_draught_kg_swapped},
    Candidate{Rule::volume, Quantity::ordinate_spacing, {.length = 10.0},
              Written::point, 1, 1.0, Text::cause_spacing_point},
    Candidate{Rule::volume, Quantity::ordinate_spacing, {.length = 0.1},
              Written::point, -1, 1.0, Text::cause_spacing_point},
    Candidate{Rule::volume, Quantity::ordinate_spacing, {.length = 0.05},
              Written::halved, -1, 1.0, Text::cause_length_as_spacing},
    Candidate{Rule::volume, Quantity::ordinate_spacing, {.length = FOOT},
              Written::converted, 0, FOOT, Text::cause_spacing_in_feet},
    Candidate{Rule::volume, Quantity::half_breadth, {.beam = 0.5},
              Written::halved, 0, 1.0, Text::cause_full_breadths, 0.5},
    Candidate{Rule::volume, Quantity::half_breadth, {.beam = FOOT},
              Written::converted, 0, FOOT, Text::cause_offsets_in_feet, FOOT},
    // The displacement of another loading condition than the draught's: any
    // volume, so weighed by the body's other figures alone.
    Candidate{Rule::volume, Quantity::displacement, {.volume = 0.0},
              Written::unknown, 0, 1.0, Text::cause_other_condition},
    // The length given as the spacing first, then the others where they
    // clearly beat it.
    Candidate{Rule::spacing, Quantity::ordinate_spacing, {.length = 0.05},
              Written::halved, -1, 1.0, Text::spacing_as_length_likely},
    Candidate{Rule::spacing, Quantity::ordinate_spacing, {.length = 0.1},
              Written::point, -1, 1.0, Text::spacing_as_length_point},
    Candidate{Rule::spacing, Quantity::ordinate_spacing, {.length = FOOT},
              Written::converted, 0, FOOT, Text::spacing_as_length_feet},
    Candidate{Rule::offsets, Quantity::half_breadth, {.beam = 0.001},
              Written::point, -3, 1.0, Text::unit_millimetres, 0.001},
    Candidate{Rule::offsets, Quantity::half_breadth, {.beam = 0.01},
              Written::point, -2, 1.0, Text::unit_centimetres, 0.01},
    Candidate{Rule::draught, Quantity::mean_draught, {.draught = 0.001},
              Written::point, -3, 1.0, Text::unit_millimetres},
    Candidate{Rule::draught, Quantity::mean_draught, {.draught = 0.01},
              Written::point, -2, 1.0, Text::unit_centimetres},
    Candidate{Rule::draught, Quantity::mean_draught, {.draught = FOOT},
              Written::product, 0, FOOT, Text::unit_feet},
};
// clang-format on

double prismatic(double volume, double area, double draught) {
    return volume / (area * draught);
}

// The body of the hull undone, with its KG where it is known (0 where it is
// not, or a finding blames it).
Body undone(const HullFigures& h, const Undo& u, double kg = 0.0) {
    const double area = h.waterplane_area * u.length * u.beam;
    Body body{h.length * u.length / (h.beam * u.beam), h.beam * u.beam / (h.draught * u.draught),
              h.waterplane_coefficient,
              prismatic(h.volume * u.volume, area, h.draught * u.draught)};
    if (kg > 0.0) {
        body.kg_draught = kg / (h.draught * u.draught);
        body.kg_beam = kg / (h.beam * u.beam);
    }
    return body;
}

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

// The value times factor, rounded to the fraction digits the person wrote
// (at least 2), trailing zeros dropped: a unit converted back.
std::string converted(const ValueRead& value, double factor) {
    const std::string_view written = trimmed(value.field);
    const std::size_t point = written.find('.');
    int digits = point == std::string_view::npos ? 0 : static_cast<int>(written.size() - point - 1);
    digits = std::clamp(digits, 2, 6);
    std::array<char, 64> text{};
    const int n = std::snprintf(text.data(), text.size(), "%.*f", digits,
                                static_cast<double>(*value.value) * factor);
    std::string out(text.data(), static_cast<std::size_t>(std::max(n, 0)));
    while (out.ends_with('0') && !out.ends_with(".0")) {
        out.pop_back();
    }
    return out == "-0.0" ? "0.0" : out;
}

// The value meant, as the candidate writes it from the value at fault.
std::string meant_text(const FileCheck& check, const Candidate& c, const ValueRead& value) {
    switch (c.written) {
    case Written::point:
        return moved_point(*value.value, c.places);
    case Written::halved:
        return moved_point(*value.value, c.places, true);
    case Written::converted:
        return converted(value, c.factor);
    case Written::product:
        return figure(static_cast<double>(*value.value) * c.factor, 4);
    case Written::quotient:
        return figure(static_cast<double>(*value.value) / c.factor, 4);
    case Written::swapped:
        return shortest_decimal(*particular(check, Quantity::kg).value);
    case Written::unknown:
        return {};
    }
    return {};
}

// Every half-breadth converted (by moving its point where places is not
// 0): the fix of a cause of them all.
std::optional<Fix> offsets_fix(const FileCheck& check, double factor, int places = 0) {
    Fix fix{Applicability::unsafe, {}};
    for (std::size_t k = 0; k < STATIONS; ++k) {
        const ValueRead& value = half_breadth(check, k);
        if (*value.value == 0.0f) {
            continue;
        }
        const std::string text =
            places != 0 ? moved_point(*value.value, places) : converted(value, factor);
        std::optional<Edit> edit = number_edit(value, field_number(text));
        if (!edit) {
            return std::nullopt;
        }
        fix.edits.push_back(std::move(*edit));
    }
    return fix;
}

// --- The volume ----------------------------------------------------------------------

// A likely cause of a figure out of range: the value at fault, what it
// would be, and how well the hull undone fits the population.
struct Cause {
    const Candidate* candidate;
    Message text;
    // cppcheck-suppress unusedStructMember
    std::string fitting; // the value it would be, as the finding writes it
    Fit fit;
};

// The causes whose undoing makes a ship some craft family has: the
// displacement, draught, spacing or every half-breadth written in another
// unit or a decimal point off. Each is weighed by the figures of the hull
// undone (L/B, B/T, Cw, V/(A T)), not by V/(A T) alone: a draught a point
// off and a displacement ten times too small give the same V/(A T), but
// only one of them a B/T that ships have.
std::vector<Cause> volume_causes(const FileCheck& check, const Ship& ship) {
    const HullFigures& h = ship.hull;
    std::vector<Cause> causes;
    for (const Candidate& c : CANDIDATES) {
        if (c.rule != Rule::volume) {
            continue;
        }
        Undo u = c.undo;
        // A lighter condition's displacement leaves too little volume; a
        // heavier one's is weighed among the displacement's other causes.
        if (c.written == Written::unknown && ship.hull.prismatic_vertical > CANNOT_FLOAT) {
            continue;
        }
        if (c.written == Written::swapped) {
            if (!(ship.kg > 0.0f) ||
                !(ship.kg > SWAP_SHOWS * ship.draught || ship.kg * SWAP_SHOWS < ship.draught)) {
                continue;
            }
            u.draught = ship.kg / ship.draught;
        }
        // An explanation must make an ordinary ship: one that only a SWATH
        // strut, a semi-submersible, a submarine or a keel yacht entered to
        // its keel's bottom resembles is no explanation of a volume (those
        // craft get notes of their own as written), so the body is weighed
        // without its KG.
        const Body body = undone(h, u);
        Fit weighed = fit(body);
        if (c.written == Written::unknown) {
            weighed.reach += ANY_VOLUME;
        }
        if (!weighed.common) {
            continue;
        }
        std::string written = meant_text(check, c, value_at(check, c.at));
        Message said =
            c.written == Written::unknown ? Message(c.words)
            : c.words == Text::cause_full_breadths
                ? Message(c.words, {arg("ratio", figure(body.prismatic, 2))})
                : Message(Text::cause_fitting, {arg("cause", c.words), arg("fitting", written),
                                                arg("ratio", figure(body.prismatic, 2))});
        causes.push_back({&c, std::move(said), std::move(written), weighed});
    }
    // The likeliest first: the one nearest the middle of its family's
    // ranges. Those about as likely as the first stay beside it; the rest
    // are dropped.
    std::stable_sort(causes.begin(), causes.end(),
                     [](const Cause& a, const Cause& b) { return a.fit.reach < b.fit.reach; });
    if (!causes.empty()) {
        const double best = causes.front().fit.reach;
        std::erase_if(causes, [&](const Cause& c) { return c.fit.reach > best + CLEARLY_BETTER; });
    }
    return causes;
}

// The likeliest two.
Message listed(const std::vector<Cause>& causes) {
    if (causes.empty()) {
        return Text::causes_none;
    }
    if (causes.size() == 1) {
        return {Text::causes_one, {arg("first", causes[0].text)}};
    }
    return {Text::causes_two, {arg("first", causes[0].text), arg("second", causes[1].text)}};
}

// kg: the KG as meant, none where a finding blames the KG (or it reads 0,
// a blank): the craft family is then judged by the body alone.
void volume(const FileCheck& check, const Ship& ship, std::optional<double> kg,
            Findings& findings) {
    const HullFigures& h = ship.hull;
    const double p = h.prismatic_vertical;
    const bool too_much = p > CANNOT_FLOAT;
    if (!too_much && p >= TOO_LITTLE) {
        return;
    }
    // Right as written for some craft (a SWATH strut, a keel yacht's draught
    // to the keel's bottom): a note naming them, no guess at a mistake.
    const std::vector<Text> families = craft_families_of_body(h, kg);
    if (!families.empty()) {
        const ValueRead& at =
            particular(check, too_much ? Quantity::displacement : Quantity::mean_draught);
        const std::vector<Arg> args{arg("ratio", figure(p, 3)), arg("volume", figure(h.volume, 4)),
                                    arg("area", figure(h.waterplane_area, 4)),
                                    arg("draught", figure(h.draught, 4)),
                                    arg("crafts", craft_list(families))};
        if (too_much) {
            findings.add(FindingId::wider_below_waterline, at.line, column_of(at),
                         {Text::wider_below_waterline, args}, Text::wider_below_waterline_hint);
        } else {
            findings.add(FindingId::keel_draught, at.line, column_of(at),
                         {Text::keel_draught, args}, Text::keel_draught_hint);
        }
        return;
    }
    const std::vector<Cause> causes = volume_causes(check, ship);
    // The value at fault, where every likely cause points at one; the
    // displacement, which the finding weighs, otherwise.
    const bool one_value =
        !causes.empty() && std::all_of(causes.begin(), causes.end(), [&](const Cause& c) {
            return c.candidate->at == causes.front().candidate->at;
        });
    const ValueRead& at = one_value ? value_at(check, causes.front().candidate->at)
                                    : particular(check, Quantity::displacement);
    const std::vector<Arg> args{arg("ratio", figure(p, 3)), arg("volume", figure(h.volume, 4)),
                                arg("area", figure(h.waterplane_area, 4)),
                                arg("draught", figure(h.draught, 4)),
                                arg("causes", listed(causes))};
    // The likeliest cause's value, when it is one value's.
    std::optional<Fix> fix;
    if (!causes.empty()) {
        const Candidate& likeliest = *causes.front().candidate;
        if (likeliest.written == Written::swapped) {
            fix = swap_fix(particular(check, Quantity::mean_draught),
                           particular(check, Quantity::kg));
        } else if (likeliest.offsets != 0.0) {
            fix = offsets_fix(check, likeliest.offsets);
        } else if (!causes.front().fitting.empty()) {
            fix = number_fix(value_at(check, likeliest.at), field_number(causes.front().fitting),
                             Applicability::unsafe);
        }
    }
    if (too_much) {
        findings.add(FindingId::cannot_float, at.line, column_of(at), {Text::cannot_float, args},
                     Text::cannot_float_hint, std::move(fix));
    } else {
        findings.add(FindingId::volume_too_small, at.line, column_of(at),
                     {Text::volume_too_small, args}, Text::volume_too_small_hint, std::move(fix));
    }
    std::vector<Explanation> explanations;
    explanations.reserve(causes.size());
    std::transform(causes.begin(), causes.end(), std::back_inserter(explanations),
                   [&check, rank = std::size_t{0}](const Cause& c) mutable {
                       return Explanation{value_at(check, c.candidate->at).line, c.fitting, ++rank};
                   });
    findings.explain(std::move(explanations));
}

// --- The sizes -----------------------------------------------------------------------

// The hull with its length (and waterplane) times this.
HullFigures spacing_undone(const HullFigures& h, double factor) {
    HullFigures u = h;
    u.length *= factor;
    u.waterplane_area *= factor;
    u.prismatic_vertical /= factor;
    u.block_coefficient /= factor;
    return u;
}

// The candidates a size's finding weighs, in the table's order.
std::vector<const Candidate*> candidates_of(Rule rule) {
    std::vector<const Candidate*> found;
    for (const Candidate& c : CANDIDATES) {
        if (c.rule == rule) {
            found.push_back(&c);
        }
    }
    return found;
}

// What the sizes' findings took to be wrong.
struct Sizes {
    bool found = false;    // the draught, spacing or offsets out of scale
    bool kg_found = false; // the KG negative or out of scale
};

// The sizes against each other; found when the draught, spacing or offsets
// are out of scale (which makes the volume out of range too).
Sizes sizes(const FileCheck& check, const Ship& ship, Findings& findings) {
    const HullFigures& h = ship.hull;
    const double slenderness = h.length / h.beam;
    const double depth_ratio = h.draught / h.beam;
    // The hull with the spacing as this finding takes it to be meant: the
    // draught's and KG's findings judge that hull, so that one slip in the
    // spacing gives one finding.
    HullFigures meant = h;
    bool found = false;
    // The KG, where it reads as one a ship may have.
    const double kg_known = ship.kg > 0.0f ? ship.kg : 0.0;
    if (slenderness > LONGEST) {
        const ValueRead& at = particular(check, Quantity::ordinate_spacing);
        Message finding(Text::spacing_as_length,
                        {arg("length", figure(h.length, 4)), arg("ratio", figure(slenderness, 3)),
                         arg("beam", figure(h.beam, 4)), arg("longest", figure(LONGEST, 2))});
        std::optional<Fix> fix;
        // The length given as the spacing, the spacing a point off or in
        // feet: the one whose undone hull the population has, the length
        // first.
        const std::vector<const Candidate*> candidates = candidates_of(Rule::spacing);
        const Candidate& as_length = *candidates[0];
        const Fit as_length_fit = fit(undone(h, as_length.undo, kg_known));
        const double fair = undone(h, as_length.undo).length_beam;
        // The likeliest of the others.
        const Candidate* other = nullptr;
        Fit other_fit;
        for (std::size_t k = 1; k < candidates.size(); ++k) {
            const Fit f = fit(undone(h, candidates[k]->undo, kg_known));
            if (f.common && f.reach < other_fit.reach) {
                other = candidates[k];
                other_fit = f;
            }
        }
        const Candidate* chosen = nullptr;
        if (other != nullptr &&
            (!as_length_fit.common || other_fit.reach + CLEARLY_BETTER < as_length_fit.reach)) {
            chosen = other;
        } else if (fair >= FAIR_LENGTH_LOW && fair <= LONGEST) {
            chosen = &as_length;
        }
        if (chosen != nullptr) {
            finding.text = chosen->words;
            const std::string text = meant_text(check, *chosen, at);
            finding.args.push_back(arg("fit", text));
            finding.args.push_back(arg("written", shortest_decimal(ship.spacing)));
            fix = number_fix(at, field_number(text), Applicability::unsafe);
            meant = spacing_undone(h, chosen->undo.length);
        }
        findings.add(FindingId::spacing_as_length, at.line, column_of(at), std::move(finding),
                     Text::spacing_as_length_hint, std::move(fix));
        found = true;
    } else if (slenderness < SHORTEST) {
        std::size_t widest = 0;
        for (std::size_t k = 1; k < STATIONS; ++k) {
            if (*half_breadth(check, k).value > *half_breadth(check, widest).value) {
                widest = k;
            }
        }
        const ValueRead& at = half_breadth(check, widest);
        std::optional<Fix> fix;
        Message finding(Text::offsets_out_of_scale,
                        {arg("beam", figure(h.beam, 4)), arg("ratio", figure(1.0 / slenderness, 3)),
                         arg("length", figure(h.length, 4))});
        // The unit whose undone hull the population has (V/(A T) tells mm
        // from cm).
        for (const Candidate* c : candidates_of(Rule::offsets)) {
            const Body body = undone(h, c->undo);
            const double fair = body.length_beam;
            if (fit(body).common && fair >= FAIR_LENGTH_LOW && fair <= LONGEST) {
                finding.text = Text::offsets_out_of_scale_likely;
                finding.args.push_back(arg("unit", c->words));
                finding.args.push_back(arg("station", std::string(hydro::STATION_LABELS[widest])));
                finding.args.push_back(arg("fit", meant_text(check, *c, at)));
                fix = offsets_fix(check, c->offsets, c->places);
                break;
            }
        }
        findings.add(FindingId::offsets_out_of_scale, at.line, column_of(at), std::move(finding),
                     Text::offsets_out_of_scale_hint, std::move(fix));
        found = true;
    }
    // A SWATH strut is deeper than wide, a multihull's float carries the
    // whole ship's KG: right for those craft, said in their notes.
    const bool craft = !craft_families_of_body(meant, ship.kg).empty();
    const bool craft_with_kg = craft && !craft_families_of(meant, ship.kg).empty();
    if ((depth_ratio > DEEPEST && !craft) || (!found && depth_ratio < SHALLOWEST)) {
        const ValueRead& at = particular(check, Quantity::mean_draught);
        const bool deep = depth_ratio > DEEPEST;
        std::optional<Fix> fix;
        Message finding(deep ? Text::draught_out_of_scale_deep : Text::draught_out_of_scale_shallow,
                        {arg("draught", figure(h.draught, 4)),
                         arg("ratio", figure(deep ? depth_ratio : 1.0 / depth_ratio, 3)),
                         arg("beam", figure(h.beam, 4))});
        if (deep) {
            for (const Candidate* c : candidates_of(Rule::draught)) {
                const Body body = undone(h, c->undo);
                const double fair = 1.0 / body.beam_draught;
                if (fair <= DEEPEST && fair >= SHALLOWEST && body.prismatic >= FAIR_LOW &&
                    body.prismatic <= CANNOT_FLOAT) {
                    const std::string text = meant_text(check, *c, at);
                    finding.text = Text::draught_out_of_scale_deep_likely;
                    finding.args.push_back(arg("unit", c->words));
                    finding.args.push_back(arg("fit", text));
                    fix = number_fix(at, field_number(text), Applicability::unsafe);
                    break;
                }
            }
        }
        findings.add(FindingId::draught_out_of_scale, at.line, column_of(at), std::move(finding),
                     Text::draught_out_of_scale_hint, std::move(fix));
        found = true;
    }
    const ValueRead& kg = particular(check, Quantity::kg);
    const double height = std::max(h.beam, h.draught);
    const bool kg_found = ship.kg < 0.0f || (ship.kg > HIGHEST_KG * height && !craft_with_kg);
    if (ship.kg < 0.0f) {
        // A minus sign typed by mistake.
        const std::string_view written = trimmed(kg.field);
        findings.add(
            FindingId::kg_negative, kg.line, column_of(kg),
            {Text::kg_negative, {arg("kg", shortest_decimal(ship.kg))}}, Text::kg_negative_hint,
            written.starts_with('-') ? number_fix(kg, written.substr(1), Applicability::unsafe)
                                     : std::nullopt);
    } else if (ship.kg > HIGHEST_KG * height && craft_with_kg) {
        findings.add(
            FindingId::kg_of_whole_ship, kg.line, column_of(kg),
            {Text::kg_of_whole_ship,
             {arg("kg", shortest_decimal(ship.kg)), arg("ratio", figure(ship.kg / height, 3)),
              arg("beam", figure(h.beam, 4)), arg("draught", figure(h.draught, 4)),
              arg("crafts", craft_list(craft_families_of(meant, ship.kg)))}},
            Text::kg_of_whole_ship_hint);
    } else if (ship.kg > HIGHEST_KG * height) {
        Message finding(Text::kg_out_of_scale,
                        {arg("kg", shortest_decimal(ship.kg)),
                         arg("ratio", figure(ship.kg / height, 3)), arg("beam", figure(h.beam, 4)),
                         arg("draught", figure(h.draught, 4))});
        std::optional<Fix> fix;
        // A point one place off, or KG in feet: the one whose KG and GM
        // some craft has, clearly nearer the middle of its ranges than the
        // other's; neither is guessed where both fit about as well.
        const auto reach_with = [&](double kg_then) {
            if (!check.results) {
                return 2.0;
            }
            const double gm_then = static_cast<double>(check.results->kb) +
                                   static_cast<double>(check.results->bm) - kg_then;
            return reach(stability_of(h, h.draught, kg_then, gm_then));
        };
        const double tenth_reach = reach_with(ship.kg / 10.0);
        const double feet_reach = reach_with(ship.kg * FOOT);
        const bool tenth_fits = ship.kg / 10.0 <= HIGHEST_KG * height;
        if (feet_reach <= 1.0 && feet_reach + CLEARLY_BETTER < tenth_reach) {
            const std::string feet = converted(kg, FOOT);
            finding.text = Text::kg_out_of_scale_feet;
            finding.args.push_back(arg("fit", feet));
            fix = number_fix(kg, field_number(feet), Applicability::unsafe);
        } else if (tenth_fits &&
                   !(feet_reach <= 1.0 && feet_reach < tenth_reach + CLEARLY_BETTER)) {
            const std::string tenth = moved_point(ship.kg, -1);
            finding.text = Text::kg_out_of_scale_likely;
            finding.args.push_back(arg("fit", tenth));
            fix = number_fix(kg, field_number(tenth), Applicability::unsafe);
        }
        findings.add(FindingId::kg_out_of_scale, kg.line, column_of(kg), std::move(finding),
                     Text::hint_check_kg, std::move(fix));
    }
    return {found, kg_found};
}

} // namespace

void ship_findings(const FileCheck& check, const Ship& ship, Findings& findings) {
    const Sizes sized = sizes(check, ship, findings);
    if (!sized.found) {
        volume(check, ship,
               sized.kg_found || !(ship.kg > 0.0f) ? std::nullopt : std::optional<double>(ship.kg),
               findings);
    }
}

} // namespace check::plausibility
