// SPDX-License-Identifier: MIT
// The platform on POSIX systems (Linux).
//
// Sharing: POSIX has no share modes, so an advisory flock(2) lock, taken right
// after the open, stands in for them: exclusive for a file opened for reading
// and writing, shared for one opened for reading only. Two runs in one
// directory therefore never interleave; the second fails to open.
//
// Console events are signals: SIGINT is the keyboard interrupt, SIGQUIT the
// break key, SIGHUP the closed terminal and SIGTERM any other event.
#include "recio/platform.hpp"

#include <cerrno>
#include <cfenv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace recio::platform {
namespace {

std::int32_t last_errno() {
    return static_cast<std::int32_t>(errno);
}

int descriptor(FileHandle file) {
    return static_cast<int>(file);
}

} // namespace

OpenResult open_existing(const char* name, Access access) {
    const int mode = access == Access::read_write ? O_RDWR : O_RDONLY;
    const int fd = ::open(name, mode | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return {-1, last_errno()};
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
        const std::int32_t error = S_ISDIR(status.st_mode) ? EISDIR : last_errno();
        ::close(fd);
        return {-1, error};
    }
    const int lock = access == Access::read_write ? LOCK_EX : LOCK_SH;
    if (::flock(fd, lock | LOCK_NB) != 0) {
        const std::int32_t error = last_errno();
        ::close(fd);
        return {-1, error};
    }
    return {fd, 0};
}

OpenFailure classify_open_error(std::int32_t error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return OpenFailure::not_found;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return OpenFailure::access_denied;
    case ENXIO:
    case ENODEV:
        return OpenFailure::no_device;
    case ENAMETOOLONG:
    case EINVAL:
        return OpenFailure::bad_name;
    default:
        return OpenFailure::other;
    }
}

bool write_access_denied(std::int32_t error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

std::size_t absolute_name(std::string_view name, char* out, std::size_t capacity) {
    std::size_t length = 0;
    if (name.empty() || name.front() != '/') {
        if (::getcwd(out, capacity) == nullptr) {
            return 0;
        }
        length = std::strlen(out);
        if (length == 0 || out[length - 1] != '/') {
            if (length + 1 >= capacity) {
                return 0;
            }
            out[length++] = '/';
        }
    }
    if (length + name.size() >= capacity) {
        return 0;
    }
    std::memcpy(out + length, name.data(), name.size());
    length += name.size();
    out[length] = '\0';
    return length;
}

bool is_regular_file(FileHandle file) {
    struct stat status {};
    return ::fstat(descriptor(file), &status) == 0 && S_ISREG(status.st_mode);
}

bool is_standard_stream(FileHandle file) {
    return file == STDIN_FILENO || file == STDOUT_FILENO || file == STDERR_FILENO;
}

ReadResult read_file(FileHandle file, char* destination, std::size_t count) {
    for (;;) {
        const ssize_t n = ::read(descriptor(file), destination, count);
        if (n >= 0) {
            return {static_cast<std::size_t>(n), 0};
        }
        if (errno != EINTR) {
            return {0, last_errno()};
        }
    }
}

bool is_end_of_file_error(std::int32_t) {
    return false;
}

std::int32_t write_file(FileHandle file, const char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t n = ::write(descriptor(file), bytes, count);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return last_errno();
        }
        if (n == 0) {
            return EIO; // a write that makes no progress would loop for ever
        }
        bytes += n;
        count -= static_cast<std::size_t>(n);
    }
    return 0;
}

std::int32_t truncate_file_here(FileHandle file) {
    const off_t end = ::lseek(descriptor(file), 0, SEEK_CUR);
    if (end < 0 || ::ftruncate(descriptor(file), end) != 0) {
        return last_errno();
    }
    return 0;
}

std::int32_t close_file(FileHandle file) {
    return ::close(descriptor(file)) == 0 ? 0 : last_errno();
}

std::size_t error_text(std::int32_t error, char* out, std::size_t capacity) {
    const char* text = std::strerror(error);
    std::size_t length = text != nullptr ? std::strlen(text) : 0;
    if (length >= capacity) {
        length = capacity - 1;
    }
    std::memcpy(out, text, length);
    out[length] = '\0';
    return length;
}

void secure_standard_streams() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            // open takes the lowest free descriptor, which is this one
            (void)::open("/dev/null", O_RDWR);
        }
    }
    // A report that is a pipe without a reader gives an error on write,
    // reported like any other write failure, instead of killing the run.
    ::signal(SIGPIPE, SIG_IGN);
}

void write_standard_error(const char* bytes, std::size_t count) {
    const ssize_t ignored = ::write(STDERR_FILENO, bytes, count);
    (void)ignored;
}

std::int32_t write_standard_output(const char* bytes, std::size_t count) {
    return write_file(STDOUT_FILENO, bytes, count);
}

const char* environment_variable(const char* name) {
    return std::getenv(name);
}

void exit_process(std::uint32_t status) {
    ::_exit(static_cast<int>(status & 0xFFu));
}

// 128 + SIGINT, the shells' convention for a run stopped by an interrupt.
const std::uint32_t INTERRUPTED_EXIT_STATUS = 128 + SIGINT;

namespace {

void (*console_event_handler)(ConsoleEvent) = nullptr;

extern "C" void on_console_signal(int signal_number) {
    ConsoleEventKind kind = ConsoleEventKind::other;
    switch (signal_number) {
    case SIGINT:
        kind = ConsoleEventKind::interrupt;
        break;
    case SIGQUIT:
        kind = ConsoleEventKind::break_key;
        break;
    case SIGHUP:
        kind = ConsoleEventKind::console_closed;
        break;
    default:
        break;
    }
    console_event_handler({kind, static_cast<std::uint32_t>(signal_number)});
}

constexpr int CONSOLE_SIGNALS[] = {SIGINT, SIGQUIT, SIGHUP, SIGTERM};

} // namespace

void watch_console_events(void (*handler)(ConsoleEvent event)) {
    console_event_handler = handler;
    struct sigaction action {};
    action.sa_handler = on_console_signal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int signal_number : CONSOLE_SIGNALS) {
        sigaddset(&action.sa_mask, signal_number); // one event at a time
    }
    for (const int signal_number : CONSOLE_SIGNALS) {
        ::sigaction(signal_number, &action, nullptr);
    }
}

void prepare_floating_point() {
    std::fenv_t saved;
    std::feholdexcept(&saved); // clears the flags and masks every exception
    std::fesetround(FE_TONEAREST);
}

} // namespace recio::platform
