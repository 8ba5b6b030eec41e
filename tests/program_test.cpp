// SPDX-License-Identifier: MIT
// The complete program, run in scratch directories: report bytes, standard
// error and exit status together.
#include "support/box_report.hpp"
#include "support/data_files.hpp"
#include "support/program.hpp"
#include "support/temp_dir.hpp"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace testing_support;

const std::string OLD_REPORT = "an older report\r\nwith two lines that are longer than the new\r\n";

class Program : public ::testing::Test {
protected:
    TempDir dir;
    std::string data_path = dir.file("tervox.dat");
    std::string report_path = dir.file("tervox.out");

    // A directory holding `data` as tervox.dat and an older report.
    void prepare(const std::string& data) {
        write_file(data_path, data);
        write_file(report_path, OLD_REPORT);
    }

    std::string report() const { return read_file(report_path); }

    std::string diagnostic(int number, const std::string& text, int unit,
                           const std::string& file) const {
        return "tervox: severe (" + std::to_string(number) + "): " + text + ", unit " +
               std::to_string(unit) + ", file " + file + "\n";
    }
    std::string end_of_data() const {
        return diagnostic(24, "end-of-file during read", 5, data_path);
    }
    std::string unreadable_data() const {
        return diagnostic(64, "input conversion error", 5, data_path);
    }
};

TEST_F(Program, BoxHullWritesTheWholeReportSilently) {
    prepare(data_file(box_hull_data()));
    const ProgramResult result = run_program(dir.path());
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.standard_error, "");
    EXPECT_EQ(result.standard_output, "");
    EXPECT_EQ(report(), box_report()); // nothing of the older, longer report is left
}

TEST_F(Program, BundledExampleGivesItsExpectedReport) {
    const std::string example = std::string(TERVOX_EXAMPLES) + "/box-hull/";
    EXPECT_EQ(read_file(example + "expected.out"), box_report());
    prepare(read_file(example + "tervox.dat"));
    const ProgramResult result = run_program(dir.path());
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(report(), box_report());
}

// The same report from CR LF line ends, from further records after record
// 102, and from values written with blanks, comments and exponents.
TEST_F(Program, EquivalentDataFilesGiveTheSameReport) {
    const std::vector<std::string> records = data_records(box_hull_data());
    std::vector<std::string> styled = records;
    styled[1] = "4000000     the draught, implied decimals"; // 4.0
    styled[3] = "  4 1 0 0 . ";
    styled[5] = "0.3E1,rest";
    styled[7] = "+5.";
    styled[0] = "\x95\xBD\x8B\xCF\x8B\x68\x90\x85"; // a Shift_JIS caption, never read
    styled[8] = std::string(10000, '~');            // a skipped record of any length
    for (const std::string& data : {data_file(records, 102, "\r\n"),
                                    data_file(records) + "more\nlines\n", data_file(styled)}) {
        prepare(data);
        const ProgramResult result = run_program(dir.path());
        EXPECT_EQ(result.exit_status, 0) << result.standard_error;
        EXPECT_EQ(report(), box_report());
    }
}

TEST_F(Program, DataEndingAfterTheHalfBreadthsLeavesTheEchoOnly) {
    prepare(data_file(data_records(box_hull_data()), 55));
    const ProgramResult result = run_program(dir.path());
    EXPECT_EQ(result.exit_status, 24);
    EXPECT_EQ(result.standard_error, end_of_data());
    EXPECT_EQ(report(), box_report_echo());
}

TEST_F(Program, ALastLineWithoutLineFeedIsNeverRead) {
    std::string data = data_file(box_hull_data());
    data.pop_back();
    prepare(data);
    const ProgramResult result = run_program(dir.path());
    EXPECT_EQ(result.exit_status, 24);
    EXPECT_EQ(result.standard_error, end_of_data());
    EXPECT_EQ(report(), box_report_lines(29));
}

