// SPDX-License-Identifier: MIT
// Running the built tervox in a scratch directory, as a user would.
#pragma once

#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace testing_support {

struct RunOptions {
    std::string program = TERVOX_PROGRAM; // the built program to run
    std::vector<std::string> arguments;   // after the program's name
    std::string standard_output_path;     // a file for standard output; empty: captured
    std::string standard_input_path;      // a file for standard input; empty: inherited
    long long file_size_limit = -1;       // bytes a file may grow to (RLIMIT_FSIZE); -1: none
    // A run that may hang if the program is wrong is killed by SIGALRM after
    // this many seconds (0: never), so that the test fails instead.
    unsigned watchdog_seconds = 0;
    // Run as an unprivileged user: through setpriv as "nobody" when the
    // tests run as root, directly otherwise (the tests then are unprivileged).
    bool unprivileged = false;
    std::vector<std::pair<std::string, std::string>> environment; // added variables
    // Standard error as a caller may leave it: captured, closed, or a pipe
    // whose reader is gone.
    enum class StandardError {
        captured,
        closed,
        broken_pipe
    } standard_error = StandardError::captured;
};

inline const RunOptions UNPRIVILEGED = [] {
    RunOptions options;
    options.unprivileged = true;
    return options;
}();

struct ProgramResult {
    int exit_status = -1; // the process's exit status, or -1 if a signal killed it
    int signal = 0;       // the signal that killed it, if one did
    std::string standard_output;
    std::string standard_error;
};

// A started run that has not been waited for.
struct RunningProgram {
    pid_t pid = -1;
    int output_fd = -1;
    int error_fd = -1;
};

RunningProgram start_program(const std::string& directory, const RunOptions& options = {});
ProgramResult wait_for_program(RunningProgram& program);

inline ProgramResult run_program(const std::string& directory, const RunOptions& options = {}) {
    RunningProgram program = start_program(directory, options);
    return wait_for_program(program);
}

} // namespace testing_support
