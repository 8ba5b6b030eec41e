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

#include <algorithm>
#include <cerrno>
#include <cfenv>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace recio::platform {
namespace {

std::int32_t last_errno() {
    return static_cast<std::int32_t>(errno);
}

int descriptor(FileHandle file) {
    return static_cast<int>(file);
}

constexpr int NULL_DEVICE_MODE = O_RDWR;
#ifndef TERVOX_RUN_ONLY
constexpr mode_t ALL_PERMISSIONS = 07777; // what a fix carries over of a file's mode
#endif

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

OpenResult open_unlocked(const char* name, Access access) {
    const int mode = access == Access::read_write ? O_RDWR : O_RDONLY;
    int fd = ::open(name, mode | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0 && fd <= STDERR_FILENO) {
        fd = above_standard_streams(fd);
    }
    if (fd < 0) {
        return {-1, last_errno()};
    }
    // Reads wait again for the writers there are.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const std::int32_t error = last_errno();
        ::close(fd);
        return {-1, error};
    }
    return {fd, 0};
}

const std::int32_t HELD_ERROR = EWOULDBLOCK;

#ifndef TERVOX_RUN_ONLY
// The system's table of locks, /proc/locks, one lock a line:
// "1: FLOCK  ADVISORY  WRITE 4242 fe:00:1234 0 EOF" (the file's device as
// major and minor in hexadecimal, and its number); a line with "->" is an
// open waiting for a lock, which holds none.
HeldLock held_lock(FileHandle file) {
    struct stat status {};
    if (::fstat(descriptor(file), &status) != 0) {
        return HeldLock::none;
    }
    char wanted[64];
    std::snprintf(wanted, sizeof wanted, " %02x:%02x:%llu ", major(status.st_dev),
                  minor(status.st_dev), static_cast<unsigned long long>(status.st_ino));
    const int table = ::open("/proc/locks", O_RDONLY | O_CLOEXEC);
    if (table < 0) {
        return HeldLock::none;
    }
    HeldLock held = HeldLock::none;
    std::string text;
    char chunk[4096];
    for (;;) {
        const ssize_t count = ::read(table, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            break;
        }
        text.append(chunk, static_cast<std::size_t>(count));
    }
    ::close(table);
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end;
        const std::string_view line(text.data() + start, end - start);
        start = end + 1;
        if (line.find("->") != std::string_view::npos ||
            line.find(" FLOCK ") == std::string_view::npos ||
            line.find(wanted) == std::string_view::npos) {
            continue;
        }
        if (line.find(" WRITE ") != std::string_view::npos) {
            return HeldLock::exclusive;
        }
        held = HeldLock::shared;
    }
    return held;
}
#endif // TERVOX_RUN_ONLY

