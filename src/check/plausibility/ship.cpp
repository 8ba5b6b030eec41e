// SPDX-License-Identifier: MIT
// How a ship as a whole is judged, in one place:
//
//  1. The hull as written (its half-breadths as the curve's findings take
//     them to be meant) is weighed against the families of real craft
//     (population.hpp): how likely its nine figures are.
//  2. Each candidate mistake of CANDIDATES (ship_mistakes.hpp: a decimal
//     point, a unit, two values swapped, the displacement of another
//     condition) is undone, and the hull undone is weighed the same way.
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
//  5. The words (ship_words.cpp): the finding's id follows the value at
//     fault and the figure it puts out of range; each finding says the
//     figure, and each cause the value it would have and the figure then.
//
// A blank KG (it reads 0) and a negative one are named on their own, and
// the ship is then judged without KG.
#include "check/plausibility/ship.hpp"

#include "check/plausibility/population.hpp"
#include "check/plausibility/ship_mistakes.hpp"
#include "check/plausibility/ship_words.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace check::plausibility {
namespace {

// --- The weighing --------------------------------------------------------------------

// A mistake is named only where undoing it makes the hull CLEARLY_LIKELIER
// (population.hpp); those within AS_LIKELY of the likeliest are named
// beside it (ship_mistakes.hpp).

// A hull less likely than this is no craft's, and a mistake undone must make
// it at least this likely: the least likely correct hull of the tuning half,
// weighed by the other folds' tables, has -3.5 (a semi-submersible), and
// this lies well below it (make evaluate's figures move by a file or two
// in a thousand for any floor from -6 to -20).
constexpr double NO_CRAFT = -12.0;

// A swap of two nearly equal values would hardly show: only one that
// changes the draught by more than this is weighed.
constexpr double SWAP_SHOWS = 1.15;

// --- A hull's figures ----------------------------------------------------------------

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

// A candidate weighed: its log-likelihood undone.
struct Weighed {
    const Candidate* candidate;
    double log_likelihood;
};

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

// Whether no ordinary craft (none a note names) is as likely as NO_CRAFT
// with these figures.
bool only_unusual(const Figures& z) {
    const Weight w = weigh(z);
    return w.log_likelihood >= NO_CRAFT && note_of(row_family(w.likeliest)) != Text::none &&
           weigh_ordinary(z) < NO_CRAFT;
}

} // namespace

void ship_findings(const FileCheck& check, const Ship& ship, Findings& findings) {
    kg_unknown_findings(check, ship, findings);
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
            craft_note(check, written, z0, false, findings);
        } else if (crossed && as_written < NO_CRAFT) {
            no_craft_finding(check, *crossed, written, findings);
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
    mistakes_finding(check, ship, written, named, findings);
    // The hull as meant may still be an unusual craft's: its note beside.
    const Hull meant = meant_hull(ship, *named.front());
    const Figures z = figures_of(meant);
    if (only_unusual(z)) {
        craft_note(check, meant, z, true, findings);
    }
}

} // namespace check::plausibility
