// SPDX-License-Identifier: MIT
#include "hydro/hydrostatics.hpp"
#include "hydro/report_layouts.hpp"
#include "recio/units.hpp"
#include "recio/walk.hpp"
#include "support/box_report.hpp"
#include "support/hulls.hpp"
#include "support/temp_dir.hpp"
#include "support/unit_files.hpp"

#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

using namespace hydro;
using namespace testing_support;
using recio::REPORT_UNIT;

// The eight layouts in the order of a run, with the box hull's values, give
// the 34-line report byte for byte.
TEST(ReportLayouts, WriteTheBoxHullReport) {
    TempDir dir;
    const std::string path = dir.file("tervox.out");
    // open_old is given a file that already exists, and an empty one, so the final comparison sees
    // only what the layouts wrote.
    write_file(path, "");
    recio::open_old(REPORT_UNIT, path);
    const float five = 5.0f;
    // These literals must describe the same hull as BOX_PARTICULARS, which feeds the computed
    // results below.
    recio::write_layout(REPORT_UNIT, PARTICULARS_ECHO, {4.0f, 4100.0f, 3.0f, 5.0f});
    recio::write_layout(REPORT_UNIT, STATION_HEADING, {});
    recio::write_layout(REPORT_UNIT, STATION_1_LINE, {five});
    recio::write_layout(REPORT_UNIT, STATION_1_HALF_LINE, {five});
    // Nineteen lines; with stations 1, 1 1/2, 20 1/2 and 21 that makes 23, between the 6 lines of
    // echo and heading and the 5 of the results.
    for (std::int32_t station = 2; station <= 20; ++station) {
        recio::write_layout(REPORT_UNIT, STATION_LINE, {station, five});
    }
    recio::write_layout(REPORT_UNIT, STATION_20_HALF_LINE, {five});
    recio::write_layout(REPORT_UNIT, STATION_21_LINE, {five});
    const HydrostaticResults r = compute_hydrostatics(BOX_PARTICULARS, box_stations());
    recio::write_layout(REPORT_UNIT, RESULTS_BLOCK, {r.waterplane_area, r.kb, r.bm, r.gm});
    // Closed before the file is read back, so the comparison sees the finished report.
    recio::close_all_units();

    EXPECT_EQ(read_file(path), box_report());
}

// The label ahead of a field is written before a value is needed, so the KB line ends after its
// label and BM and GM never appear.
TEST(ReportLayouts, ResultsBlockWithOneValueStopsAtTheSecondField) {
    EXPECT_EQ(written_by(RESULTS_BLOCK, {1000.0f}),
              report_line("") + report_line(AREA + " 1000.000") + report_line(KB));
}

// A field that shows a NaN keeps its trailing blanks: the line stays 29 bytes.
TEST(ReportLayouts, SpecialValuesKeepTheLineWidth) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(written_by(STATION_20_HALF_LINE, {nan}),
              report_line("         20 1/2 NaN          "));
    // 10000000000.000 needs 15 characters, one more than the field's 14, so asterisks fill it.
    EXPECT_EQ(written_by(STATION_21_LINE, {1.0e10f}), report_line("             21**************"));
    // In these 9-character fields negative infinity turns to asterisks, while -0.0004 rounds to
    // zero and loses its sign.
    EXPECT_EQ(written_by(RESULTS_BLOCK, {nan, -std::numeric_limits<float>::infinity(),
                                         std::numeric_limits<float>::infinity(), -0.0004f}),
              report_line("") + report_line(AREA + " NaN     ") + report_line(KB + "*********") +
                  report_line(BM + " Infinity") + report_line(GM + "    0.000"));
}

} // namespace