bool same_file(FileHandle a, FileHandle b) {
    struct stat first {};
    struct stat second {};
    return ::fstat(descriptor(a), &first) == 0 && ::fstat(descriptor(b), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

namespace {

FileStamp stamp_of(const struct stat& status) {
    FileStamp stamp;
    stamp.known = true;
    stamp.device = static_cast<std::uint64_t>(status.st_dev);
    stamp.number = static_cast<std::uint64_t>(status.st_ino);
    stamp.size = static_cast<std::uint64_t>(status.st_size);
    stamp.modified_seconds = static_cast<std::int64_t>(status.st_mtim.tv_sec);
    stamp.modified_nanoseconds = static_cast<std::int64_t>(status.st_mtim.tv_nsec);
    return stamp;
}

} // namespace

FileStamp file_stamp(FileHandle file) {
    struct stat status {};
    return ::fstat(descriptor(file), &status) == 0 ? stamp_of(status) : FileStamp{};
}

CommonFailure common_failure(std::int32_t error) {
    return error == ENOENT   ? CommonFailure::no_such_file
           : error == EACCES ? CommonFailure::permission_denied
                             : CommonFailure::other;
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

std::int32_t remove_file(const char* name) {
    return ::unlink(name) == 0 ? 0 : last_errno();
}

// tervox-check's own writing (its fixes and pictures) and its reading of
// the system's locks allocate as they go; tervox's copy of this file is
// built without them (TERVOX_RUN_ONLY), so that the static program carries
// none of the C++ library's allocation and exceptions.
#ifndef TERVOX_RUN_ONLY

// --- Files written at once: the new file beside, and the signals meanwhile ----

namespace {

// The new file being written, removed by a signal that ends the process
// meanwhile; what is said then, and the status.
struct Stopping {
    char partial[PATH_MAX + 32] = {};
    volatile std::sig_atomic_t writing = 0;
    char message[1024] = {};
    std::size_t message_size = 0;
    int status = 3;
};
constinit Stopping stopping{};

constexpr int STOPPING_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

extern "C" void on_stopping_signal(int) {
    if (stopping.writing != 0) {
        ::unlink(stopping.partial);
    }
    const ssize_t ignored = ::write(STDERR_FILENO, stopping.message, stopping.message_size);
    (void)ignored;
    ::_exit(stopping.status);
}

// While a new file is written: its name is removed by the signals that end
// the process, and a write beyond the file-size limit fails (EFBIG) instead
// of ending it. The signals are held while the name is taken and given up,
// so that none falls between the file's creation and its removal, or
// between the rename and the end of the watch (one then does as it did,
// once the file has its name).
class NewFileWatch {
public:
    NewFileWatch() {
        sigset_t all;
        sigemptyset(&all);
        for (const int number : STOPPING_SIGNALS) {
            sigaddset(&all, number);
        }
        ::sigprocmask(SIG_BLOCK, &all, &held_);
        struct sigaction action {};
        action.sa_handler = on_stopping_signal;
        action.sa_mask = all;
        for (std::size_t k = 0; k < std::size(STOPPING_SIGNALS); ++k) {
            ::sigaction(STOPPING_SIGNALS[k], &action, &saved_[k]);
        }
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGXFSZ, &ignore, &saved_size_limit_);
    }
    NewFileWatch(const NewFileWatch&) = delete;
    NewFileWatch& operator=(const NewFileWatch&) = delete;

    // Called with the signals held: the name of the new file, once created.
    void watch(const char* partial) {
        const std::size_t length = std::strlen(partial);
        if (length < sizeof stopping.partial) {
            std::memcpy(stopping.partial, partial, length + 1);
            stopping.writing = 1;
        }
    }
    // The signals' own handling again while the file is written.
    void let_signals_in() { ::sigprocmask(SIG_SETMASK, &held_, nullptr); }
    // Holds the signals again, for the rename (or the removal).
    void hold_signals() {
        sigset_t all;
        sigemptyset(&all);
        for (const int number : STOPPING_SIGNALS) {
            sigaddset(&all, number);
        }
        ::sigprocmask(SIG_BLOCK, &all, nullptr);
    }

    ~NewFileWatch() {
        hold_signals();
        stopping.writing = 0;
        for (std::size_t k = 0; k < std::size(STOPPING_SIGNALS); ++k) {
            ::sigaction(STOPPING_SIGNALS[k], &saved_[k], nullptr);
        }
        ::sigaction(SIGXFSZ, &saved_size_limit_, nullptr);
        ::sigprocmask(SIG_SETMASK, &held_, nullptr);
    }

private:
    sigset_t held_{};
    struct sigaction saved_[std::size(STOPPING_SIGNALS)]{};
    struct sigaction saved_size_limit_ {};
};

// The folder part of `name` with its separator ("" for a bare name).
std::string folder_part(const char* name) {
    const char* separator = std::strrchr(name, '/');
    return separator == nullptr ? std::string() : std::string(name, separator + 1);
}

// A new file beside `name`, created with O_EXCL: NAME followed by `suffix`
// and a number, or where that name is too long, the folder's .tervox-check
// followed by `suffix` and a number. Returns the descriptor, or -1 with errno.
int create_beside(const char* name, const char* suffix, mode_t mode, std::string& partial) {
    constexpr int ATTEMPTS = 100;
    for (const bool short_name : {false, true}) {
        const std::string base =
            short_name ? folder_part(name) + ".tervox-check" + suffix : std::string(name) + suffix;
        for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
            partial = base + std::to_string(attempt);
            const int fd =
                ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
            if (fd >= 0 || errno != EEXIST) {
                if (fd < 0 && errno == ENAMETOOLONG && !short_name) {
                    break;
                }
                return fd;
            }
        }
        if (errno != ENAMETOOLONG) {
            return -1;
        }
    }
    return -1;
}

// A new file's bytes, to the disk.
std::int32_t write_and_sync(int fd, std::string_view bytes) {
    std::int32_t error = write_file(fd, bytes.data(), bytes.size());
    if (error == 0 && ::fsync(fd) != 0) {
        error = last_errno();
    }
    return error;
}

} // namespace

void set_stop_message(std::string_view message, std::uint32_t status) {
    stopping.message_size = std::min(message.size(), sizeof stopping.message);
    std::memcpy(stopping.message, message.data(), stopping.message_size);
    stopping.status = static_cast<int>(status);
}

std::int32_t write_at_once(const char* name, std::string_view bytes) {
    constexpr mode_t READ_WRITE_FOR_ALL = 0666; // less the user's umask
    NewFileWatch watch;
    std::string partial;
    const int fd = create_beside(name, ".part", READ_WRITE_FOR_ALL, partial);
    if (fd < 0) {
        return last_errno();
    }
    watch.watch(partial.c_str());
    watch.let_signals_in();
    std::int32_t error = write_file(fd, bytes.data(), bytes.size());
    if (::close(fd) != 0 && error == 0) {
        error = last_errno();
    }
    watch.hold_signals();
    if (error == 0 && ::rename(partial.c_str(), name) != 0) {
        error = last_errno();
    }
    if (error != 0) {
        ::unlink(partial.c_str());
    }
    return error;
}

namespace {

// A byte-range lock far beyond any data file's end, which tervox never
// takes (it locks whole files with flock, which does not meet such locks):
// held by each replacement, it tells another replacement from a run.
constexpr off_t FIX_MARK_OFFSET = std::numeric_limits<off_t>::max() - 1;

// False only where another replacement holds the mark: a file system
// without such locks leaves the fix to tervox's lock alone.
bool hold_fix_mark(int fd) {
    struct flock mark {};
    mark.l_type = F_WRLCK;
    mark.l_whence = SEEK_SET;
    mark.l_start = FIX_MARK_OFFSET;
    mark.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &mark) == 0 || (errno != EAGAIN && errno != EACCES);
}

// The whole of an open file's bytes equal `was`.
bool holds_bytes(int fd, std::string_view was) {
    char chunk[1 << 16];
    std::size_t at = 0;
    for (off_t offset = 0;;) {
        const ssize_t n = ::pread(fd, chunk, sizeof chunk, offset);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (n == 0) {
            return at == was.size();
        }
        const auto count = static_cast<std::size_t>(n);
        if (at + count > was.size() || std::memcmp(chunk, was.data() + at, count) != 0) {
            return false;
        }
        at += count;
        offset += n;
    }
}

// The extended attributes of a file, by name (an access control list is
// the attribute system.posix_acl_access). nullopt when they cannot be
// listed; none where the file system keeps none.
std::optional<std::vector<std::string>> attribute_names(int fd) {
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0) {
            return errno == ENOTSUP ? std::optional<std::vector<std::string>>(std::in_place)
                                    : std::nullopt;
        }
        std::string list(static_cast<std::size_t>(size), '\0');
        const ssize_t listed = ::flistxattr(fd, list.data(), list.size());
        if (listed < 0) {
            if (errno == ERANGE) {
                continue; // it grew meanwhile
            }
            return std::nullopt;
        }
        std::vector<std::string> names;
        for (std::size_t at = 0; at < static_cast<std::size_t>(listed);) {
            const std::size_t end = list.find('\0', at);
            names.push_back(list.substr(at, end - at));
            at = end + 1;
        }
        return names;
    }
}

