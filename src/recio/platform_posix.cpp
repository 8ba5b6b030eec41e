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
//
// Every system call here is one that a run needs; a complete run makes, on
// top of the C library's start, one getcwd, two opens and two locks, one read
// of the data, one write per report line, one fstat and one ftruncate of the
// report, two closes and the signal dispositions.
#include "recio/platform.hpp"

#include <cerrno>
#include <cfenv>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace recio::platform {
namespace {

std::int32_t last_errno() {
    return static_cast<std::int32_t>(errno);
}

int descriptor(FileHandle file) {
    return static_cast<int>(file);
}

constexpr int NULL_DEVICE_MODE = O_RDWR;
constexpr mode_t ALL_PERMISSIONS = 07777;

// A file opened where a standard stream was closed would receive what is
// written to that stream (diagnostics into the data file). Moves the file
// above the standard streams and puts the null device in the stream's
// place, so that a later open cannot take it either. Returns the new
// descriptor, or -1 with errno set.
int above_standard_streams(int fd) {
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    const int error = errno;
    ::close(fd);
    if (moved < 0) {
        errno = error;
        return -1;
    }
    (void)::open("/dev/null", NULL_DEVICE_MODE); // the lowest free: a closed stream's
    return moved;
}

} // namespace

// A directory needs no test of its own: opening one for writing fails with
// EISDIR, and the read-only retry follows only a refused write access.
OpenResult open_existing(const char* name, Access access) {
    const int mode = access == Access::read_write ? O_RDWR : O_RDONLY;
    int fd = ::open(name, mode | O_CLOEXEC | O_NOCTTY);
    if (fd >= 0 && fd <= STDERR_FILENO) {
        fd = above_standard_streams(fd);
    }
    if (fd < 0) {
        return {-1, last_errno()};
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

namespace {

// Both units' names are made absolute against the same directory: it is
// asked for once. A directory whose name does not fit here would give an
// absolute name too long to be used (256 bytes or more) in any case.
struct CurrentDirectory {
    bool asked = false;
    bool known = false;
    char path[512] = {};
};
constinit CurrentDirectory current_directory{};

} // namespace

std::int32_t change_directory(const char* path) {
    if (::chdir(path) != 0) {
        return last_errno();
    }
    current_directory.asked = false;
    return 0;
}

std::size_t absolute_name(std::string_view name, char* out, std::size_t capacity) {
    std::size_t length = 0;
    if (name.empty() || name.front() != '/') {
        if (!current_directory.asked) {
            current_directory.asked = true;
            current_directory.known =
                ::getcwd(current_directory.path, sizeof current_directory.path) != nullptr;
        }
        length = current_directory.known ? std::strlen(current_directory.path) : 0;
        if (!current_directory.known || length >= capacity) {
            return 0;
        }
        std::memcpy(out, current_directory.path, length);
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

std::size_t absolute_name_in(std::string_view directory, std::string_view name, char* out,
                             std::size_t capacity) {
    char given[PATH_MAX];
    char folder[PATH_MAX];
    if (directory.size() >= sizeof given) {
        return 0;
    }
    std::memcpy(given, directory.data(), directory.size());
    given[directory.size()] = '\0';
    struct stat status {};
    if (::realpath(given, folder) == nullptr || ::stat(folder, &status) != 0 ||
        !S_ISDIR(status.st_mode)) {
        return 0;
    }
    std::size_t length = std::strlen(folder);
    const bool separator = !name.empty() && folder[length - 1] != '/';
    if (length + (separator ? 1 : 0) + name.size() >= capacity) {
        return 0;
    }
    std::memcpy(out, folder, length);
    if (separator) {
        out[length++] = '/';
    }
    std::memcpy(out + length, name.data(), name.size());
    length += name.size();
    out[length] = '\0';
    return length;
}

FileKind file_kind(FileHandle file) {
    struct stat status {};
    if (::fstat(descriptor(file), &status) != 0) {
        return FileKind::other;
    }
    if (S_ISREG(status.st_mode)) {
        return FileKind::regular;
    }
    return S_ISFIFO(status.st_mode) ? FileKind::pipe : FileKind::other;
}

// Linux's memory devices: the full device is character device 1, 7.
std::int32_t known_write_error(FileHandle file) {
    constexpr unsigned MEMORY_DEVICES = 1;
    constexpr unsigned FULL_DEVICE = 7;
    struct stat status {};
    if (::fstat(descriptor(file), &status) != 0 || !S_ISCHR(status.st_mode)) {
        return 0;
    }
    return major(status.st_rdev) == MEMORY_DEVICES && minor(status.st_rdev) == FULL_DEVICE ? ENOSPC
                                                                                           : 0;
}

// The pipe is reopened for reading through the process's own descriptor (so
// it is the same pipe, whatever became of its name) before the read-write
// descriptor is replaced: the pipe, and the data waiting in it, never lose
// their last reader. The new descriptor opens without waiting for a writer.
std::int32_t stop_writing_pipe(FileHandle file) {
    char own[32] = "/proc/self/fd/";
    std::size_t length = std::strlen(own);
    char digits[12];
    std::size_t count = 0;
    for (int fd = descriptor(file); count == 0 || fd != 0; fd /= 10) {
        digits[count++] = static_cast<char>('0' + fd % 10);
    }
    while (count > 0) {
        own[length++] = digits[--count];
    }
    own[length] = '\0';
    const int reader = ::open(own, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (reader < 0) {
        return last_errno();
    }
    const int blocking = ::fcntl(reader, F_SETFL, 0);
    const int replaced = blocking == 0 ? ::dup3(reader, descriptor(file), O_CLOEXEC) : -1;
    const std::int32_t error = replaced < 0 ? last_errno() : 0;
    ::close(reader);
    return error;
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

std::int32_t truncate_file(FileHandle file, std::uint64_t size) {
    return ::ftruncate(descriptor(file), static_cast<off_t>(size)) == 0 ? 0 : last_errno();
}

std::int32_t close_file(FileHandle file) {
    return ::close(descriptor(file)) == 0 ? 0 : last_errno();
}

ReplaceResult replace_file(const char* name, std::string_view bytes) {
    struct stat named {};
    if (::lstat(name, &named) != 0) {
        return {ReplaceOutcome::failed, last_errno()};
    }
    if (S_ISLNK(named.st_mode) || (S_ISREG(named.st_mode) && named.st_nlink > 1)) {
        return {ReplaceOutcome::link, 0};
    }
    if (!S_ISREG(named.st_mode)) {
        return {ReplaceOutcome::not_regular, 0};
    }
    // tervox's own lock, held until the new file has taken the name.
    const OpenResult held = open_existing(name, Access::read_write);
    if (held.error != 0) {
        return {held.error == EWOULDBLOCK ? ReplaceOutcome::in_use : ReplaceOutcome::failed,
                held.error};
    }
    // The new file's name in a buffer of the longest name the system opens
    // (no std::string here: it would take the C++ library's allocation and
    // exceptions into the static tervox, which links this file too).
    char beside[PATH_MAX];
    const int length = std::snprintf(beside, sizeof beside, "%s.tervox-check-XXXXXX", name);
    int fd = -1;
    std::int32_t error = ENAMETOOLONG;
    if (length >= 0 && static_cast<std::size_t>(length) < sizeof beside) {
        fd = ::mkostemp(beside, O_CLOEXEC);
        error = fd < 0 ? last_errno() : 0;
    }
    if (fd >= 0) {
        // The owner's group too where the system lets this user give it.
        static_cast<void>(::fchown(fd, static_cast<uid_t>(-1), named.st_gid));
        if (::fchmod(fd, named.st_mode & ALL_PERMISSIONS) != 0) {
            error = last_errno();
        }
        if (error == 0) {
            error = write_file(fd, bytes.data(), bytes.size());
        }
        if (error == 0 && ::fsync(fd) != 0) {
            error = last_errno();
        }
        if (::close(fd) != 0 && error == 0) {
            error = last_errno();
        }
        if (error == 0 && ::rename(beside, name) != 0) {
            error = last_errno();
        }
        if (error != 0) {
            ::unlink(beside);
        }
    }
    ::close(descriptor(held.file));
    return error == 0 ? ReplaceResult{ReplaceOutcome::replaced, 0}
                      : ReplaceResult{ReplaceOutcome::failed, error};
}

OpenResult create_new_file(const char* name) {
    constexpr mode_t READ_WRITE_FOR_ALL = 0666; // less the user's umask
    const int fd =
        ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, READ_WRITE_FOR_ALL);
    if (fd < 0) {
        return {-1, last_errno()};
    }
    return {fd, 0};
}

std::int32_t rename_file(const char* from, const char* to) {
    return ::rename(from, to) == 0 ? 0 : last_errno();
}

std::int32_t remove_file(const char* name) {
    return ::unlink(name) == 0 ? 0 : last_errno();
}

// The C library's English text of an error code, as strerror gives it in
// the "C" locale (the program never sets another), without strerror's
// message catalogs: "Unknown error N" for a code it does not know.
std::size_t error_text(std::int32_t error, char* out, std::size_t capacity) {
    std::size_t length = 0;
    const auto put = [&](const char* text, std::size_t size) {
        for (std::size_t i = 0; i < size && length + 1 < capacity; ++i) {
            out[length++] = text[i];
        }
    };
#if defined(__GLIBC__)
    const char* text = ::strerrordesc_np(error);
#else
    const char* text = std::strerror(error);
#endif
    if (text != nullptr) {
        put(text, std::strlen(text));
    } else {
        constexpr char UNKNOWN[] = "Unknown error ";
        put(UNKNOWN, sizeof UNKNOWN - 1);
        char digits[12];
        std::size_t count = 0;
        std::uint32_t magnitude =
            error < 0 ? 0u - static_cast<std::uint32_t>(error) : static_cast<std::uint32_t>(error);
        do {
            digits[count++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (error < 0) {
            put("-", 1);
        }
        while (count > 0) {
            put(&digits[--count], 1);
        }
    }
    out[length] = '\0';
    return length;
}

// A report that is a pipe without a reader, or that would pass the
// file-size limit, gives EPIPE or EFBIG on write: error 38 with the system's
// text, as for any other refused write.
void report_refused_writes() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, nullptr);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

void write_standard_error(const char* bytes, std::size_t count) {
    const ssize_t ignored = ::write(STDERR_FILENO, bytes, count);
    (void)ignored;
}

std::int32_t write_standard_output(const char* bytes, std::size_t count) {
    return write_file(STDOUT_FILENO, bytes, count);
}

ReadResult read_standard_input(char* destination, std::size_t count) {
    return read_file(STDIN_FILENO, destination, count);
}

const char* environment_variable(const char* name) {
    return std::getenv(name);
}

void wait_for_end() {
    for (;;) {
        ::pause();
    }
}

FileRoom file_room(const char* name) {
    FileRoom room;
    struct stat status {};
    struct statvfs volume {};
    if (::stat(name, &status) != 0 || ::statvfs(name, &volume) != 0) {
        return room;
    }
    room.size = static_cast<std::uint64_t>(status.st_size);
    room.unit_bytes = volume.f_frsize != 0 ? volume.f_frsize : volume.f_bsize;
    room.known = room.unit_bytes != 0;
    room.free_units = volume.f_bavail;
    room.free_units_reserved_too = volume.f_bfree;
    room.no_space_error = ENOSPC;
    room.too_large_error = EFBIG;
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        room.size_limited = true;
        room.size_limit = static_cast<std::uint64_t>(limit.rlim_cur);
    }
    return room;
}

const StatusWidth EXIT_STATUS_WIDTH = StatusWidth::low_byte;
const std::string_view NAME_SEPARATORS = "/";
const bool NAMES_IGNORE_CASE = false;

void exit_process(std::uint32_t status) {
    ::_exit(static_cast<int>(shown_exit_status(status, EXIT_STATUS_WIDTH)));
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
