// SPDX-License-Identifier: MIT
#include "recio/units.hpp"
#include "recio/walk.hpp"
#include "support/temp_dir.hpp"
#include "support/unit_files.hpp"

#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

using namespace recio;
using testing_support::TempDir;

std::string resolved(std::string_view given) {
    char out[MAX_NAME_BYTES + 1];
    const std::size_t size = resolve_file_name(given, out);
    return {out, size};
}

// Runs the test body in a directory, restoring the old one afterwards.
class InDirectory : public ::testing::Test {
protected:
    std::string previous = std::filesystem::current_path().string();
    void enter(const std::string& directory) {
        ASSERT_EQ(platform::change_directory(directory.c_str()), 0);
    }
    void TearDown() override { platform::change_directory(previous.c_str()); }
};

TEST_F(InDirectory, NamesAreTrimmedAndMadeAbsolute) {
    TempDir dir;
    enter(dir.path());
    EXPECT_EQ(resolved("tervox.dat"), dir.path() + "/tervox.dat");
    EXPECT_EQ(resolved("   tervox.dat  "), dir.path() + "/tervox.dat");
    EXPECT_EQ(resolved(std::string_view("tervox.dat \0 \0", 14)), dir.path() + "/tervox.dat");
    EXPECT_EQ(resolved("TerVox.Dat"), dir.path() + "/TerVox.Dat");   // case is kept
    EXPECT_EQ(resolved("/etc/../tervox.dat"), "/etc/../tervox.dat"); // nothing is interpreted
}

TEST(GivenNames, CountOnlyTheirFirst256Bytes) {
    const std::string long_name = "/" + std::string(300, 'n');
    EXPECT_EQ(resolved(long_name), long_name.substr(0, 256));
}

// Only a regular file is cut behind the first record; a character device
// is written as it is (a cut of /dev/null would fail, with error 38).
TEST(WriteRecord, CutsARegularFileOnceBehindTheFirstRecord) {
    TempDir dir;
    const std::string path = dir.file("report");
    testing_support::write_file(path, std::string(100, 'o') + "\r\n" + "old tail\r\n");
    open_old(REPORT_UNIT, path);
    constexpr std::array layout{TextItem("new")};
    write_layout(REPORT_UNIT, layout, {});
    EXPECT_EQ(testing_support::read_file(path), "new\r\n");
    write_layout(REPORT_UNIT, layout, {});
    close_all_units();
    EXPECT_EQ(testing_support::read_file(path), "new\r\nnew\r\n");
}

TEST(WriteRecord, LeavesACharacterDeviceUncut) {
    EXPECT_EXIT(
        {
            open_old(REPORT_UNIT, "/dev/null");
            constexpr std::array layout{TextItem("new")};
            write_layout(REPORT_UNIT, layout, {});
            close_all_units();
            std::exit(0); // reached only when no failure ended the run
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(Units, CloseAllUnitsDoesNothingWhenNoneIsConnected) {
    close_all_units();
    close_all_units();
    SUCCEED();
}

} // namespace