TEST_F(Program, ACtrlZLineEndsTheData) {
    std::vector<std::string> records = data_records(box_hull_data());
    records[13] = "\x1A";
    prepare(data_file(records));
    const ProgramResult result = run_program(dir.path());
    EXPECT_EQ(result.exit_status, 24);
    EXPECT_EQ(result.standard_error, end_of_data());
    EXPECT_EQ(report(), box_report_lines(8)); // echo, heading, stations 1 and 1 1/2
}

// An unreadable value stops the run where it is read: before the first
// write the old report is untouched, later it holds what was written.
TEST_F(Program, AnUnreadableValueStopsTheRunWhereItIsRead) {
    struct Case {
        std::size_t record; // index of the value record
        std::string report;
    };
    for (const Case& c : {Case{7, OLD_REPORT},                // ordinate spacing
                          Case{16, box_report_lines(9)},      // station 3
                          Case{101, box_report_lines(29)}}) { // multiplier of station 21
        std::vector<std::string> records = data_records(box_hull_data());
        records[c.record] = "1.5\t";
        prepare(data_file(records));
        const ProgramResult result = run_program(dir.path());
        EXPECT_EQ(result.exit_status, 64) << "record " << c.record + 1;
        EXPECT_EQ(result.standard_error, unreadable_data());
        EXPECT_EQ(report(), c.report) << "record " << c.record + 1;
    }
}

TEST_F(Program, OversizedAndSpecialValuesShowInTheirFields) {
    HullData data = box_hull_data();
    data.half_breadths[3] = "1.0E10"; // station 3
    data.half_breadths[4] = "1234567890.";
    data.particulars[0] = "0."; // zero draught: KB and GM are NaN
    data.particulars[1] = "-1.0E9";
    prepare(data_file(data));
    const ProgramResult result = run_program(dir.path());
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.standard_error, "");
    const std::string text = report();
    EXPECT_NE(text.find("\r\n" + DISPLACEMENT + "*********\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n              3**************\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n              41234567936.000\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n" + KB + " NaN     \r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n" + GM + " NaN     \r\n"), std::string::npos);
}

TEST_F(Program, ZeroHalfBreadthsGiveInfiniteResults) {
    HullData data = box_hull_data();
    data.half_breadths.fill("");
    prepare(data_file(data));
    ASSERT_EQ(run_program(dir.path()).exit_status, 0);
    const std::string text = report();
    EXPECT_NE(text.find(AREA + "    0.000\r\n" + KB + "*********\r\n" + BM + "    0.000\r\n" + GM +
                        "*********\r\n"),
              std::string::npos);
}

// --- Arguments -------------------------------------------------------------------

// --help and --version alone are answered on standard output; no file is
// opened, so the report stays as it is and a folder without files is fine.
TEST_F(Program, HelpAndVersionAloneAnswerAndTouchNoFile) {
    prepare(data_file(box_hull_data()));
    const std::string version = std::string("tervox ") + TERVOX_VERSION + "\n";
    RunOptions options;
    options.arguments = {"--help"};
    const ProgramResult help = run_program(dir.path(), options);
    EXPECT_EQ(help.exit_status, 0);
    EXPECT_EQ(help.standard_error, "");
    EXPECT_EQ(help.standard_output.rfind("Usage: tervox\n", 0), 0u) << help.standard_output;
    EXPECT_NE(help.standard_output.find("man tervox"), std::string::npos);
    EXPECT_EQ(report(), OLD_REPORT);

    TempDir empty;
    options.arguments = {"--version"};
    const ProgramResult answer = run_program(empty.path(), options);
    EXPECT_EQ(answer.exit_status, 0);
    EXPECT_EQ(answer.standard_error, "");
    EXPECT_EQ(answer.standard_output, version);
}

// Any other argument, or more than one, is ignored: the run is the usual one.
TEST_F(Program, OtherArgumentsAreIgnored) {
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"-h"}, {"--HELP"}, {"--help", "--version"}, {"--version", "x"}, {"help"}, {""}}) {
        prepare(data_file(box_hull_data()));
        RunOptions options;
        options.arguments = arguments;
        const ProgramResult result = run_program(dir.path(), options);
        EXPECT_EQ(result.exit_status, 0) << arguments[0];
        EXPECT_EQ(result.standard_output, "") << arguments[0];
        EXPECT_EQ(report(), box_report()) << arguments[0];
    }
}