std::optional<std::string> attribute_value(int fd, const std::string& name) {
    for (;;) {
        const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
        if (size < 0) {
            return std::nullopt;
        }
        std::string value(static_cast<std::size_t>(size), '\0');
        const ssize_t got = ::fgetxattr(fd, name.c_str(), value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<std::size_t>(got));
            return value;
        }
        if (errno != ERANGE) {
            return std::nullopt;
        }
    }
}

// Gives the new file `to` the owner, group, permissions and extended
// attributes of `from` (whose status is `status`). The owner first: a
// change of owner clears the set-user-ID and set-group-ID bits, which the
// permissions then set; the access control list last, as its mask entry is
// what the group's permission bits show.
ReplaceResult keep_properties(int from, const struct stat& status, int to) {
    struct stat made {};
    if (::fstat(to, &made) != 0) {
        return {ReplaceOutcome::failed, last_errno(), {}};
    }
    if ((made.st_uid != status.st_uid || made.st_gid != status.st_gid) &&
        ::fchown(to, status.st_uid, status.st_gid) != 0) {
        return {ReplaceOutcome::owner_not_kept, last_errno(), {}};
    }
    if (::fchmod(to, status.st_mode & ALL_PERMISSIONS) != 0) {
        return {ReplaceOutcome::failed, last_errno(), {}};
    }
    const std::optional<std::vector<std::string>> names = attribute_names(from);
    const std::optional<std::vector<std::string>> present = attribute_names(to);
    if (!names || !present) {
        return {ReplaceOutcome::failed, last_errno(), {}};
    }
    // What the new file took from its folder (a default access control
    // list) and the old one has not, it gives up.
    for (const std::string& name : *present) {
        if (std::find(names->begin(), names->end(), name) == names->end() &&
            ::fremovexattr(to, name.c_str()) != 0) {
            return {ReplaceOutcome::attribute_not_kept, last_errno(), name};
        }
    }
    for (const std::string& name : *names) {
        const std::optional<std::string> value = attribute_value(from, name);
        if (!value) {
            return {ReplaceOutcome::attribute_not_kept, last_errno(), name};
        }
        if (attribute_value(to, name) == value) {
            continue; // given already (a security label of the folder's)
        }
        if (::fsetxattr(to, name.c_str(), value->data(), value->size(), 0) != 0) {
            return {ReplaceOutcome::attribute_not_kept, last_errno(), name};
        }
    }
    return {ReplaceOutcome::replaced, 0, {}};
}

} // namespace

