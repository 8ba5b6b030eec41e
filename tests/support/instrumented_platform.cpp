// SPDX-License-Identifier: MIT
#include "support/instrumented_platform.hpp"

#include "hydro/run.hpp"
#include "recio/diagnostics.hpp"
#include "recio/platform.hpp"

// The headers the POSIX platform includes, before the renames below.
#include <array>
#include <atomic>
#include <cerrno>
#include <cfenv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using instrumented_platform::SystemCall;
using instrumented_platform::Violation;

instrumented_platform::Plan plan;
int fallible_calls = 0;
int log_fd = -1;
// The run's thread and an event's may log at once.
std::array<instrumented_platform::CallRecord, 4096> call_log;
std::atomic<std::size_t> logged{0};
std::array<std::atomic<int>, static_cast<std::size_t>(SystemCall::count_of_kinds)> system_calls{};
std::array<std::atomic<int>, static_cast<std::size_t>(Violation::count_of_kinds)> violations{};

void record(Violation violation) {
    ++violations[static_cast<std::size_t>(violation)];
}

// --- A console event from a second thread -------------------------------------------

std::thread::id run_thread;
std::atomic<bool> event_settled{false}; // the event took the end, or found it taken
std::atomic<bool> event_ending{false};  // the event ends the process
std::atomic<bool> run_waits{false};     // the run waits for that end
std::atomic<std::int64_t> closed_by_event[4] = {-1, -1, -1, -1};

bool on_event_thread() {
    return std::this_thread::get_id() != run_thread;
}

void deliver_event();