// An answer that cannot be written ends with status 1 and the system's text.
TEST_F(Program, AHelpThatCannotBeWrittenFails) {
    TempDir empty;
    RunOptions options;
    options.arguments = {"--help"};
    options.standard_output_path = "/dev/full";
    const ProgramResult result = run_program(empty.path(), options);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.standard_error, "tervox: No space left on device\n");
}

// --- Files ----------------------------------------------------------------------

TEST_F(Program, MissingDataFileIsNotFoundAndTheReportIsUntouched) {
    write_file(report_path, OLD_REPORT);
    const ProgramResult result = run_program(dir.path());
    EXPECT_EQ(result.exit_status, 29);
    EXPECT_EQ(result.standard_error, "tervox: No such file or directory\n" +
                                         diagnostic(29, "file not found", 5, data_path));
    EXPECT_EQ(report(), OLD_REPORT);
}

TEST_F(Program, MissingReportIsNotFoundAndNotCreated) {
    write_file(data_path, data_file(box_hull_data()));
    const ProgramResult result = run_program(dir.path());
    EXPECT_EQ(result.exit_status, 29);
    EXPECT_EQ(result.standard_error, "tervox: No such file or directory\n" +
                                         diagnostic(29, "file not found", 9, report_path));
    EXPECT_FALSE(file_exists(report_path));
}

TEST_F(Program, ADirectoryInPlaceOfTheDataFileIsRefused) {
    std::filesystem::create_directory(data_path);
    write_file(report_path, OLD_REPORT);
    const ProgramResult result = run_program(dir.path());
    EXPECT_EQ(result.exit_status, 9);
    EXPECT_EQ(result.standard_error,
              "tervox: Is a directory\n" +
                  diagnostic(9, "permission to access file denied", 5, data_path));
}

// Permissions are checked by an unprivileged user: root may write anything.
TEST_F(Program, AReadOnlyReportFailsAtTheFirstWriteAndStaysUnchanged) {
    prepare(data_file(box_hull_data()));
    ::chmod(report_path.c_str(), 0444);
    ::chmod(data_path.c_str(), 0444); // a read-only data file is fine
    const ProgramResult result = run_program(dir.path(), UNPRIVILEGED);
    EXPECT_EQ(result.exit_status, 47);
    EXPECT_EQ(result.standard_error, diagnostic(47, "write to READONLY file", 9, report_path));
    EXPECT_EQ(report(), OLD_REPORT);
}

TEST_F(Program, AReadOnlyDataFileIsReadNormally) {
    prepare(data_file(box_hull_data()));
    ::chmod(data_path.c_str(), 0444);
    ::chmod(report_path.c_str(), 0666);
    const ProgramResult result = run_program(dir.path(), UNPRIVILEGED);
    EXPECT_EQ(result.exit_status, 0) << result.standard_error;
    EXPECT_EQ(report(), box_report());
}

TEST_F(Program, AFileThatCannotBeReadAtAllIsPermissionDenied) {
    prepare(data_file(box_hull_data()));
    ::chmod(data_path.c_str(), 0000);
    const ProgramResult result = run_program(dir.path(), UNPRIVILEGED);
    EXPECT_EQ(result.exit_status, 9);
    EXPECT_EQ(result.standard_error,
              "tervox: Permission denied\n" +
                  diagnostic(9, "permission to access file denied", 5, data_path));
    EXPECT_EQ(report(), OLD_REPORT);
}

TEST_F(Program, AFullDeviceAsReportIsAWriteError) {
    write_file(data_path, data_file(box_hull_data()));
    std::filesystem::create_symlink("/dev/full", report_path);
    const ProgramResult result = run_program(dir.path());
    EXPECT_EQ(result.exit_status, 38);
    EXPECT_EQ(result.standard_error, "tervox: No space left on device\n" +
                                         diagnostic(38, "error during write", 9, report_path));
}

