// SPDX-License-Identifier: MIT
#include "recio/record_input.hpp"
#include "recio/units.hpp"
#include "recio/walk.hpp"
#include "support/memory_limit.hpp"
#include "support/temp_dir.hpp"
#include "support/unit_files.hpp"

#include <array>
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace recio;
using testing_support::exits_with_error;
using testing_support::TempDir;
using testing_support::write_file;

constexpr std::array VALUE{NextRecordItem, RealField(12, 6)};

class RecordInput : public ::testing::Test {
protected:
    TempDir dir;
    std::string path = dir.file("tervox.dat");

    void TearDown() override { close_all_units(); }

    // Opens a data file holding `bytes` and reads one value through the
    // program's value layout.
    float first_value(std::string_view bytes) {
        write_file(path, bytes);
        open_old(DATA_UNIT, path);
        float value = -1.0f;
        read_layout(DATA_UNIT, VALUE, {&value});
        return value;
    }

    std::string end_of_file_line() const {
        return "^tervox: severe \\(24\\): end-of-file during read, unit 5, file " + path + "\n$";
    }
};

// The line rules alone, on bytes: what a record is, and what ends the file.
TEST(CutLine, TakesOneLineLessOneCarriageReturn) {
    struct Case {
        std::string_view bytes;
        bool complete;
        bool end_mark;
        std::size_t length;
        std::size_t consumed;
    };
    for (const Case& c : {Case{"A\n1.5\n", true, false, 1, 2}, Case{"A\r\n", true, false, 1, 3},
                          Case{"1.5\r\r\n", true, false, 4, 6}, // one CR stays
                          Case{"\n", true, false, 0, 1}, Case{"\r\n", true, false, 0, 2},
                          Case{"\x1A\n", true, true, 1, 2}, Case{"\x1A\r\n", true, true, 1, 3},
                          Case{"\x1AX\n", true, false, 2, 3}, // an ordinary record
                          Case{"A\r1.5\r", false, false, 0, 0},
                          Case{"last line", false, false, 0, 0}, Case{"", false, false, 0, 0}}) {
        const LineCut line = cut_line(c.bytes);
        EXPECT_EQ(line.complete, c.complete) << c.bytes;
        EXPECT_EQ(line.end_mark, c.end_mark) << c.bytes;
        EXPECT_EQ(line.length, c.length) << c.bytes;
        EXPECT_EQ(line.consumed, c.consumed) << c.bytes;
    }
}

// LF and CR LF both end a record; the first record of a value is never looked at.
TEST_F(RecordInput, LineEndsWithOrWithoutCarriageReturn) {
    EXPECT_EQ(first_value("A\n1.5\n"), 1.5f);
    close_all_units();
    EXPECT_EQ(first_value("A\r\n1.5\r\n"), 1.5f);
}

TEST_F(RecordInput, AnEmptyRecordReadsAsZero) {
    EXPECT_EQ(first_value("A\n\n"), 0.0f);
}

TEST_F(RecordInput, OnlyOneCarriageReturnIsDropped) {
    EXPECT_EXIT(first_value("A\r\n1.5\r\r\n"), exits_with_error(64),
                "^tervox: severe \\(64\\): input conversion error, unit 5, file .*tervox.dat\n$");
}

TEST_F(RecordInput, ALastLineWithoutLineFeedIsNeverDelivered) {
    EXPECT_EXIT(first_value("A\n1.5"), exits_with_error(24), end_of_file_line());
}

TEST_F(RecordInput, CarriageReturnsAloneEndNoRecord) {
    EXPECT_EXIT(first_value("A\r1.5\r"), exits_with_error(24), end_of_file_line());
}

TEST_F(RecordInput, ACtrlZLineIsTheEndOfTheFile) {
    EXPECT_EXIT(first_value("\x1A\n1.5\n"), exits_with_error(24), end_of_file_line());
    EXPECT_EXIT(first_value("A\n\x1A\r\n"), exits_with_error(24), end_of_file_line());
    EXPECT_EQ(first_value("\x1AX\n1.5\n"), 1.5f); // longer lines are ordinary records
}

