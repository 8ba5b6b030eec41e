// SPDX-License-Identifier: MIT
#include "hydro/hydrostatics.hpp"
#include "support/field_text.hpp"
#include "support/hulls.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>

namespace {

using hydro::compute_hydrostatics;
using hydro::HydrostaticResults;
using hydro::ShipParticulars;
using hydro::StationTable;
using namespace testing_support;

std::uint32_t bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

// Results are compared as bit patterns: every last bit is part of the contract.
#define EXPECT_SAME_FLOAT(actual, expected) EXPECT_EQ(bits(actual), bits(expected))

TEST(Hydrostatics, BoxHullGivesTheExactResults) {
    const HydrostaticResults r = compute_hydrostatics(BOX_PARTICULARS, box_stations());
    EXPECT_SAME_FLOAT(r.waterplane_area, 1000.0f);
    EXPECT_SAME_FLOAT(r.kb, 2.0f);
    EXPECT_SAME_FLOAT(r.bm, 2.0833332538604736f); // the float nearest to 25/12
    EXPECT_SAME_FLOAT(r.gm, 1.0833332538604736f);
}

TEST(Hydrostatics, AllOnesHullShowsItsReportDigits) {
    const HydrostaticResults r =
        compute_hydrostatics({1.0f, 1.0f, 1.0f, 1.0f}, stations_in_order(all(1.0f), all(1.0f)));
    EXPECT_EQ(format_real_field_text(r.waterplane_area, 9, 3), "   15.333");
    EXPECT_EQ(format_real_field_text(r.kb, 9, 3), "    0.812");
    EXPECT_EQ(format_real_field_text(r.bm, 9, 3), "    5.239");
    EXPECT_EQ(format_real_field_text(r.gm, 9, 3), "    5.051");
}

// Station 1 and station 1 1/2 cancel, and station 2 adds 1. Summed in the
// order 1, 2 ... 21, 1 1/2, 20 1/2 the 1 is lost against 2^60 before the
// cancellation, so both sums are exactly 0; any other order keeps it.
TEST(Hydrostatics, HalfStationsAreSummedAfterTheWholeStations) {
    StationTable stations;
    stations.whole[0] = {0x1p30f, 0x1p30f}; // m y = 2^60, m y^3 = 2^120
    stations.half_1 = {0x1p30f, -0x1p30f};  // the negative of station 1
    stations.whole[1] = {1.0f, 1.0f};
    const HydrostaticResults r = compute_hydrostatics({1.0f, 1.0f, 0.0f, 1.5f}, stations);
    EXPECT_SAME_FLOAT(r.waterplane_area, 0.0f);
    EXPECT_SAME_FLOAT(r.bm, 0.0f);
}

// A hull whose KB differs in its last bit when the rounded area is used, and
// whose GM differs when formed from the unrounded KB and BM.
TEST(Hydrostatics, KbUsesTheUnroundedAreaAndGmTheStoredKbAndBm) {
    const ShipParticulars particulars{0x1.7eb852p+2f, 0x1.b60266p+14f, 0x1.2a3d70p+3f,
                                      0x1.4c28f6p+2f};
    const HydrostaticResults r =
        compute_hydrostatics(particulars, stations_in_order(all(0x1.f70a3ep+2f), all(1.0f)));
    EXPECT_SAME_FLOAT(r.waterplane_area, 0x1.38bfdap+9f);
    EXPECT_SAME_FLOAT(r.kb, -0x1.32ea52p+3f); // -0x1.32ea50p+3 from the rounded area
    EXPECT_SAME_FLOAT(r.bm, 0x1.e24af6p-2f);
    EXPECT_SAME_FLOAT(r.gm, -0x1.270ab6p+4f); // -0x1.270ab4p+4 from the unrounded values
}

TEST(Hydrostatics, OnlyWholeStationMultipliersLeaveTheHalfStationsOut) {
    std::array<float, 23> multipliers = STANDARD_MULTIPLIERS;
    multipliers[1] = 0.0f;
    multipliers[21] = 0.0f;
    std::array<float, 23> half_breadths = all(5.0f);
    half_breadths[1] = 1000.0f; // would show if the half stations counted
    half_breadths[21] = 1000.0f;
    const HydrostaticResults r =
        compute_hydrostatics(BOX_PARTICULARS, stations_in_order(half_breadths, multipliers));
    EXPECT_SAME_FLOAT(r.waterplane_area, static_cast<float>(5.0 * 56.0 * 10.0 / 3.0));
}

// Degenerate hulls give infinities and NaNs, never an error.
TEST(Hydrostatics, ZeroDraughtGivesNanKbAndGm) {
    ShipParticulars particulars = BOX_PARTICULARS;
    particulars.mean_draught = 0.0f;
    const HydrostaticResults r = compute_hydrostatics(particulars, box_stations());
    EXPECT_TRUE(std::isnan(r.kb));
    EXPECT_TRUE(std::isnan(r.gm));
    EXPECT_SAME_FLOAT(r.waterplane_area, 1000.0f);
}

TEST(Hydrostatics, ZeroDisplacementGivesInfiniteBmAndGm) {
    ShipParticulars particulars = BOX_PARTICULARS;
    particulars.displacement = 0.0f;
    const HydrostaticResults r = compute_hydrostatics(particulars, box_stations());
    EXPECT_SAME_FLOAT(r.bm, std::numeric_limits<float>::infinity());
    EXPECT_SAME_FLOAT(r.gm, std::numeric_limits<float>::infinity());
    EXPECT_SAME_FLOAT(r.kb, static_cast<float>(2.5 * (4.0 / 3.0))); // 5/6 T
}

TEST(Hydrostatics, ZeroDisplacementAndZeroTableGiveNanBm) {
    const HydrostaticResults r = compute_hydrostatics(
        {4.0f, 0.0f, 3.0f, 5.0f}, stations_in_order(all(0.0f), STANDARD_MULTIPLIERS));
    EXPECT_TRUE(std::isnan(r.bm));
    EXPECT_TRUE(std::isnan(r.gm));
}

TEST(Hydrostatics, AllZeroHalfBreadthsGiveNegativeInfiniteKbAndGm) {
    const StationTable zero = stations_in_order(all(0.0f), STANDARD_MULTIPLIERS);
    const HydrostaticResults r = compute_hydrostatics(BOX_PARTICULARS, zero);
    EXPECT_SAME_FLOAT(r.waterplane_area, 0.0f);
    EXPECT_SAME_FLOAT(r.bm, 0.0f);
    EXPECT_SAME_FLOAT(r.kb, -std::numeric_limits<float>::infinity());
    EXPECT_SAME_FLOAT(r.gm, -std::numeric_limits<float>::infinity());

    ShipParticulars negative = BOX_PARTICULARS;
    negative.displacement = -4100.0f;
    const HydrostaticResults n = compute_hydrostatics(negative, zero);
    EXPECT_SAME_FLOAT(n.kb, std::numeric_limits<float>::infinity());
    EXPECT_SAME_FLOAT(n.gm, std::numeric_limits<float>::infinity());
}

} // namespace