ReplaceResult replace_file(const char* name, const FileStamp& read, std::string_view was,
                           std::string_view bytes) {
    struct stat named {};
    if (::lstat(name, &named) != 0) {
        return {ReplaceOutcome::failed, last_errno(), {}};
    }
    if (S_ISLNK(named.st_mode) || (S_ISREG(named.st_mode) && named.st_nlink > 1)) {
        return {ReplaceOutcome::link, 0, {}};
    }
    if (!S_ISREG(named.st_mode)) {
        return {ReplaceOutcome::not_regular, 0, {}};
    }
    const int held = ::open(name, O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (held < 0) {
        return {ReplaceOutcome::failed, last_errno(), {}};
    }
    // Another replacement's mark first, then tervox's own lock: both held
    // until the new file has taken the name.
    ReplaceResult result{ReplaceOutcome::replaced, 0, {}};
    if (!hold_fix_mark(held)) {
        result = {ReplaceOutcome::held_by_fix, 0, {}};
    } else if (::flock(held, LOCK_EX | LOCK_NB) != 0) {
        const std::int32_t error = last_errno();
        result = {
            error == EWOULDBLOCK ? ReplaceOutcome::in_use : ReplaceOutcome::failed, error, {}};
    }
    // The file held is still the one read and under that name.
    const auto unchanged = [&] {
        struct stat now {};
        struct stat by_name {};
        return ::fstat(held, &now) == 0 && ::stat(name, &by_name) == 0 &&
               by_name.st_dev == now.st_dev && by_name.st_ino == now.st_ino && read.known &&
               stamp_of(now) == read && holds_bytes(held, was);
    };
    if (result.outcome == ReplaceOutcome::replaced && !unchanged()) {
        result = {ReplaceOutcome::changed, 0, {}};
    }
    if (result.outcome != ReplaceOutcome::replaced) {
        ::close(held);
        return result;
    }
    {
        NewFileWatch watch;
        std::string partial;
        constexpr mode_t OWNER_ONLY = 0600; // until it takes the file's own
        const int fd = create_beside(name, ".tervox-check-", OWNER_ONLY, partial);
        if (fd < 0) {
            result = {ReplaceOutcome::failed, last_errno(), {}};
        } else {
            watch.watch(partial.c_str());
            watch.let_signals_in();
            result = keep_properties(held, named, fd);
            if (result.outcome == ReplaceOutcome::replaced) {
                if (const std::int32_t error = write_and_sync(fd, bytes); error != 0) {
                    result = {ReplaceOutcome::failed, error, {}};
                }
            }
            if (::close(fd) != 0 && result.outcome == ReplaceOutcome::replaced) {
                result = {ReplaceOutcome::failed, last_errno(), {}};
            }
            watch.hold_signals();
            // Looked at again right before the rename: an edit made while
            // the new file was written is kept.
            if (result.outcome == ReplaceOutcome::replaced && !unchanged()) {
                result = {ReplaceOutcome::changed, 0, {}};
            }
            if (result.outcome == ReplaceOutcome::replaced &&
                ::rename(partial.c_str(), name) != 0) {
                result = {ReplaceOutcome::failed, last_errno(), {}};
            }
            if (result.outcome != ReplaceOutcome::replaced) {
                ::unlink(partial.c_str());
            }
        }
    }
    ::close(held);
    return result;
}

#endif // TERVOX_RUN_ONLY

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
