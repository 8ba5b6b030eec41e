// SPDX-License-Identifier: MIT
// The waterline's particulars against the closed forms of waterlines whose
// figures are known exactly: a box, a triangle (Simpson's rule is exact for
// both), the Wigley hull within Simpson's error, the same hull typed from
// either end; and the figures that cannot be formed.
#include "check/check.hpp"
#include "hydro/particulars.hpp"
#include "support/hulls.hpp"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <numbers>
#include <set>
#include <string>

namespace {

using hydro::WaterlineFigures;
using hydro::WaterlineParticulars;
using namespace testing_support;

constexpr double RHO = hydro::DENSITY_FACTOR;

WaterlineFigures figures_of(const hydro::ShipParticulars& p, const hydro::StationTable& stations,
                            std::optional<double> beam) {
    return hydro::waterline_figures(p, stations, hydro::compute_hydrostatics(p, stations), beam);
}

// Near `expected` to `relative` of its size (or of 1, near 0).
void expect_near(const std::optional<double>& actual, double expected, double relative,
                 const char* what) {
    ASSERT_TRUE(actual.has_value()) << what;
    EXPECT_NEAR(*actual, expected, relative * std::max(1.0, std::fabs(expected))) << what;
}

// The sums are the calculation's: its area and BM come back from them.
void expect_the_calculations_sums(const WaterlineFigures& f, const hydro::ShipParticulars& p,
                                  const hydro::HydrostaticResults& r) {
    const double two_h = static_cast<double>(p.ordinate_spacing) * 2.0;
    EXPECT_EQ(static_cast<float>((f.working.sums.m_y * two_h) / 3.0), r.waterplane_area);
    EXPECT_EQ(static_cast<float>((((f.working.sums.m_y3 * two_h) / 9.0) * RHO) /
                                 static_cast<double>(p.displacement)),
              r.bm);
}

TEST(Particulars, BoxHasItsClosedForms) {
    const hydro::HydrostaticResults r =
        hydro::compute_hydrostatics(BOX_PARTICULARS, box_stations());
    const WaterlineFigures f = hydro::waterline_figures(BOX_PARTICULARS, box_stations(), r, 10.0);
    const WaterlineParticulars& p = f.particulars;
    constexpr double L = 100.0;
    constexpr double B = 10.0;
    constexpr double T = 4.0;
    const double v = 4100.0 / RHO; // the box's L B T, to single precision
    EXPECT_EQ(f.working.sums.m_y, 300.0);
    EXPECT_EQ(f.working.sums.m_y_lever, 0.0);
    EXPECT_EQ(f.working.sums.m_y_lever2, 10000.0);
    EXPECT_EQ(f.working.sums.m_y3, 7500.0);
    expect_the_calculations_sums(f, BOX_PARTICULARS, r);
    EXPECT_EQ(p.lcf_from_midship, 0.0);
    EXPECT_EQ(p.lcf_from_station_1, L / 2.0);
    EXPECT_EQ(p.cw, 1.0);
    expect_near(p.cb, 1.0, 1e-7, "Cb");
    expect_near(p.cvp, 1.0, 1e-7, "Cvp");
    expect_near(p.i_t, L * B * B * B / 12.0, 1e-15, "I_T");
    expect_near(p.i_l_midship, B * L * L * L / 12.0, 1e-15, "I_L");
    expect_near(p.i_f, B * L * L * L / 12.0, 1e-15, "I_F");
    expect_near(p.bml, L * L / (12.0 * T), 1e-7, "BML");
    expect_near(p.tpc, 1.025 * 1000.0 / 100.0, 1e-7, "TPC");
    expect_near(p.fwa_mm, 4100.0 / (4.0 * 10.25), 1e-7, "FWA");
    const double kb = r.kb;
    const double bm = r.bm;
    const double gm = r.gm;
    EXPECT_EQ(p.km, kb + bm);
    EXPECT_EQ(p.kml, kb + B * L * L * L / 12.0 / v);
    EXPECT_EQ(p.gml, *p.kml - 3.0);
    EXPECT_EQ(p.mct_1cm, 4100.0 * *p.gml / (100.0 * L));
    expect_near(p.righting_moment_1deg, 4100.0 * gm * std::sin(std::numbers::pi / 180.0), 1e-15,
                "righting moment");
}

TEST(Particulars, SinOfOneDegreeIsTheNearestDouble) {
    EXPECT_NEAR(hydro::SIN_ONE_DEGREE, std::sin(std::numbers::pi / 180.0), 4e-18);
}

// A prism whose waterline is a triangle: full breadth B at one end, a point
// at the other. Its centre of flotation stands L/6 from midship on the wide
// end's side; about the centreline I = L B^3 / 48, about midship B L^3 / 24
// and about its centroid B L^3 / 36; floating at its own volume, Cw and Cb
// are 1/2 and Cvp 1. Every set of multipliers gives these exactly.
TEST(Particulars, TriangleHasItsClosedFormsWithEveryMultiplierSet) {
    struct Case {
        const char* name;
        std::array<float, 23> multipliers;
        bool wide_at_station_1;
    };
    const Case cases[] = {
        {"half stations, wide at 1", hydro::SIMPSON_MULTIPLIERS, true},
        {"half stations, wide at 21", hydro::SIMPSON_MULTIPLIERS, false},
        {"half stations' multipliers 0", hydro::SIMPSON_MULTIPLIERS_WHOLE_STATIONS, true},
        {"half stations' multipliers 0, wide at 21", hydro::SIMPSON_MULTIPLIERS_WHOLE_STATIONS,
         false},
        {"plan stations only", hydro::SIMPSON_MULTIPLIERS_PLAN_STATIONS, false},
    };
    constexpr double L = 100.0;
    constexpr double B = 10.0;
    constexpr float T = 4.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<float, 23> y{};
        for (std::size_t k = 0; k < 23; ++k) {
            const double from_wide = c.wide_at_station_1 ? hydro::STATION_POSITIONS[k]
                                                         : 20.0 - hydro::STATION_POSITIONS[k];
            y[k] = static_cast<float>(B / 2.0 * (1.0 - from_wide / 20.0)); // exact
        }
        const hydro::ShipParticulars ship{T, static_cast<float>(RHO * (L * B / 2.0) * T), 1.0f,
                                          5.0f};
        const WaterlineFigures f = figures_of(ship, stations_in_order(y, c.multipliers), B);
        const WaterlineParticulars& p = f.particulars;
        const double side = c.wide_at_station_1 ? -1.0 : 1.0;
        EXPECT_EQ(f.inputs.area, L * B / 2.0);
        EXPECT_EQ(p.lcf_from_midship, side * L / 6.0);
        expect_near(p.lcf_from_station_1, L / 2.0 + side * L / 6.0, 1e-15, "LCF from station 1");
        expect_near(p.i_t, L * B * B * B / 48.0, 1e-15, "I_T");
        expect_near(p.i_l_midship, B * L * L * L / 24.0, 1e-15, "I_L");
        expect_near(p.i_f, B * L * L * L / 36.0, 1e-15, "I_F");
        EXPECT_EQ(p.cw, 0.5);
        expect_near(p.cb, 0.5, 1e-7, "Cb");
        expect_near(p.cvp, 1.0, 1e-7, "Cvp");
        // Each station's line holds its own half-breadth, multiplier and lever.
        for (std::size_t k = 0; k < 23; ++k) {
            const hydro::WorkingRow& row = f.working.rows[k];
            EXPECT_EQ(row.station, hydro::STATION_LABELS[k]);
            EXPECT_EQ(row.half_breadth, y[k]) << k;
            EXPECT_EQ(row.multiplier, c.multipliers[k]) << k;
            EXPECT_EQ(row.lever, hydro::STATION_POSITIONS[k] - 10.0) << k;
            EXPECT_EQ(row.m_y_lever2, row.m_y * row.lever * row.lever) << k;
            EXPECT_EQ(row.m_y3, row.multiplier * row.y3) << k;
        }
    }
    EXPECT_EQ(hydro::STATION_LEVERS[1], -9.5);
    EXPECT_EQ(hydro::STATION_LEVERS[21], 9.5);
}