// A file-size limit refuses the write that would pass it: error 38 with the
// system's text, not an end by SIGXFSZ. The report keeps what was allowed.
TEST_F(Program, AFileSizeLimitIsAWriteError) {
    for (const long long limit : {0LL, 500LL}) {
        prepare(data_file(box_hull_data()));
        RunOptions options;
        options.file_size_limit = limit;
        const ProgramResult result = run_program(dir.path(), options);
        EXPECT_EQ(result.signal, 0) << limit;
        EXPECT_EQ(result.exit_status, 38) << limit;
        // With no byte allowed, the old report stays (and the file that
        // captures standard error can take nothing either); with 500, the
        // report holds its first 500 bytes, ending inside line 18.
        if (limit > 0) {
            EXPECT_EQ(result.standard_error,
                      "tervox: File too large\n" +
                          diagnostic(38, "error during write", 9, report_path));
        }
        EXPECT_EQ(report(), limit == 0 ? OLD_REPORT : box_report().substr(0, 500)) << limit;
    }
}

// Named pipes: a data pipe whose writer stops early ends the run as a short
// file does; a report pipe receives the report.
class NamedPipe : public Program {
protected:
    // Forks a process that writes `bytes` into the pipe `path` and closes it.
    static void write_into(const std::string& path, const std::string& bytes) {
        if (::fork() == 0) {
            const int fd = ::open(path.c_str(), O_WRONLY); // waits for the reader
            const bool written = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) ==
                                                static_cast<ssize_t>(bytes.size());
            ::_exit(written ? 0 : 1);
        }
    }
};

TEST_F(NamedPipe, ADataPipeThatEndsEarlyEndsTheRunWithEndOfFile) {
    ASSERT_EQ(::mkfifo(data_path.c_str(), 0600), 0);
    write_file(report_path, OLD_REPORT);
    write_into(data_path, data_file(data_records(box_hull_data()), 55));
    RunOptions options;
    options.watchdog_seconds = 60;
    const ProgramResult result = run_program(dir.path(), options);
    EXPECT_EQ(result.signal, 0); // SIGALRM: the run waited for data that never came
    EXPECT_EQ(result.exit_status, 24);
    EXPECT_EQ(result.standard_error, end_of_data());
    EXPECT_EQ(report(), box_report_echo());
}

