// SPDX-License-Identifier: MIT
// Whole runs under the instrumented platform: the system calls a run makes,
// and what every one of them does to the run when it fails.
#include "support/box_report.hpp"
#include "support/instrumented_platform.hpp"
#include "support/temp_dir.hpp"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace testing_support;
using instrumented_platform::Call;
using instrumented_platform::CallRecord;
using instrumented_platform::ChildRun;
using instrumented_platform::Plan;
using instrumented_platform::run_program_in_child;

const std::string OLD_REPORT = "an older report, longer than the new one's first line\r\n";

class PlatformCalls : public ::testing::Test {
protected:
    TempDir dir;

    void prepare() {
        write_file(dir.file("tervox.dat"),
                   read_file(std::string(TERVOX_EXAMPLES) + "/box-hull/tervox.dat"));
        write_file(dir.file("tervox.out"), OLD_REPORT);
    }

    std::string report() const { return read_file(dir.file("tervox.out")); }
};

std::size_t count(const ChildRun& run, Call call, std::int64_t file) {
    std::size_t n = 0;
    for (const CallRecord& record : run.calls) {
        n += record.call == call && (file < 0 || record.file == file) ? 1 : 0;
    }
    return n;
}

// Handles of the data file and the report: the results of the two opens.
std::pair<std::int64_t, std::int64_t> unit_files(const ChildRun& run) {
    std::vector<std::int64_t> opened;
    for (const CallRecord& record : run.calls) {
        if (record.call == Call::open) {
            opened.push_back(record.file);
        }
    }
    return {opened.at(0), opened.at(1)};
}

// One read of the data file, one write per report line, one cut, and
// nothing on standard error.
TEST_F(PlatformCalls, ARunReadsOnceAndWritesEachLineOnce) {
    prepare();
    const ChildRun run = run_program_in_child(dir.path(), {});
    ASSERT_EQ(run.exit_status, 0) << run.standard_error;
    const auto [data, report_file] = unit_files(run);
    EXPECT_EQ(count(run, Call::read, data), 1u);
    EXPECT_EQ(count(run, Call::read, -1), 1u);
    EXPECT_EQ(count(run, Call::write, report_file), 34u);
    EXPECT_EQ(count(run, Call::write, -1), 34u);
    EXPECT_EQ(count(run, Call::truncate, -1), 1u);
    EXPECT_EQ(count(run, Call::standard_error, -1), 0u);
    EXPECT_EQ(report(), box_report());
}

// The system calls of a complete run beyond the C library's start: each one
// is part of the work, so a change that adds one fails here.
TEST_F(PlatformCalls, ACompleteRunMakesOnlyTheSystemCallsItNeeds) {
    prepare();
    const ChildRun run = run_program_in_child(dir.path(), {});
    ASSERT_EQ(run.exit_status, 0) << run.standard_error;
    using instrumented_platform::SystemCall;
    struct Budget {
        SystemCall call;
        const char* name;
        int count;
    };
    for (const Budget& budget : {
             Budget{SystemCall::sigaction, "sigaction", 6}, // 4 console events, SIGPIPE, SIGXFSZ
             Budget{SystemCall::getcwd, "getcwd", 1},       // one directory for both names
             Budget{SystemCall::open, "open", 2},
             Budget{SystemCall::flock, "flock", 2},         // the share rule
             Budget{SystemCall::read, "read", 1},           // the whole data file
             Budget{SystemCall::write, "write", 34},        // one per report line
             Budget{SystemCall::fstat, "fstat", 1},         // the report's kind, at its cut
             Budget{SystemCall::ftruncate, "ftruncate", 1}, // behind the first line
             Budget{SystemCall::close, "close", 2},
             Budget{SystemCall::lseek, "lseek", 0}, // the cut's position is known
             Budget{SystemCall::fcntl, "fcntl", 0}, // no closed standard stream here
             Budget{SystemCall::dup3, "dup3", 0},   // no pipe
         }) {
        EXPECT_EQ(run.system_call_count(budget.call), budget.count) << budget.name;
    }
}

TEST_F(PlatformCalls, InterruptedSystemCallsAreRetried) {
    prepare();
    Plan plan;
    plan.interrupt_system_calls = true;
    const ChildRun run = run_program_in_child(dir.path(), plan);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.standard_error, "");
    EXPECT_EQ(report(), box_report());
}

// The outcome the run must have when call k of an undisturbed run fails.
struct Expected {
    int exit_status;
    std::string standard_error;
    std::string report;
};