std::string read_example(const std::string& name) {
    std::ifstream in(std::string(TERVOX_EXAMPLES) + "/" + name + "/tervox.dat", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

check::FileCheck check_of(const std::string& bytes) {
    return check::check_file(bytes,
                             check::writable_folder("/hull", '/', recio::StatusWidth::low_byte));
}

// y = B/2 (1 - (2x/L)^2): A = 2/3 L B, I_T = (2/3) (B/2)^3 (L/2) 32/35,
// I_L = 2 (B/2) (L/2)^3 4/15, LCF 0, V = 4/9 L B T. Simpson's rule is exact
// for the area and the first moment; for the second moments its error is
// at most L h^4 / 180 times the largest fourth derivative of what it sums.
TEST(Particulars, WigleyHullWithinSimpsonsError) {
    const check::FileCheck check = check_of(read_example("wigley"));
    ASSERT_TRUE(check.results && check.hull);
    const WaterlineFigures f = hydro::waterline_figures(check.data.particulars, check.data.stations,
                                                        *check.results, check.hull->beam);
    const WaterlineParticulars& p = f.particulars;
    constexpr double L = 100.0;
    constexpr double B = 10.0;
    constexpr double T = 4.0;
    constexpr double h = 5.0;
    constexpr double HALF_B = B / 2.0;
    constexpr double HALF_L = L / 2.0;
    const double simpson = L * h * h * h * h / 180.0;
    // Fourth derivatives: of (2/3) y^3, (2/3) (B/2)^3 (2/L)^4 (72 - 360 u^2);
    // of 2 y x^2, 2 (B/2) (-4/L^2) 24.
    const double transverse =
        simpson * (2.0 / 3.0) * std::pow(HALF_B, 3) * std::pow(2.0 / L, 4) * 288.0;
    const double longitudinal = simpson * 2.0 * HALF_B * 4.0 / (L * L) * 24.0;
    // The half-breadths are floats of the parabola.
    constexpr double ROUNDING = 1e-6;
    const double i_t = (2.0 / 3.0) * std::pow(HALF_B, 3) * HALF_L * 32.0 / 35.0;
    const double i_l = 2.0 * HALF_B * std::pow(HALF_L, 3) * 4.0 / 15.0;
    const double v = 4.0 / 9.0 * L * B * T;
    expect_the_calculations_sums(f, check.data.particulars, *check.results);
    EXPECT_EQ(check.hull->beam, B);
    expect_near(p.cw, 2.0 / 3.0, ROUNDING, "Cw");
    expect_near(p.cb, 4.0 / 9.0, ROUNDING, "Cb");
    expect_near(p.cvp, 2.0 / 3.0, ROUNDING, "Cvp");
    expect_near(p.lcf_from_midship, 0.0, 1e-9, "LCF");
    EXPECT_NEAR(*p.i_t, i_t, transverse + ROUNDING * i_t);
    EXPECT_NEAR(*p.i_l_midship, i_l, longitudinal + ROUNDING * i_l);
    EXPECT_NEAR(*p.i_f, i_l, longitudinal + ROUNDING * i_l);
    EXPECT_NEAR(*p.bml, i_l / v, (longitudinal + ROUNDING * i_l) / v);
    EXPECT_GT(longitudinal, 1.0); // the error is real at this spacing
    EXPECT_GT(std::fabs(*p.i_l_midship - i_l), 1e-3);
}

// The same waterline typed from station 21 to station 1: its centre of
// flotation mirrored about station 11, every other figure the same (to the
// rounding of sums added in another order).
TEST(Particulars, AHullTypedFromTheOtherEndMirrorsOnlyItsCentreOfFlotation) {
    const check::FileCheck check = check_of(read_example("naval-architect"));
    ASSERT_TRUE(check.results && check.hull);
    std::array<float, 23> y{};
    std::array<float, 23> m{};
    for (std::size_t k = 0; k < 23; ++k) {
        y[k] = *check.values[4 + k].value;
        m[k] = *check.values[4 + 23 + k].value;
    }
    std::array<float, 23> y_reversed = y;
    std::array<float, 23> m_reversed = m;
    std::reverse(y_reversed.begin(), y_reversed.end());
    std::reverse(m_reversed.begin(), m_reversed.end());
    const hydro::ShipParticulars& ship = check.data.particulars;
    const WaterlineFigures forward = figures_of(ship, stations_in_order(y, m), check.hull->beam);
    const WaterlineFigures reversed =
        figures_of(ship, stations_in_order(y_reversed, m_reversed), check.hull->beam);
    const WaterlineParticulars& a = forward.particulars;
    const WaterlineParticulars& b = reversed.particulars;
    ASSERT_TRUE(a.lcf_from_midship && b.lcf_from_midship);
    EXPECT_GT(std::fabs(*a.lcf_from_midship), 0.1); // a hull with an LCF off midship
    EXPECT_NEAR(*b.lcf_from_midship, -*a.lcf_from_midship, 1e-9);
    EXPECT_NEAR(*b.lcf_from_station_1, forward.inputs.length - *a.lcf_from_station_1, 1e-9);
    for (const hydro::ParticularsMember& member : hydro::PARTICULARS_MEMBERS) {
        if (member.name.starts_with("lcf")) {
            continue;
        }
        SCOPED_TRACE(member.name);
        ASSERT_TRUE(a.*member.figure && b.*member.figure);
        EXPECT_NEAR(*(b.*member.figure), *(a.*member.figure),
                    1e-6 * std::max(1.0, std::fabs(*(a.*member.figure))));
    }
}

// Each figure that needs what a hull lacks is none, and only those.
TEST(Particulars, FiguresThatCannotBeFormedAreNone) {
    struct Case {
        const char* name;
        hydro::ShipParticulars ship;
        float half_breadth;
        std::optional<double> beam;
        std::set<std::string_view> none;
    };
    const hydro::ShipParticulars box = BOX_PARTICULARS;
    const Case cases[] = {
        {"a box", box, 5.0f, 10.0, {}},
        {"no beam known", box, 5.0f, std::nullopt, {"cw", "cb"}},
        // KB, and so GM, are NaN.
        {"a zero draught",
         {0.0f, 4100.0f, 3.0f, 5.0f},
         5.0f,
         10.0,
         {"cb", "cvp", "km", "kml", "gml", "mct_1cm", "righting_moment_1deg"}},
        // No volume: BM and GM infinite.
        {"a zero displacement",
         {4.0f, 0.0f, 3.0f, 5.0f},
         5.0f,
         10.0,
         {"km", "bml", "kml", "gml", "mct_1cm", "righting_moment_1deg"}},
        {"no waterplane",
         box,
         0.0f,
         0.0,
         {"fwa_mm", "cw", "cb", "cvp", "lcf_from_midship", "lcf_from_station_1", "i_f", "km", "bml",
          "kml", "gml", "mct_1cm", "righting_moment_1deg"}},
        // No length: the area and every moment 0, KB minus infinity.
        {"a zero spacing",
         {4.0f, 4100.0f, 3.0f, 0.0f},
         5.0f,
         10.0,
         {"fwa_mm", "cw", "cb", "cvp", "km", "kml", "gml", "mct_1cm", "righting_moment_1deg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WaterlineFigures f = figures_of(
            c.ship, stations_in_order(all(c.half_breadth), STANDARD_MULTIPLIERS), c.beam);
        for (const hydro::ParticularsMember& member : hydro::PARTICULARS_MEMBERS) {
            const std::optional<double>& value = f.particulars.*member.figure;
            EXPECT_EQ(value.has_value(), !c.none.contains(member.name)) << member.name;
            if (value) {
                EXPECT_TRUE(std::isfinite(*value)) << member.name;
            }
        }
    }
}

} // namespace
