// SPDX-License-Identifier: MIT
#include "recio/diagnostics.hpp"
#include "recio/units.hpp"
#include "recio/walk.hpp"
#include "support/memory_limit.hpp"
#include "support/temp_dir.hpp"
#include "support/unit_files.hpp"

#include <array>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace recio;
using testing_support::exits_with_error;
using testing_support::written_by;

// Records end in CR LF; an empty record is CR LF alone.
TEST(WriteWalk, LeadingNextRecordWritesAnEmptyLineFirst) {
    // The two texts join without a separator, so "-2" follows "heading" directly.
    constexpr std::array layout{NextRecordItem, TextItem("heading"), TextItem("-2")};
    EXPECT_EQ(written_by(layout, {}), "\r\nheading-2\r\n");
}

// A skip only moves the column, and blanks appear once a later item writes behind it. Skips of 3
// and 2 therefore show, while the 5 before the record end and the final 4 leave no trace.
TEST(WriteWalk, SkippedColumnsAreBlankAndTrailingSkipsWriteNothing) {
    constexpr std::array layout{SkipItem(3), TextItem("a"),  SkipItem(2),   TextItem("b"),
                                SkipItem(5), NextRecordItem, TextItem("c"), SkipItem(4)};
    EXPECT_EQ(written_by(layout, {}), "   a  b\r\nc\r\n");
}

TEST(WriteWalk, AdjacentFieldsShareNoColumn) {
    // The 7 stands in column 15 behind 14 blanks, and 5.000 takes the last 5 of the next 14
    // columns behind 9 blanks.
    constexpr std::array layout{IntegerField(15), RealField(14, 3)};
    EXPECT_EQ(written_by(layout, {std::int32_t{7}, 5.0f}), "              7         5.000\r\n");
}

// The walk stops at the first field item that has no value left, after
// acting on the items in front of it.
TEST(WriteWalk, StopsAtTheFirstFieldWithoutAValue) {
    // The value 1.5 goes to the first field. The second record is still begun and gets its "B:"
    // before the walk meets the field that has nothing to write.
    constexpr std::array layout{NextRecordItem, TextItem("A:"), RealField(5, 1),
                                NextRecordItem, TextItem("B:"), RealField(5, 1)};
    EXPECT_EQ(written_by(layout, {1.5f}), "\r\nA:  1.5\r\nB:\r\n");
}

TEST(WriteWalk, FieldOnlyLayoutWithoutValuesWritesOneEmptyLine) {
    constexpr std::array layout{RealField(5, 1)};
    EXPECT_EQ(written_by(layout, {}), "\r\n");
}

TEST(WriteWalk, RestartsOnANewRecordWhileValuesRemain) {
    // Three values and one field make three passes over the layout, and each pass writes the ">"
    // again.
    constexpr std::array layout{TextItem(">"), RealField(4, 1)};
    EXPECT_EQ(written_by(layout, {1.0f, 2.0f, 3.0f}), "> 1.0\r\n> 2.0\r\n> 3.0\r\n");
}

TEST(WriteWalk, AsterisksLeaveTheNeighbouringFieldsAlone) {
    // 1000.0 needs six characters and the field has three, so it is filled with asterisks and the
    // "|" stays in column 4.
    constexpr std::array layout{RealField(3, 1), TextItem("|"), RealField(5, 1)};
    EXPECT_EQ(written_by(layout, {1000.0f, 1.5f}), "***|  1.5\r\n");
}

// The room of a record grows without limit, blank-filled.
TEST(WriteWalk, RecordsGrowBeyondTheInitialRoom) {
    const std::string long_text(10000, 'x');
    // The y lands in column 30001, behind 10000 letters and 20000 skipped columns.
    const std::array layout{TextItem(long_text), SkipItem(20000), TextItem("y")};
    const std::string expected = long_text + std::string(20000, ' ') + "y\r\n";
    EXPECT_EQ(written_by(layout, {}), expected);
}

// Restarting the layout could never use up the value, because no item takes one. The pattern
// leaves the directory open, as written_by creates its own inside the child process.
TEST(WriteWalk, LayoutWithoutFieldsAndValuesLeftEndsTheRun) {
    EXPECT_EXIT(
        {
            constexpr std::array layout{TextItem("x")};
            written_by(layout, {1.0f});
        },
        exits_with_error(60),
        "^tervox: severe \\(60\\): infinite format loop, unit 9, file /.*/report\n$");
}

