// SPDX-License-Identifier: MIT
// The figures of real craft (population.hpp): the ranges of each family's
// figures (ROWS), and a hull's figures weighed against them as a
// likelihood.
#include "check/plausibility/population.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <numeric>

namespace check::plausibility {
namespace {

struct Range {
    double low;
    double high;
};

struct Row {
    Family family;
    std::size_t hulls;
    std::array<Range, FIGURE_COUNT> ranges;
};

// The figures of the correct hulls of each family in the tuning half of the
// hull population (tools/hull_population.py, seed 24, hulls 0 to 999), in
// the order of Figure, each range widened on either side by its width over
// the family's hulls less one; printed by tools/craft_figures.py --table.
// After the families, the rows of a family's second floating condition: the
// semi-submersible at transit draught, afloat on its pontoons with its
// columns above water. The held-out half (hulls 1000 to 1999) was not
// looked at in making them.
//
// The keel yacht's draught and KG are taken from the bottom of its fin
// keel; the semi-submersible is one pontoon with its columns at the
// waterline, the SWATH strut its strut at the waterline over the submerged
// hull, the submarine surfaced with its waterline narrower than the hull
// below; the demihull, the trimaran's float, the semi-submersible and the
// strut carry the whole ship's KG.
// clang-format off
constexpr std::array<Row, FAMILY_COUNT + 1> ROWS{{
    {Family::tanker, 34,
     {{{4.501, 5.401}, {1.603, 1.876}, {0.8793, 1.158}, {-0.1509, -0.07083}, {-0.1312, -0.0095}, {-0.4016, 0.2224}, {0.03896, 0.1492}, {0.03252, 0.457}, {-0.002424, 0.08243}}}},
    {Family::bulk_carrier, 34,
     {{{4.584, 5.451}, {1.712, 1.946}, {0.8269, 1.101}, {-0.16, -0.08131}, {-0.1582, -0.01833}, {-0.4164, 0.007187}, {0.04234, 0.1519}, {0.002665, 0.4227}, {-0.002425, 0.08246}}}},
    {Family::container_ship, 34,
     {{{4.845, 5.687}, {1.789, 2.143}, {0.9087, 1.261}, {-0.3304, -0.1709}, {-0.3342, -0.05862}, {-0.08875, 0.5283}, {0.01476, 0.06134}, {-0.006537, 0.4335}, {-0.002425, 0.08246}}}},
    {Family::general_cargo, 34,
     {{{4.24, 5.038}, {1.76, 1.943}, {0.7825, 1.027}, {-0.2244, -0.1277}, {-0.2438, -0.04899}, {-0.363, 0.05642}, {0.02348, 0.08151}, {0.003139, 0.4526}, {-0.002425, 0.08243}}}},
    {Family::ro_ro_ferry, 34,
     {{{4.498, 5.37}, {1.709, 1.949}, {1.249, 1.51}, {-0.2885, -0.1636}, {-0.3938, -0.1201}, {0.1285, 0.819}, {0.05072, 0.1213}, {0.5338, 0.858}, {-0.002425, 0.08246}}}},
    {Family::cruise_ship, 34,
     {{{5.006, 5.648}, {1.873, 2.148}, {1.219, 1.488}, {-0.2503, -0.148}, {-0.3187, -0.09038}, {0.1605, 0.7142}, {0.03869, 0.1002}, {0.3928, 0.7393}, {-0.002425, 0.08246}}}},
    {Family::lng_carrier, 34,
     {{{5.295, 5.484}, {1.789, 1.889}, {1.247, 1.437}, {-0.2001, -0.1284}, {-0.2168, -0.05657}, {0.16, 0.5511}, {0.05316, 0.1214}, {0.002063, 0.4513}, {-0.002425, 0.08245}}}},
    {Family::reefer, 34,
     {{{4.628, 5.075}, {1.838, 1.973}, {0.9116, 1.095}, {-0.3248, -0.2212}, {-0.3671, -0.1479}, {-0.05826, 0.2743}, {0.01919, 0.0588}, {0.00417, 0.4623}, {-0.002425, 0.08243}}}},
    {Family::offshore_supply, 34,
     {{{3.898, 4.507}, {1.333, 1.575}, {0.8685, 1.168}, {-0.1931, -0.1062}, {-0.308, -0.07638}, {-0.4376, 0.09088}, {0.07834, 0.1961}, {0.698, 0.9038}, {0, 0}}}},
    {Family::tug, 34,
     {{{3.059, 3.822}, {0.953, 1.234}, {0.5809, 0.9599}, {-0.2878, -0.1592}, {-0.6251, -0.2608}, {-0.6928, 0.06662}, {0.0768, 0.2517}, {0.3964, 0.8071}, {0, 0}}}},
    {Family::fishing_vessel, 33,
     {{{2.776, 4.412}, {1.247, 1.612}, {0.6864, 1.037}, {-0.276, -0.1494}, {-0.5423, -0.1777}, {-0.3783, 0.1618}, {0.05699, 0.1615}, {0.2413, 0.5952}, {-0.0025, 0.0825}}}},
    {Family::research_icebreaker, 33,
     {{{3.899, 4.97}, {1.409, 1.71}, {0.9518, 1.229}, {-0.2693, -0.1476}, {-0.4122, -0.1548}, {-0.1832, 0.3961}, {0.05185, 0.1323}, {0.1926, 0.66}, {0, 0}}}},
    {Family::naval_frigate, 33,
     {{{4.604, 5.022}, {2.017, 2.193}, {1.098, 1.284}, {-0.3297, -0.2221}, {-0.5633, -0.3602}, {0.08132, 0.6179}, {0.05, 0.101}, {0.4019, 0.6969}, {0, 0}}}},
    {Family::fast_ferry_monohull, 33,
     {{{3.727, 4.784}, {1.787, 2.083}, {1.252, 1.612}, {-0.3019, -0.1705}, {-0.6954, -0.3973}, {0.4507, 1.251}, {0.05099, 0.1199}, {0.7451, 0.9496}, {0, 0}}}},
    {Family::planing_craft, 33,
     {{{1.787, 3.416}, {0.9389, 1.619}, {1.248, 1.874}, {-0.2909, -0.1304}, {-0.6802, -0.4331}, {-0.08723, 1.301}, {0.1594, 0.6132}, {0.8491, 1.002}, {0, 0}}}},
    {Family::motor_yacht, 33,
     {{{2.482, 4.122}, {1.248, 1.617}, {1.088, 1.507}, {-0.3273, -0.1758}, {-0.6842, -0.3241}, {-0.08113, 1.022}, {0.05787, 0.1795}, {0.504, 0.8439}, {0, 0}}}},
    {Family::sailing_yacht, 33,
     {{{1.938, 3.255}, {1.034, 1.519}, {1.374, 1.957}, {-0.4186, -0.2745}, {-0.681, -0.3636}, {-0.9404, 0.0285}, {0.2865, 0.6394}, {0.1941, 0.6207}, {0, 0}}}},
    {Family::sailing_yacht_keel_draught, 33,
     {{{1.942, 3.242}, {1.029, 1.515}, {-0.07666, 1.051}, {-0.4138, -0.2706}, {-2.065, -1.362}, {-0.1939, 0.0003207}, {0.2545, 0.5988}, {0.1878, 0.6163}, {0, 0}}}},
    {Family::dinghy, 33,
     {{{1.108, 1.616}, {0.8759, 1.208}, {1.789, 2.356}, {-0.3844, -0.2548}, {-0.691, -0.3759}, {0.2783, 2.105}, {0.2002, 0.6097}, {0.4981, 0.8443}, {0, 0}}}},
    {Family::rowing_shell, 33,
     {{{2.033, 2.88}, {3.218, 3.502}, {0.6902, 1.1}, {-0.4807, -0.3233}, {-0.4906, -0.2014}, {0.7031, 1.422}, {-1.488, -0.255}, {0, 0}, {0, 0}}}},
    {Family::canoe_kayak, 33,
     {{{1.392, 1.801}, {1.807, 2.198}, {1.411, 1.794}, {-0.4147, -0.273}, {-0.6219, -0.3506}, {0.6993, 1.371}, {-0.3457, 0.2959}, {0, 0}, {0, 0}}}},
    {Family::narrowboat, 33,
     {{{2.698, 3.074}, {1.939, 2.364}, {1.196, 1.441}, {-0.1238, -0.04991}, {-0.145, -0.008079}, {-0.1303, 0.4243}, {0.07518, 0.2646}, {0.2966, 0.6072}, {0, 0}}}},
    {Family::inland_barge, 33,
     {{{3.92, 4.72}, {1.818, 2.252}, {1.155, 1.62}, {-0.09989, -0.0194}, {-0.1288, -0.01212}, {-0.9793, 0.5842}, {0.09093, 0.4466}, {0.5877, 0.9022}, {0.3327, 0.7835}}}},
    {Family::pontoon_floating_dock, 33,
     {{{2.988, 5.055}, {0.6717, 1.626}, {1.905, 3.43}, {-0.01165, -0.0004847}, {-0.07339, -0.009168}, {0.2426, 2.299}, {0.2981, 2.572}, {0.8684, 1.002}, {0.8471, 0.9909}}}},
    {Family::semi_submersible, 24,
     {{{4.149, 4.8}, {1.369, 2.221}, {-0.9399, 0.02327}, {-1.496, -0.4698}, {0.4437, 1.355}, {-0.03569, 0.4603}, {-3.586, -0.6543}, {1, 1}, {1, 1}}}},
    {Family::swath_strut, 33,
     {{{3.261, 4.111}, {2.738, 3.57}, {-1.401, -0.5163}, {-0.4272, -0.2238}, {0.289, 0.8862}, {0.2295, 0.7872}, {-6.596, -1.794}, {0.006582, 0.3087}, {0, 0}}}},
    {Family::catamaran_demihull, 33,
     {{{2.512, 4.651}, {2.116, 2.651}, {0.3193, 0.9253}, {-0.3614, -0.1941}, {-0.5995, -0.3067}, {0.5163, 1.498}, {-1.858, -0.2305}, {0.3005, 0.695}, {0, 0}}}},
    {Family::trimaran_float, 33,
     {{{2.119, 4.134}, {2.731, 3.228}, {0.1851, 0.7061}, {-0.4201, -0.2441}, {-0.6559, -0.208}, {0.9851, 1.96}, {-4.523, -0.926}, {-0.009932, 0.4069}, {0, 0}}}},
    {Family::surfaced_submarine, 33,
     {{{3.916, 4.721}, {1.973, 2.498}, {-0.01061, 0.4063}, {-0.418, -0.2523}, {0.01987, 0.241}, {-0.788, -0.507}, {0.01184, 0.05776}, {0, 0}, {0, 0}}}},
    {Family::model_basin_model, 33,
     {{{1.087, 2.223}, {1.381, 2.163}, {0.6734, 1.524}, {-0.3151, -0.08169}, {-0.4877, -0.04077}, {-0.4553, 0.7736}, {0.01664, 0.1537}, {-0.009806, 0.7815}, {-0.002502, 0.08256}}}},
    {Family::semi_submersible, 9,
     {{{4.034, 4.726}, {1.295, 2.398}, {0.3353, 1.001}, {-0.05626, -0.01584}, {0.06586, 0.221}, {0.6727, 1.345}, {-1.788, -0.4038}, {0.6585, 0.8882}, {0.4839, 0.7942}}}}, // transit
}};
// clang-format on

constexpr bool in_table_order() {
    for (std::size_t k = 0; k < FAMILY_COUNT; ++k) {
        if (static_cast<std::size_t>(ROWS[k].family) != k) {
            return false;
        }
    }
    return true;
}
static_assert(in_table_order(), "the families' rows stand in the order of Family");

constexpr std::size_t all_hulls() {
    return std::accumulate(ROWS.begin(), ROWS.end(), std::size_t{0},
                           [](std::size_t n, const Row& row) { return n + row.hulls; });
}

// A range's edges are soft: beyond them a figure's density falls as a
// normal distribution's whose deviation is this share of the range's width
// (or SOFTEST, for a narrow range), so that a craft a little beyond the
// hulls drawn is still a craft, and one far beyond is none. Chosen by
// ten-fold cross-validation within the tuning half (tools/craft_figures.py
// --folds): the least at which no correct hull of a fold is made likelier
// by a candidate mistake than CLEARLY_LIKELIER allows.
constexpr double SOFTNESS = 0.15;
// In the scale of each figure: 0.3 of a length's logarithm is 35 % (the
// lengths of a family span a factor of two or three), 5 % for the ratios,
// 2 % for Cw and 3 % for V/(A T), 0.02 for GM/B, 3 % of the widest for the
// ends.
constexpr std::array SOFTEST{0.3, 0.05, 0.05, 0.02, 0.03, 0.05, 0.02, 0.03, 0.03};
static_assert(SOFTEST.size() == FIGURE_COUNT);

bool is_kg_figure(std::size_t f) {
    return f == static_cast<std::size_t>(Figure::kg_draught) ||
           f == static_cast<std::size_t>(Figure::gm_beam);
}

// KG's figures are weighed only where KG is known.
bool weighed(const Figures& z, std::size_t f) {
    return z.kg_known || !is_kg_figure(f);
}

// A figure's density within a row: uniform over the range, with normal
// edges, so that its logarithm is `level` within the range and falls by
// `fall` times the square of the distance beyond it.
struct Density {
    double level;
    double fall;
};

// Each row's densities, and the logarithm of its share of the hulls plus
// its densities' levels, with KG's figures and without: worked out once.
struct RowDensities {
    std::array<Density, FIGURE_COUNT> figures;
    double level_with_kg;
    double level_without_kg;
};

std::array<RowDensities, ROWS.size()> make_densities() {
    std::array<RowDensities, ROWS.size()> out{};
    for (std::size_t r = 0; r < ROWS.size(); ++r) {
        RowDensities& d = out[r];
        d.level_with_kg = d.level_without_kg =
            std::log(static_cast<double>(ROWS[r].hulls) / static_cast<double>(all_hulls()));
        for (std::size_t f = 0; f < FIGURE_COUNT; ++f) {
            const double width = ROWS[r].ranges[f].high - ROWS[r].ranges[f].low;
            const double soft = std::max(SOFTNESS * width, SOFTEST[f]);
            d.figures[f] = {-std::log(width + std::sqrt(2.0 * std::numbers::pi) * soft),
                            1.0 / (2.0 * soft * soft)};
            d.level_with_kg += d.figures[f].level;
            if (!is_kg_figure(f)) {
                d.level_without_kg += d.figures[f].level;
            }
        }
    }
    return out;
}

// The row's log-likelihood, its share of the hulls included.
double row_log_likelihood(std::size_t r, const Figures& z) {
    static const std::array<RowDensities, ROWS.size()> DENSITIES = make_densities();
    const RowDensities& d = DENSITIES[r];
    double sum = z.kg_known ? d.level_with_kg : d.level_without_kg;
    for (std::size_t f = 0; f < FIGURE_COUNT; ++f) {
        if (weighed(z, f)) {
            const Range& range = ROWS[r].ranges[f];
            const double v = z.value[f];
            const double off = v < range.low    ? range.low - v
                               : v > range.high ? v - range.high
                                                : 0.0;
            sum -= d.figures[f].fall * off * off;
        }
    }
    return sum;
}

bool finite(const Figures& z) {
    for (std::size_t f = 0; f < FIGURE_COUNT; ++f) {
        if (weighed(z, f) && !std::isfinite(z.value[f])) {
            return false;
        }
    }
    return true;
}

} // namespace

double log_sum(std::span<const double> logs) {
    const double top = logs.empty() ? -std::numeric_limits<double>::infinity()
                                    : *std::max_element(logs.begin(), logs.end());
    if (!std::isfinite(top)) {
        return top;
    }
    return top +
           std::log(std::accumulate(logs.begin(), logs.end(), 0.0, [top](double sum, double l) {
               return sum + std::exp(l - top);
           }));
}

Weight weigh(const Figures& z) {
    if (!finite(z)) {
        return {-std::numeric_limits<double>::infinity(), 0};
    }
    std::array<double, ROWS.size()> rows{};
    for (std::size_t r = 0; r < ROWS.size(); ++r) {
        rows[r] = row_log_likelihood(r, z);
    }
    const auto likeliest = static_cast<std::size_t>(
        std::distance(rows.begin(), std::max_element(rows.begin(), rows.end())));
    return {log_sum(rows), likeliest};
}

double weigh_ordinary(const Figures& z) {
    if (!finite(z)) {
        return -std::numeric_limits<double>::infinity();
    }
    std::array<double, ROWS.size()> rows{};
    for (std::size_t r = 0; r < ROWS.size(); ++r) {
        rows[r] = note_of(ROWS[r].family) == Text::none ? row_log_likelihood(r, z)
                                                        : -std::numeric_limits<double>::infinity();
    }
    return log_sum(rows);
}

bool near_row(const Figures& z, std::size_t row, Figure f, double softs) {
    const std::size_t k = static_cast<std::size_t>(f);
    if (!weighed(z, k) || !std::isfinite(z.value[k])) {
        return false;
    }
    const Range& r = ROWS[row].ranges[k];
    const double soft = std::max(SOFTNESS * (r.high - r.low), SOFTEST[k]);
    return z.value[k] >= r.low - softs * soft && z.value[k] <= r.high + softs * soft;
}

Family row_family(std::size_t row) {
    return ROWS[row].family;
}

Text note_of(Family family) {
    switch (family) {
    case Family::sailing_yacht_keel_draught:
        return Text::craft_keel_yacht;
    case Family::semi_submersible:
        return Text::craft_semi_submersible;
    case Family::swath_strut:
        return Text::craft_swath_strut;
    case Family::surfaced_submarine:
        return Text::craft_submarine;
    case Family::catamaran_demihull:
        return Text::craft_demihull;
    case Family::trimaran_float:
        return Text::craft_trimaran_float;
    default:
        return Text::none;
    }
}

Families body_families(const Figures& z, double as_likely) {
    Figures body = z;
    body.kg_known = false;
    Families out{};
    if (!finite(body)) {
        return out;
    }
    std::array<double, ROWS.size()> rows{};
    for (std::size_t r = 0; r < ROWS.size(); ++r) {
        rows[r] = row_log_likelihood(r, body);
    }
    const double best = *std::max_element(rows.begin(), rows.end());
    for (std::size_t r = 0; r < ROWS.size(); ++r) {
        if (rows[r] >= best - as_likely && rows[r] >= BODY_OF_A_CRAFT) {
            out[static_cast<std::size_t>(ROWS[r].family)] = true;
        }
    }
    return out;
}

std::vector<Text> noted_families(const Figures& z, double as_likely) {
    if (!finite(z)) {
        return {};
    }
    double best = -std::numeric_limits<double>::infinity();
    std::array<double, FAMILY_COUNT> family{};
    family.fill(-std::numeric_limits<double>::infinity());
    for (std::size_t r = 0; r < ROWS.size(); ++r) {
        const double l = row_log_likelihood(r, z);
        const std::size_t f = static_cast<std::size_t>(ROWS[r].family);
        family[f] = std::max(family[f], l);
        best = std::max(best, l);
    }
    std::vector<Text> noted;
    for (std::size_t f = 0; f < FAMILY_COUNT; ++f) {
        const Text note = note_of(static_cast<Family>(f));
        if (note != Text::none && family[f] >= best - as_likely) {
            noted.push_back(note);
        }
    }
    return noted;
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
