// SPDX-License-Identifier: MIT
// The POSIX platform with a recorder and a fault injector around it, for
// whole runs in a forked child: it logs every call that touches a file,
// can make the k-th fallible call fail with a chosen error, and can make
// read and write system calls report an interruption (EINTR) first.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace instrumented_platform {

enum class Call : std::uint8_t {
    absolute_name, // fails by giving no absolute name
    open,
    read,
    write,
    truncate,
    close,
    stop_writing_pipe,
    standard_error, // not fallible
    file_kind,      // not fallible
};

// The system calls the platform makes, counted where it makes them.
enum class SystemCall : std::uint8_t {
    getcwd,
    open,
    flock,
    fstat,
    ftruncate,
    lseek,
    fcntl,
    dup3,
    read,
    write,
    close,
    sigaction,
    count_of_kinds,
};

struct CallRecord {
    Call call;
    std::int64_t file; // the handle used or returned, -1 when none
};

struct Plan {
    int fail_call = 0;                   // 1-based number of the fallible call that fails; 0: none
    int error = 0;                       // the error code it fails with
    bool interrupt_system_calls = false; // every read and write first reports EINTR
    // A control-C event from a second thread, as a console's thread delivers
    // it, when the run makes its k-th platform call (1-based; 0: none). With
    // `event_first`, the run waits until the event has taken the run's end
    // (or found it taken) before it makes that call; without, they race.
    int event_at_call = 0;
    bool event_first = false;
};

// What a run must never do when an event ends it on another thread.
enum class Violation : std::uint8_t {
    use_after_close, // a read, write, cut or close of a file the event closed
    second_ending,   // the run ended the process too, after the event took the end
    count_of_kinds,
};

struct ChildRun {
    int exit_status = -1;
    std::string standard_error;
    std::vector<CallRecord> calls;
    std::array<int, static_cast<std::size_t>(SystemCall::count_of_kinds)> system_calls{};
    std::array<int, static_cast<std::size_t>(Violation::count_of_kinds)> violations{};

    int system_call_count(SystemCall call) const {
        return system_calls[static_cast<std::size_t>(call)];
    }
    int violation_count(Violation violation) const {
        return violations[static_cast<std::size_t>(violation)];
    }
};

// Runs start_run and the program's run in a forked child, in `directory`,
// under `plan`, and collects what it did.
ChildRun run_program_in_child(const std::string& directory, const Plan& plan);

} // namespace instrumented_platform