TEST(WriteWalk, ARecordThatCannotGetMemoryEndsTheRun) {
    if (testing_support::ADDRESS_SANITIZER) {
        GTEST_SKIP() << testing_support::NO_LIMIT_UNDER_ASAN;
    }
    testing_support::TempDir dir;
    const std::string path = dir.file("report");
    testing_support::write_file(path, "old");
    // The x would stand behind 2^30 columns, so the record needs more than 1 GiB of room.
    constexpr std::array far_column{SkipItem(1 << 30), TextItem("x")};
    // The limit is set within the death test's child process, so the test process keeps its own
    // address space.
    EXPECT_EXIT(
        {
            testing_support::limit_address_space();
            open_old(REPORT_UNIT, path);
            write_layout(REPORT_UNIT, far_column, {});
        },
        exits_with_error(66),
        "^tervox: severe \\(66\\): output statement overflows record, unit 9, file " + path +
            "\n$");
    // The failed statement must leave the file alone, neither cut nor partly written.
    EXPECT_EQ(testing_support::read_file(path), "old");
}

class ReadWalk : public ::testing::Test {
protected:
    // The fixture's members outlive TearDown, so the units are closed before the directory is
    // removed.
    testing_support::TempDir dir;

    // Leaves DATA_UNIT connected at the first record, and successive read_layout calls in a test
    // carry on from there.
    void open_data(std::string_view bytes) {
        const std::string path = dir.file("data");
        testing_support::write_file(path, bytes);
        open_old(DATA_UNIT, path);
    }

    void TearDown() override { close_all_units(); }
};

// Moves past the record a pass starts on, then reads one field from the first 12 columns of the
// next.
constexpr std::array VALUE{NextRecordItem, RealField(12, 6)};

// Each call uses up two lines: the first passes over "1.0 ignored" and reads 2.0, the second
// passes over "3.0 ignored" and reads 4.0.
TEST_F(ReadWalk, EachCallStartsWithANewRecordAndIgnoresIt) {
    open_data("1.0 ignored\n2.0\n3.0 ignored\n4.0\n");
    float first = 0.0f;
    float second = 0.0f;
    read_layout(DATA_UNIT, VALUE, {&first});
    read_layout(DATA_UNIT, VALUE, {&second});
    EXPECT_EQ(first, 2.0f);
    EXPECT_EQ(second, 4.0f);
}

// The field is the 12 characters "12.345678901", so the following 2 and the letters stay outside
// it.
TEST_F(ReadWalk, ColumnsFromThirteenOnAreNotRead) {
    open_data("\n12.3456789012xyz\n");
    float value = 0.0f;
    read_layout(DATA_UNIT, VALUE, {&value});
    EXPECT_EQ(value, 12.345678901f);
}

// The first field ends after three characters instead of 12, and the second starts right behind
// the comma. This layout has no NextRecordItem, so the second call reads the second line.
TEST_F(ReadWalk, ACommaEndsAFieldAndIsConsumed) {
    open_data("1.5,2.5\n,7.\n");
    constexpr std::array two_fields{RealField(12, 6), RealField(12, 6)};
    float a = 0.0f;
    float b = 0.0f;
    read_layout(DATA_UNIT, two_fields, {&a, &b});
    EXPECT_EQ(a, 1.5f);
    EXPECT_EQ(b, 2.5f);
    read_layout(DATA_UNIT, two_fields, {&a, &b});
    EXPECT_EQ(a, 0.0f); // the empty field before the comma
    EXPECT_EQ(b, 7.0f);
}

TEST_F(ReadWalk, ASkipPastTheRecordEndGivesAnEmptyField) {
    open_data("1.5\n");
    constexpr std::array skipped{SkipItem(10), RealField(12, 6)};
    // Starting from 99 shows that an empty field stores zero and does not leave the target as it
    // was.
    float value = 99.0f;
    read_layout(DATA_UNIT, skipped, {&value});
    EXPECT_EQ(value, 0.0f);
}

// A single call reads all four lines, because the restart begins record "b" and the leading
// NextRecordItem then moves on to "2.".
TEST_F(ReadWalk, RestartsOnTheNextRecordWhileTargetsRemain) {
    open_data("a\n1.\nb\n2.\n");
    float first = 0.0f;
    float second = 0.0f;
    read_layout(DATA_UNIT, VALUE, {&first, &second});
    EXPECT_EQ(first, 1.0f);
    EXPECT_EQ(second, 2.0f);
}

} // namespace
