// SPDX-License-Identifier: MIT
// Console events: a signal while the program waits for its data.
#include "support/program.hpp"
#include "support/temp_dir.hpp"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace testing_support;

struct EventCase {
    int signal;
    const char* name;
    int exit_status;
};

std::ostream& operator<<(std::ostream& out, const EventCase& c) {
    return out << c.name;
}

class ConsoleEvent : public ::testing::TestWithParam<EventCase> {};

// True once the program holds the report open (its event handling is in
// place by then) and sleeps, which it does only in the read of the data.
bool waiting_for_data(pid_t pid, const std::string& report) {
    const std::string proc = "/proc/" + std::to_string(pid);
    std::error_code error;
    bool report_open = false;
    for (const auto& fd : std::filesystem::directory_iterator(proc + "/fd", error)) {
        report_open = report_open || std::filesystem::read_symlink(fd.path(), error) == report;
    }
    std::ifstream stat(proc + "/stat");
    std::string pid_field, command, state;
    stat >> pid_field >> command >> state;
    return report_open && state == "S";
}

TEST_P(ConsoleEvent, EndsTheRunWithItsLineAndStatus) {
    const EventCase& c = GetParam();
    TempDir dir;
    const std::string report = dir.file("tervox.out");
    ASSERT_EQ(::mkfifo(dir.file("tervox.dat").c_str(), 0644), 0); // never written: reads block
    write_file(report, "older report\r\n");

    RunningProgram program = start_program(dir.path());
    for (int i = 0; i < 10000 && !waiting_for_data(program.pid, report); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(waiting_for_data(program.pid, report));
    ::kill(program.pid, c.signal);
    const ProgramResult result = wait_for_program(program);

    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exit_status, c.exit_status);
    EXPECT_EQ(result.standard_error,
              std::string("tervox: error (200): program aborting due to ") + c.name + " event\n");
    EXPECT_EQ(result.standard_output, "");
    EXPECT_EQ(read_file(report), "older report\r\n");
}

// An interrupted run never reports success: control-C ends with 128 + SIGINT.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Signals, ConsoleEvent, ::testing::Values(
    EventCase{SIGINT, "control-C", 130},
    EventCase{SIGQUIT, "control-BREAK", 1},
    EventCase{SIGHUP, "menu-CLOSE", 2},
    EventCase{SIGTERM, "unknown", 15}));
// clang-format on

} // namespace