Expected expected_failure(const ChildRun& baseline, std::size_t failing, const std::string& dir,
                          int error) {
    const std::string system_line = "tervox: " + std::string(std::strerror(error)) + "\n";
    const auto diagnostic = [&](int number, const std::string& text, int unit) {
        const std::string file = dir + (unit == 5 ? "/tervox.dat" : "/tervox.out");
        return "tervox: severe (" + std::to_string(number) + "): " + text + ", unit " +
               std::to_string(unit) + ", file " + file + "\n";
    };
    // What happened before the failing call decides which unit it is on and
    // what the report holds.
    std::size_t opens = 0;
    std::size_t closes = 0;
    std::size_t lines = 0;
    for (std::size_t i = 0; i < failing; ++i) {
        const Call call = baseline.calls[i].call;
        opens += call == Call::open ? 1 : 0;
        closes += call == Call::close ? 1 : 0;
        lines += call == Call::write ? 1 : 0;
    }
    const std::string written = lines == 0 ? OLD_REPORT : box_report_lines(lines);
    switch (baseline.calls[failing].call) {
    case Call::absolute_name: // the bare name is used; the run goes on
        return {0, "", box_report()};
    case Call::open:
        return {30, system_line + diagnostic(30, "open failure", opens == 0 ? 5 : 9), OLD_REPORT};
    case Call::read:
        return {39, system_line + diagnostic(39, "error during read", 5), written};
    case Call::write:
        return {38, system_line + diagnostic(38, "error during write", 9), written};
    case Call::truncate: // the first line stands over the old content, which stays
        return {38, system_line + diagnostic(38, "error during write", 9),
                written + OLD_REPORT.substr(written.size())};
    case Call::close:
        return {28,
                "tervox: severe (28): CLOSE error, unit " + std::to_string(closes == 0 ? 5 : 9) +
                    ", file \"Unknown\"\n",
                box_report()};
    case Call::stop_writing_pipe: // not made on regular files
    case Call::file_kind:
    case Call::standard_error:
        break;
    }
    return {};
}

TEST_F(PlatformCalls, EveryFallibleCallFailsWithItsDiagnostic) {
    prepare();
    const ChildRun baseline = run_program_in_child(dir.path(), {});
    ASSERT_EQ(baseline.exit_status, 0);

    int k = 0;
    for (std::size_t i = 0; i < baseline.calls.size(); ++i) {
        if (baseline.calls[i].call == Call::standard_error ||
            baseline.calls[i].call == Call::file_kind) {
            continue; // not fallible
        }
        ++k;
        TempDir run_dir;
        write_file(run_dir.file("tervox.dat"), read_file(dir.file("tervox.dat")));
        write_file(run_dir.file("tervox.out"), OLD_REPORT);
        const ChildRun run = run_program_in_child(run_dir.path(), {k, EIO, false});
        const Expected expected = expected_failure(baseline, i, run_dir.path(), EIO);
        EXPECT_EQ(run.exit_status, expected.exit_status) << "call " << k;
        EXPECT_EQ(run.standard_error, expected.standard_error) << "call " << k;
        EXPECT_EQ(read_file(run_dir.file("tervox.out")), expected.report) << "call " << k;
    }
    EXPECT_GT(k, 40); // 2 names, 2 opens, 1 read, 34 writes, 1 cut, 2 closes
}

// A console event from another thread, as Windows delivers control-C, at
// every point of a run: first with the event taking the run's end before
// the run goes on, then racing it. Exactly one end wins: the event's (its
// line, status 130) or the run's own; the run never touches a file the
// event closed, nor ends the process a second time; the report holds whole
// lines of the box hull's report. When the event goes first, it wins at
// every call before the run's closes (the run has taken its own end by
// then); racing, either end may win, by the threads' timing.
TEST_F(PlatformCalls, AConsoleEventFromAnotherThreadEndsTheRunOnce) {
    prepare();
    const ChildRun baseline = run_program_in_child(dir.path(), {});
    ASSERT_EQ(baseline.exit_status, 0);
    std::size_t first_close = 0;
    while (first_close < baseline.calls.size() && baseline.calls[first_close].call != Call::close) {
        ++first_close;
    }
    ASSERT_EQ(first_close + 2, baseline.calls.size()); // the two closes end the run
    const std::string event_line = "tervox: error (200): program aborting due to control-C event\n";
    for (const bool event_first : {true, false}) {
        for (std::size_t k = 1; k <= baseline.calls.size(); ++k) {
            SCOPED_TRACE((event_first ? "event first, call " : "racing, call ") +
                         std::to_string(k));
            TempDir run_dir;
            write_file(run_dir.file("tervox.dat"), read_file(dir.file("tervox.dat")));
            write_file(run_dir.file("tervox.out"), OLD_REPORT);
            Plan plan;
            plan.event_at_call = static_cast<int>(k);
            plan.event_first = event_first;
            const ChildRun run = run_program_in_child(run_dir.path(), plan);
            const std::string report = read_file(run_dir.file("tervox.out"));
            if (event_first) {
                EXPECT_EQ(run.exit_status, k <= first_close ? 130 : 0);
            }
            if (run.exit_status == 130) {
                EXPECT_EQ(run.standard_error, event_line);
                const bool whole_lines =
                    report == OLD_REPORT || (report.size() <= box_report().size() &&
                                             box_report().compare(0, report.size(), report) == 0 &&
                                             report.size() % 31 != 1); // ends with a line's CR LF
                EXPECT_TRUE(whole_lines) << report;
            } else {
                EXPECT_EQ(run.exit_status, 0);
                EXPECT_EQ(run.standard_error, "");
                EXPECT_EQ(report, box_report());
            }
            EXPECT_EQ(run.violation_count(instrumented_platform::Violation::use_after_close), 0);
            EXPECT_EQ(run.violation_count(instrumented_platform::Violation::second_ending), 0);
        }
    }
}

} // namespace