TEST_F(RecordInput, SkipRecordIsTheEndOfTheFileOnACtrlZLineToo) {
    write_file(path, "\x1A\n");
    open_old(DATA_UNIT, path);
    EXPECT_EXIT(skip_record(DATA_UNIT), exits_with_error(24), end_of_file_line());
}

// Lines longer than the buffer double it; lines that cross the end of a
// chunk are moved to the front and completed by the next read.
TEST_F(RecordInput, LongLinesAndLinesAcrossChunksAreWhole) {
    std::string bytes = std::string(20000, 'x') + "\n";   // skipped
    bytes += "caption\n" + std::string(8180, ' ') + "\n"; // an empty-valued, long record
    bytes += "caption\n"
             "         2.5" +
             std::string(3000, '#') + "\n"; // and a comment
    for (int k = 0; k < 2000; ++k) {
        bytes += "caption " + std::to_string(k) + "\n" + std::to_string(k) + ".\n";
    }
    write_file(path, bytes);
    open_old(DATA_UNIT, path);
    skip_record(DATA_UNIT);
    float value = -1.0f;
    read_layout(DATA_UNIT, VALUE, {&value});
    EXPECT_EQ(value, 0.0f);
    read_layout(DATA_UNIT, VALUE, {&value});
    EXPECT_EQ(value, 2.5f);
    for (int k = 0; k < 2000; ++k) {
        read_layout(DATA_UNIT, VALUE, {&value});
        ASSERT_EQ(value, static_cast<float>(k));
    }
    EXPECT_EXIT(skip_record(DATA_UNIT), exits_with_error(24), end_of_file_line());
}

// An endless line doubles the buffer until memory runs out.
TEST_F(RecordInput, ALineTooLongForMemoryEndsTheRun) {
    if (testing_support::ADDRESS_SANITIZER) {
        GTEST_SKIP() << testing_support::NO_LIMIT_UNDER_ASAN;
    }
    EXPECT_EXIT(
        {
            testing_support::limit_address_space();
            open_old(DATA_UNIT, "/dev/zero");
            skip_record(DATA_UNIT);
        },
        exits_with_error(22),
        "^tervox: severe \\(22\\): input record too long, unit 5, file /dev/zero\n$");
}

// A pipe delivers a line in pieces. The writer sends each piece only once
// the pipe is empty again, that is once a read has taken everything before
// it, so the pieces arrive in separate reads: one short read within a refill
// is waited out, a second one is an over-long record.
class PipedInput : public RecordInput {
protected:
    std::string fifo = dir.file("fifo");

    void SetUp() override { ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0); }

    // Bytes written to the pipe that no read has taken yet.
    static int unread_bytes(int fd) {
        int count = 0;
        return ::ioctl(fd, FIONREAD, &count) == 0 ? count : -1;
    }

    // Forks a writer that feeds `pieces` to the fifo one at a time, each
    // when the reader has taken the one before, then closes the fifo.
    void feed(std::vector<std::string> pieces) {
        if (::fork() == 0) {
            const int fd = ::open(fifo.c_str(), O_WRONLY); // waits for the reader
            for (const std::string& piece : pieces) {
                while (unread_bytes(fd) > 0) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                if (::write(fd, piece.data(), piece.size()) < 0) {
                    ::_exit(1);
                }
            }
            ::_exit(0);
        }
    }

    float read_fed_value(std::vector<std::string> pieces) {
        feed(std::move(pieces));
        open_old(DATA_UNIT, fifo);
        float value = -1.0f;
        read_layout(DATA_UNIT, VALUE, {&value});
        return value;
    }
};

TEST_F(PipedInput, OneShortReadWithinARefillIsWaitedOut) {
    EXPECT_EXIT(
        {
            const float value = read_fed_value({"A\n", "12", "34\n"});
            ::_exit(value == 1234e-6f ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(PipedInput, ASecondShortReadWithinARefillIsAnOverlongRecord) {
    EXPECT_EXIT(read_fed_value({"A\n", "12", "34", "\n"}), exits_with_error(22),
                "^tervox: severe \\(22\\): input record too long, unit 5, file .*/fifo\n$");
}

} // namespace
