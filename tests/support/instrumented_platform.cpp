// SPDX-License-Identifier: MIT
#include "support/instrumented_platform.hpp"

#include "hydro/run.hpp"
#include "recio/diagnostics.hpp"
#include "recio/platform.hpp"

// The headers the POSIX platform includes, before the renames below.
#include <array>
#include <cerrno>
#include <cfenv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using instrumented_platform::SystemCall;

instrumented_platform::Plan plan;
int fallible_calls = 0;
int log_fd = -1;
std::array<instrumented_platform::CallRecord, 4096> call_log;
std::size_t logged = 0;
std::array<int, static_cast<std::size_t>(SystemCall::count_of_kinds)> system_calls{};

void log_call(instrumented_platform::Call call, std::int64_t file) {
    if (logged < call_log.size()) {
        call_log[logged++] = {call, file};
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
    return fails_now() ? ReadResult{0, plan.error} : posix_read_file(file, destination, count);
}

std::int32_t write_file(FileHandle file, const char* bytes, std::size_t count) {
    log_call(Call::write, file);
    return fails_now() ? plan.error : posix_write_file(file, bytes, count);
}

std::int32_t truncate_file(FileHandle file, std::uint64_t size) {
    log_call(Call::truncate, file);
    return fails_now() ? plan.error : posix_truncate_file(file, size);
}

std::int32_t close_file(FileHandle file) {
    log_call(Call::close, file);
    const std::int32_t error = posix_close_file(file);
    return fails_now() ? plan.error : error;
}

void write_standard_error(const char* bytes, std::size_t count) {
    log_call(Call::standard_error, -1);
    posix_write_standard_error(bytes, count);
}

void exit_process(std::uint32_t status) {
    if (log_fd >= 0) {
        const std::size_t log_size = logged * sizeof call_log[0];
        std::array<char, sizeof system_calls + sizeof call_log> message;
        std::memcpy(message.data(), system_calls.data(), sizeof system_calls);
        std::memcpy(message.data() + sizeof system_calls, call_log.data(), log_size);
        const ssize_t ignored = ::write(log_fd, message.data(), sizeof system_calls + log_size);
        (void)ignored;
    }
    posix_exit_process(status);
    std::abort(); // the renamed definition does not carry [[noreturn]]
}

} // namespace recio::platform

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
    if (message.size() >= sizeof result.system_calls) {
        std::memcpy(result.system_calls.data(), message.data(), sizeof result.system_calls);
        result.calls.resize((message.size() - sizeof result.system_calls) / sizeof(CallRecord));
        std::memcpy(result.calls.data(), message.data() + sizeof result.system_calls,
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
