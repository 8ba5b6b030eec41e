// SPDX-License-Identifier: MIT
// The pure cores link alone: this test is linked with tervox_core and no
// platform file, and checks a data file and writes its report with them, as
// a build for another target (a browser) would.
#include "check/check.hpp"
#include "check/output.hpp"
#include "support/box_report.hpp"
#include "support/data_files.hpp"

#include <gtest/gtest.h>

namespace {

TEST(CoreLibrary, ChecksAndPredictsWithoutAPlatform) {
    const check::Folder folder =
        check::writable_folder("C:\\hull", '\\', recio::StatusWidth::whole);
    const check::FileCheck check =
        check::check_file(testing_support::data_file(testing_support::box_hull_data()), folder);
    EXPECT_FALSE(check.prediction.stop.has_value());
    std::string report;
    for (const std::string& line : check.prediction.report_lines) {
        report += line + "\r\n";
    }
    EXPECT_EQ(report, testing_support::box_report());

    // Where tervox stops, the platform's exit status as its shell shows it.
    const check::FileCheck short_file =
        check::check_file(testing_support::data_file(
                              testing_support::data_records(testing_support::box_hull_data()), 70),
                          folder);
    EXPECT_EQ(short_file.prediction.exit_status, 0xC0000018u);
    EXPECT_EQ(short_file.prediction.standard_error,
              "tervox: severe (24): end-of-file during read, unit 5, file C:\\hull\\tervox.dat\n");
    std::string text;
    check::append_text(text, {"tervox.dat", "", short_file, check::exit_status_of(short_file)},
                       true);
    EXPECT_NE(text.find("tervox.dat:70:1: error: "), std::string::npos) << text;
}

} // namespace
