// SPDX-License-Identifier: MIT
#include "hydro/particulars.hpp"

#include "hydro/run_steps.hpp"

#include <cmath>

namespace hydro {
namespace {

// A figure, where it is one: a division by 0 or a value that is not finite
// gives an infinity or a NaN, which is none.
std::optional<double> formed(double value) {
    // Zero and negative values pass: only infinities and NaNs become none, so a negative GM still
    // gives a righting moment.
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// The figure `form` gives of its inputs, none where an input is none.
template <typename Form, typename... Inputs>
std::optional<double> figure(Form form, const Inputs&... inputs) {
    // This test must come before the dereferences below. It also carries absence along a chain:
    // without an LCF there is no I_F, and then no BML, KML, GML or MCT.
    if ((!inputs || ...)) {
        return std::nullopt;
    }
    return formed(form(*inputs...));
}

// The floats are widened to double when stored in the row, before any multiplication, so the
// products are formed in double. Here k is a file-order index, which the labels and levers share.
WorkingRow row_of(std::size_t k, const Station& station) {
    WorkingRow row;
    row.station = STATION_LABELS[k];
    row.lever = STATION_LEVERS[k];
    row.half_breadth = station.half_breadth;
    row.multiplier = station.multiplier;
    row.m_y = row.multiplier * row.half_breadth;
    row.m_y_lever = row.m_y * row.lever;
    row.m_y_lever2 = row.m_y_lever * row.lever;
    row.y3 = (row.half_breadth * row.half_breadth) * row.half_breadth;
    row.m_y3 = row.multiplier * row.y3;
    return row;
}

// Floating-point addition is not associative, so the order of the calls decides the last bits of
// each sum.
void add_row(WorkingSums& sums, const WorkingRow& row) {
    sums.m_y = sums.m_y + row.m_y;
    sums.m_y_lever = sums.m_y_lever + row.m_y_lever;
    sums.m_y_lever2 = sums.m_y_lever2 + row.m_y_lever2;
    sums.m_y3 = sums.m_y3 + row.m_y3;
}

Working working_of(const StationTable& stations) {
    Working working;
    // station_in_file_order takes a table it could modify, so the const argument is copied first.
    StationTable table = stations;
    for (std::size_t k = 0; k < STATIONS; ++k) {
        working.rows[k] = row_of(k, station_in_file_order(table, k));
    }
    // The rows stay in file order, where the half stations sit at indices 1 and 21. Both are
    // passed over here and added after the loop, since adding them in place could round the sums
    // differently from the calculation's.
    for (std::size_t k = 0; k < STATIONS; ++k) {
        if (k != HALF_1_IN_FILE && k != HALF_20_IN_FILE) {
            add_row(working.sums, working.rows[k]);
        }
    }
    add_row(working.sums, working.rows[HALF_1_IN_FILE]);
    add_row(working.sums, working.rows[HALF_20_IN_FILE]);
    return working;
}

} // namespace

WaterlineFigures waterline_figures(const ShipParticulars& particulars, const StationTable& stations,
                                   const HydrostaticResults& results, std::optional<double> beam) {
    WaterlineFigures figures;
    figures.working = working_of(stations);
    const WorkingSums& sums = figures.working.sums;

    ParticularsInputs& in = figures.inputs;
    in.draught = particulars.mean_draught;
    in.displacement = particulars.displacement;
    in.kg = particulars.kg;
    in.spacing = particulars.ordinate_spacing;
    in.density = DENSITY_FACTOR;
    in.length = static_cast<double>(LENGTH_IN_SPACINGS) * in.spacing;
    in.beam = beam;
    in.volume = in.displacement / in.density;
    in.area = results.waterplane_area;
    in.kb = results.kb;
    in.bm = results.bm;
    in.gm = results.gm;

    // Inputs are checked as well as results, because an infinite divisor would give a finite 0
    // that looks like a real figure. The raw values stay in `inputs` even when they are not
    // finite.
    const std::optional<double> h = formed(in.spacing);
    const std::optional<double> t = formed(in.draught);
    const std::optional<double> delta = formed(in.displacement);
    const std::optional<double> kg = formed(in.kg);
    const std::optional<double> density = in.density;
    const std::optional<double> l = formed(in.length);
    const std::optional<double> b = beam ? formed(*beam) : std::nullopt;
    const std::optional<double> v = formed(in.volume);
    const std::optional<double> a = formed(in.area);
    const std::optional<double> kb = formed(in.kb);
    const std::optional<double> bm = formed(in.bm);
    const std::optional<double> gm = formed(in.gm);
    // The sums go in unchecked. If m_y is infinite, m_y_lever is infinite or NaN too, so the LCF
    // quotient is NaN and is dropped.
    const std::optional<double> m_y = sums.m_y;
    const std::optional<double> m_y_lever = sums.m_y_lever;
    const std::optional<double> m_y_lever2 = sums.m_y_lever2;
    const std::optional<double> m_y3 = sums.m_y3;
    constexpr double HALF_LENGTH = static_cast<double>(LENGTH_IN_SPACINGS) / 2.0;

    WaterlineParticulars& p = figures.particulars;
    p.tpc = figure([](double rho, double area) { return (rho * area) / 100.0; }, density, a);
    // With an area of 0, TPC is present as 0 but FWA is absent, since the division by 4 x 0 is not
    // finite.
    p.fwa_mm = figure([](double d, double tpc) { return d / (4.0 * tpc); }, delta, p.tpc);
    p.cw =
        figure([](double area, double length, double breadth) { return area / (length * breadth); },
               a, l, b);
    p.cb = figure([](double vol, double length, double breadth,
                     double draught) { return vol / ((length * breadth) * draught); },
                  v, l, b, t);
    p.cvp = figure([](double vol, double area, double draught) { return vol / (area * draught); },
                   v, a, t);
    p.lcf_from_midship =
        figure([](double spacing, double moment, double sum) { return (spacing * moment) / sum; },
               h, m_y_lever, m_y);
    p.lcf_from_station_1 =
        figure([](double spacing, double lcf) { return HALF_LENGTH * spacing + lcf; }, h,
               p.lcf_from_midship);
    // The 2/9 is Simpson's 1/3, the 1/3 of y^3/3 and 2 for both sides. For the box hull, 7500 x 10
    // / 9 = 8333.33.
    p.i_t =
        figure([](double spacing, double sum) { return (sum * (2.0 * spacing)) / 9.0; }, h, m_y3);
    // One h comes from the integration and two from the levers, which are counted in spacings:
    // 10000 x 250 / 3 = 833333.33.
    p.i_l_midship =
        figure([](double spacing,
                  double sum) { return (sum * (((2.0 * spacing) * spacing) * spacing)) / 3.0; },
               h, m_y_lever2);
    p.i_f = figure([](double i_l, double area, double lcf) { return i_l - area * (lcf * lcf); },
                   p.i_l_midship, a, p.lcf_from_midship);
    p.km = figure([](double k, double r) { return k + r; }, kb, bm);
    p.bml = figure([](double i_f, double vol) { return i_f / vol; }, p.i_f, v);
    p.kml = figure([](double k, double r) { return k + r; }, kb, p.bml);
    p.gml = figure([](double kml, double g) { return kml - g; }, p.kml, kg);
    // The 100 turns the moment per metre of trim into one per centimetre: 4100 x 207.333 / (100 x
    // 100) = 85.007.
    p.mct_1cm =
        figure([](double d, double gml, double length) { return (d * gml) / (100.0 * length); },
               delta, p.gml, l);
    p.righting_moment_1deg =
        figure([](double d, double g) { return (d * g) * SIN_ONE_DEGREE; }, delta, gm);
    return figures;
}

} // namespace hydro