// Waits, a bounded time, for a flag that another thread sets.
void await(const std::atomic<bool>& flag) {
    for (int i = 0; i < 5000 && !flag.load(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

int platform_calls = 0;

void log_call(instrumented_platform::Call call, std::int64_t file) {
    const std::size_t at = logged.fetch_add(1);
    if (at < call_log.size()) {
        call_log[at] = {call, file};
    }
    if (!on_event_thread() && ++platform_calls == plan.event_at_call) {
        std::thread(deliver_event).detach();
        if (plan.event_first) {
            await(event_settled);
        }
    }
}

// A call of the run on a file: never one the event has closed.
void check_file_use(std::int64_t file) {
    if (on_event_thread()) {
        return;
    }
    for (const std::atomic<std::int64_t>& closed : closed_by_event) {
        if (closed.load() == file) {
            record(Violation::use_after_close);
        }
    }
}

// True when this fallible call is the one the plan makes fail.
bool fails_now() {
    return ++fallible_calls == plan.fail_call;
}

// With the plan's interruptions, every other system call reports EINTR, so
// that each call is interrupted once before it goes through.
bool interrupt_now() {
    static bool interrupted_last = false;
    if (plan.interrupt_system_calls && !interrupted_last) {
        interrupted_last = true;
        errno = EINTR;
        return true;
    }
    interrupted_last = false;
    return false;
}

} // namespace

// Counts a system call the platform made; returns its result unchanged.
template <typename Result>
Result counted(SystemCall call, Result result) {
    ++system_calls[static_cast<std::size_t>(call)];
    return result;
}

namespace {
void note_event_close(std::int64_t file) {
    for (std::atomic<std::int64_t>& closed : closed_by_event) {
        std::int64_t none = -1;
        if (closed.compare_exchange_strong(none, file)) {
            return;
        }
    }
}
} // namespace

ssize_t interruptible_read(int fd, void* destination, std::size_t count) {
    return interrupt_now() ? -1 : counted(SystemCall::read, ::read(fd, destination, count));
}

ssize_t interruptible_write(int fd, const void* bytes, std::size_t count) {
    return interrupt_now() ? -1 : counted(SystemCall::write, ::write(fd, bytes, count));
}

// The real platform, with the wrapped functions renamed out of the way and
// its system calls counted.
#define absolute_name posix_absolute_name
#define open_existing posix_open_existing
#define file_kind posix_file_kind
#define stop_writing_pipe posix_stop_writing_pipe
#define read_file posix_read_file
#define write_file posix_write_file
#define truncate_file posix_truncate_file
#define close_file posix_close_file
#define write_standard_error posix_write_standard_error
#define exit_process posix_exit_process
#define wait_for_end posix_wait_for_end
#define read interruptible_read
#define write interruptible_write
#define getcwd(...) counted(SystemCall::getcwd, ::getcwd(__VA_ARGS__))
#define open(...) counted(SystemCall::open, ::open(__VA_ARGS__))
#define flock(...) counted(SystemCall::flock, ::flock(__VA_ARGS__))
#define fstat(...) counted(SystemCall::fstat, ::fstat(__VA_ARGS__))
#define ftruncate(...) counted(SystemCall::ftruncate, ::ftruncate(__VA_ARGS__))
#define lseek(...) counted(SystemCall::lseek, ::lseek(__VA_ARGS__))
#define fcntl(...) counted(SystemCall::fcntl, ::fcntl(__VA_ARGS__))
#define dup3(...) counted(SystemCall::dup3, ::dup3(__VA_ARGS__))
#define close(...) counted(SystemCall::close, ::close(__VA_ARGS__))
#define sigaction(...) counted(SystemCall::sigaction, ::sigaction(__VA_ARGS__))
#include "recio/platform_posix.cpp"
#undef absolute_name
#undef open_existing
#undef file_kind
#undef stop_writing_pipe
#undef read_file
#undef write_file
#undef truncate_file
#undef close_file
#undef write_standard_error
#undef exit_process
#undef wait_for_end
#undef read
#undef write
#undef getcwd
#undef open
#undef flock
#undef fstat
#undef ftruncate
#undef lseek
#undef fcntl
#undef dup3
#undef close
#undef sigaction

namespace recio::platform {

using instrumented_platform::Call;

std::size_t absolute_name(std::string_view name, char* out, std::size_t capacity) {
    log_call(Call::absolute_name, -1);
    return fails_now() ? 0 : posix_absolute_name(name, out, capacity);
}

OpenResult open_existing(const char* name, Access access) {
    const OpenResult result =
        fails_now() ? OpenResult{-1, plan.error} : posix_open_existing(name, access);
    log_call(Call::open, result.file);
    return result;
}

FileKind file_kind(FileHandle file) {
    log_call(Call::file_kind, file);
    return posix_file_kind(file);
}

std::int32_t stop_writing_pipe(FileHandle file) {
    log_call(Call::stop_writing_pipe, file);
    return fails_now() ? plan.error : posix_stop_writing_pipe(file);
}

ReadResult read_file(FileHandle file, char* destination, std::size_t count) {
    log_call(Call::read, file);
    check_file_use(file);
    return fails_now() ? ReadResult{0, plan.error} : posix_read_file(file, destination, count);
}

std::int32_t write_file(FileHandle file, const char* bytes, std::size_t count) {
    log_call(Call::write, file);
    check_file_use(file);
    return fails_now() ? plan.error : posix_write_file(file, bytes, count);
}

std::int32_t truncate_file(FileHandle file, std::uint64_t size) {
    log_call(Call::truncate, file);
    check_file_use(file);
    return fails_now() ? plan.error : posix_truncate_file(file, size);
}

std::int32_t close_file(FileHandle file) {
    log_call(Call::close, file);
    check_file_use(file);
    if (on_event_thread()) {
        note_event_close(file);
    }
    const std::int32_t error = posix_close_file(file);
    return fails_now() ? plan.error : error;
}

void write_standard_error(const char* bytes, std::size_t count) {
    log_call(Call::standard_error, -1);
    posix_write_standard_error(bytes, count);
}

// The run waits for the event's end: noted, so that the event may end now.
void wait_for_end() {
    run_waits = true;
    posix_wait_for_end();
    std::abort(); // the renamed definition does not carry [[noreturn]]
}

// Writes the counts and the call log to the test, then ends the process. An
// event's end first lets the run go on until it waits (or, wrongly, ends
// the process itself), so that what the run does after the event shows.
void exit_process(std::uint32_t status) {
    if (on_event_thread()) {
        event_ending = true;
        event_settled = true;
        await(run_waits);
    } else if (event_ending.load()) {
        record(Violation::second_ending);
    }
    if (log_fd >= 0) {
        using Counts = std::array<int, static_cast<std::size_t>(SystemCall::count_of_kinds)>;
        using Violations = std::array<int, static_cast<std::size_t>(Violation::count_of_kinds)>;
        Counts counts{};
        for (std::size_t k = 0; k < counts.size(); ++k) {
            counts[k] = system_calls[k].load();
        }
        Violations seen{};
        for (std::size_t k = 0; k < seen.size(); ++k) {
            seen[k] = violations[k].load();
        }
        const std::size_t entries = std::min(logged.load(), call_log.size());
        std::string message(reinterpret_cast<const char*>(counts.data()), sizeof counts);
        message.append(reinterpret_cast<const char*>(seen.data()), sizeof seen);
        message.append(reinterpret_cast<const char*>(call_log.data()),
                       entries * sizeof call_log[0]);
        const ssize_t ignored = ::write(log_fd, message.data(), message.size());
        (void)ignored;
    }
    posix_exit_process(status);
    std::abort(); // the renamed definition does not carry [[noreturn]]
}

} // namespace recio::platform

namespace {

// The console's thread: the platform's handler, as for a control-C.
void deliver_event() {
    recio::platform::console_event_handler(
        {recio::platform::ConsoleEventKind::interrupt, static_cast<std::uint32_t>(SIGINT)});
    event_settled = true; // returned: the run had taken its end already
}

} // namespace

namespace instrumented_platform {

ChildRun run_program_in_child(const std::string& directory, const Plan& child_plan) {
    std::FILE* error_file = std::tmpfile();
    int log_pipe[2];
    if (error_file == nullptr || ::pipe(log_pipe) != 0) {
        throw std::runtime_error("cannot capture the child's output");
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(log_pipe[0]);
        if (::chdir(directory.c_str()) != 0) {
            ::_exit(127);
        }
        ::dup2(::fileno(error_file), STDERR_FILENO);
        plan = child_plan;
        log_fd = log_pipe[1];
        run_thread = std::this_thread::get_id();
        recio::start_run();
        hydro::run();
    }
    ::close(log_pipe[1]);

    ChildRun result;
    std::string message;
    std::array<char, 4096> chunk;
    for (;;) {
        const ssize_t n = ::read(log_pipe[0], chunk.data(), chunk.size());
        if (n <= 0) {
            break;
        }
        message.append(chunk.data(), static_cast<std::size_t>(n));
    }
    ::close(log_pipe[0]);
    const std::size_t counts = sizeof result.system_calls + sizeof result.violations;
    if (message.size() >= counts) {
        std::memcpy(result.system_calls.data(), message.data(), sizeof result.system_calls);
        std::memcpy(result.violations.data(), message.data() + sizeof result.system_calls,
                    sizeof result.violations);
        result.calls.resize((message.size() - counts) / sizeof(CallRecord));
        std::memcpy(result.calls.data(), message.data() + counts,
                    result.calls.size() * sizeof(CallRecord));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;

    std::rewind(error_file);
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, error_file)) > 0) {
        result.standard_error.append(buffer, n);
    }
    std::fclose(error_file);
    return result;
}

} // namespace instrumented_platform
