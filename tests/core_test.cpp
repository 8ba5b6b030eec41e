// SPDX-License-Identifier: MIT
// The pure cores link alone: this test is linked with tervox_core and no
// platform file, and checks a data file and writes its report with them, as
// a build for another target (a browser) would.
#include "check/check.hpp"
#include "check/output.hpp"
#include "hydro/run_files.hpp"
#include "support/box_report.hpp"
#include "support/data_files.hpp"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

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

// How each open of a run ends, and what the run does: the data file is
// opened first and the report second, the first open that fails stops the
// run, and no file after it is opened.
struct OpenCase {
    std::optional<recio::Error> data;
    std::optional<recio::Error> report;
    std::vector<std::string> opened; // the files opened, in order
    std::int32_t stop_unit;          // 0: both open
};
const OpenCase OPEN_CASES[] = {
    {std::nullopt, std::nullopt, {"tervox.dat", "tervox.out"}, 0},
    {std::nullopt, recio::Error::file_not_found, {"tervox.dat", "tervox.out"}, 9},
    {recio::Error::permission_denied, std::nullopt, {"tervox.dat"}, 5},
    {recio::Error::file_not_found, recio::Error::open_failure, {"tervox.dat"}, 5},
};

TEST(OpenInRunOrder, StopsAtTheFirstOpenThatFails) {
    for (const OpenCase& c : OPEN_CASES) {
        std::vector<std::string> opened;
        const auto stop = hydro::open_in_run_order([&](const hydro::RunFile& file) {
            opened.emplace_back(file.name);
            return file.unit == recio::DATA_UNIT ? c.data : c.report;
        });
        EXPECT_EQ(opened, c.opened);
        ASSERT_EQ(stop.has_value(), c.stop_unit != 0);
        if (stop) {
            EXPECT_EQ(stop->file.unit, c.stop_unit);
            EXPECT_EQ(stop->failure, c.stop_unit == recio::DATA_UNIT ? *c.data : *c.report);
        }
    }
}

// The prediction and the folder's finding follow the same order: a folder
// whose two files both fail to open stops at the data file, and the report
// is not named.
TEST(OpenInRunOrder, PredictsTheRunAndNamesTheFileWhereItStops) {
    for (const OpenCase& c : OPEN_CASES) {
        check::Folder folder = check::writable_folder("C:\\hull", '\\', recio::StatusWidth::whole);
        folder.data_open_error = c.data;
        folder.report_open_error = c.report;
        const check::FileCheck checked =
            c.data ? check::check_unopened(folder)
                   : check::check_file(testing_support::data_file(testing_support::box_hull_data()),
                                       folder);
        const std::optional<check::RunStop>& stop = checked.prediction.stop;
        ASSERT_EQ(stop.has_value(), c.stop_unit != 0);
        const auto has = [&](check::FindingId id) {
            return std::any_of(checked.problems.begin(), checked.problems.end(),
                               [id](const check::Problem& p) { return p.id == id; });
        };
        EXPECT_EQ(has(check::FindingId::data_file_unopenable), c.stop_unit == recio::DATA_UNIT);
        EXPECT_EQ(has(check::FindingId::report_missing) || has(check::FindingId::report_unopenable),
                  c.stop_unit == recio::REPORT_UNIT);
        if (stop) {
            EXPECT_EQ(stop->unit, c.stop_unit);
            EXPECT_EQ(stop->error, c.stop_unit == recio::DATA_UNIT ? *c.data : *c.report);
            EXPECT_NE(checked.prediction.standard_error.find(
                          "unit " + std::to_string(c.stop_unit) + ", file C:\\hull\\" +
                          (c.stop_unit == recio::DATA_UNIT ? "tervox.dat" : "tervox.out")),
                      std::string::npos)
                << checked.prediction.standard_error;
        }
    }
}

} // namespace
