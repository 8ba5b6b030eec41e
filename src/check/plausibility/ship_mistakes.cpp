// SPDX-License-Identifier: MIT
// The hull each candidate mistake takes to be meant, and the limits of a
// hull it crosses (ship_mistakes.hpp).
#include "check/plausibility/ship_mistakes.hpp"

#include <algorithm>

namespace check::plausibility {

Hull undone(const Ship& ship, const Undoing& u, double lighter) {
    const HullFigures& h = ship.hull;
    // An unknown KG (0 or negative) becomes 0 here, so a swap would give a draught of 0 and
    // prismatic() would divide by it; weigh_candidate therefore skips swaps unless KG is positive.
    const double kg = ship.kg > 0.0f ? ship.kg : 0.0;
    // Area and inertia follow the length and beam factors, but the volume does not, as it comes
    // from the displacement. A length factor of 0.1 thus makes V/(A T) ten times larger, and a
    // beam factor of 0.5 cuts the inertia to an eighth.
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
        // Takes the draught already undone above, not the one written.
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

Hull meant_hull(const Ship& ship, const Candidate& c) {
    // Index 5 / 2 = 2, so 3.0 times the displacement written.
    return undone(ship, c.undo, c.undo.lighter ? LIGHTER[LIGHTER.size() / 2] : 1.0);
}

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
    // A KG of 0, not known, never crosses this. With B = 10 and T = 4 the limit is 22.
    if (h.kg > HIGHEST_KG * std::max(h.beam, h.draught)) {
        crossed.push_back({FindingId::kg_out_of_scale, Figure::kg_draught});
    }
    return crossed;
}

std::optional<FindingId> limit_crossed(const Hull& h) {
    const std::vector<Crossed> crossed = limits_crossed(h);
    // The order of the checks above decides: L = 100, B = 10, T = 50, V = 5000 and A = 800 give
    // T/B = 5 and V/(A T) = 0.125, and the draught's id is returned, not the volume's.
    return crossed.empty() ? std::nullopt : std::optional<FindingId>(crossed.front().id);
}

} // namespace check::plausibility