// The test holds the pipe's read end through the run, so that the report
// waits in the pipe (it is far smaller than the pipe's buffer) until read.
TEST_F(NamedPipe, AReportPipeReceivesTheReport) {
    write_file(data_path, data_file(box_hull_data()));
    ASSERT_EQ(::mkfifo(report_path.c_str(), 0600), 0);
    const int reader = ::open(report_path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    RunOptions options;
    options.watchdog_seconds = 60;
    const ProgramResult result = run_program(dir.path(), options);
    std::string received;
    char chunk[4096];
    ssize_t n = 0;
    while ((n = ::read(reader, chunk, sizeof chunk)) > 0) {
        received.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(reader);
    EXPECT_EQ(result.exit_status, 0) << result.standard_error;
    EXPECT_EQ(received, box_report());
}

// Another run (or program) holding the data file: the second run stops.
TEST_F(Program, AFileLockedByAnotherProcessIsAnOpenFailure) {
    prepare(data_file(box_hull_data()));
    const int holder = ::open(data_path.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    const ProgramResult result = run_program(dir.path());
    ::close(holder);
    EXPECT_EQ(result.exit_status, 30);
    EXPECT_EQ(result.standard_error, "tervox: Resource temporarily unavailable\n" +
                                         diagnostic(30, "open failure", 5, data_path));
    EXPECT_EQ(report(), OLD_REPORT);
}

// With standard error closed, the data file would be opened as descriptor 2
// and receive the diagnostic; it must stay untouched, and the status right.
TEST_F(Program, AClosedStandardErrorNeverTakesADiagnosticIntoAFile) {
    const std::string data = data_file(box_hull_data());
    write_file(data_path, data); // no report: error 29 for unit 9
    RunOptions options;
    options.standard_error = RunOptions::StandardError::closed;
    const ProgramResult result = run_program(dir.path(), options);
    EXPECT_EQ(result.exit_status, 29);
    EXPECT_EQ(read_file(data_path), data);
    EXPECT_FALSE(file_exists(report_path));
}

// A caller that stopped reading standard error still gets the error number,
// not the end by SIGPIPE.
TEST_F(Program, ABrokenPipeOnStandardErrorKeepsTheExitStatus) {
    write_file(report_path, OLD_REPORT); // no data file: error 29 for unit 5
    RunOptions options;
    options.standard_error = RunOptions::StandardError::broken_pipe;
    const ProgramResult result = run_program(dir.path(), options);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exit_status, 29);
}

// The absolute name is shown while it has at most 255 bytes.
TEST_F(Program, DiagnosticsShowTheAbsoluteNameUpTo255Bytes) {
    const std::size_t fixed = std::string_view("/tervox.dat").size();
    for (const std::size_t total : {std::size_t{255}, std::size_t{256}}) {
        const std::string deep =
            dir.path() + "/" + std::string(total - fixed - dir.path().size() - 1, 'd');
        std::filesystem::create_directories(deep);
        const ProgramResult result = run_program(deep);
        const std::string shown = total == 255 ? deep + "/tervox.dat" : "tervox.dat";
        EXPECT_EQ(result.standard_error, "tervox: No such file or directory\n" +
                                             diagnostic(29, "file not found", 5, shown));
        std::filesystem::remove_all(deep);
    }
}

} // namespace

namespace {

using namespace testing_support;

// Every bundled example reproduces its expected report byte for byte.
class Example : public ::testing::TestWithParam<const char*> {};

TEST_P(Example, GivesItsExpectedReport) {
    const std::string example = std::string(TERVOX_EXAMPLES) + "/" + GetParam() + "/";
    TempDir dir;
    write_file(dir.file("tervox.dat"), read_file(example + "tervox.dat"));
    write_file(dir.file("tervox.out"), "");
    const ProgramResult result = run_program(dir.path());
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.standard_error, "");
    EXPECT_EQ(read_file(dir.file("tervox.out")), read_file(example + "expected.out"));
}

INSTANTIATE_TEST_SUITE_P(Bundled, Example,
                         ::testing::Values("box-hull", "all-ones", "wigley", "naval-architect",
                                           "lines-plan", "template"));

// Simpson's rule is exact for the Wigley hull's parabolic waterline: the
// area is 2/3 L B = 666.667 to the printed digits.
TEST(WigleyExample, AreaIsTwoThirdsOfLengthTimesBeam) {
    const std::string report = read_file(std::string(TERVOX_EXAMPLES) + "/wigley/expected.out");
    EXPECT_NE(report.find(AREA + "  666.667\r\n"), std::string::npos);
}

// The lines-plan hull gives only its 11 plan stations, each counted by the
// plan's Simpson multipliers doubled: the area is that of its parabolic
// waterline, 2/3 L B = 2/3 x 40 x 8 = 213.333, as with all 23 stations.
TEST(LinesPlanExample, ElevenStationsGiveTheExactArea) {
    const std::string report = read_file(std::string(TERVOX_EXAMPLES) + "/lines-plan/expected.out");
    EXPECT_NE(report.find(AREA + "  213.333\r\n"), std::string::npos);
}

TEST(AllOnesExample, ShowsTheResultsWorkedOutByHand) {
    const std::string report = read_file(std::string(TERVOX_EXAMPLES) + "/all-ones/expected.out");
    EXPECT_NE(report.find(AREA + "   15.333\r\n" + KB + "    0.812\r\n" + BM + "    5.239\r\n" +
                          GM + "    5.051\r\n"),
              std::string::npos);
}

} // namespace
