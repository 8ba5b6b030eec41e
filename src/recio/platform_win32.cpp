// SPDX-License-Identifier: MIT
// The platform on Windows (Win32), built with mingw-w64.
//
// Names: the program's names are bytes in the ANSI code page. A name is made
// absolute, and its file opened, with the wide-character calls
// (GetFullPathNameW, CreateFileW), so that the file opened is always the one
// in the current folder, whatever characters that folder's name holds; the
// absolute name is converted to the code page only to be shown, without
// best-fit characters (a character the code page lacks shows as "?").
//
// Files are opened with the share mode FILE_SHARE_READ, so other programs
// may read a connected file but not write it, and a file that another
// program holds for writing cannot be opened (a sharing violation).
// Console control events arrive through SetConsoleCtrlHandler, on a thread
// of the system's. Standard error that is a console is written as wide
// characters, so that the console shows the code page's text correctly.
#include "recio/platform.hpp"

#include <cfenv>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <windows.h>

namespace recio::platform {
namespace {

HANDLE handle_of(FileHandle file) {
    return reinterpret_cast<HANDLE>(file);
}

std::int32_t last_error() {
    return static_cast<std::int32_t>(::GetLastError());
}

// ReadFile and WriteFile take a 32-bit count.
constexpr std::size_t LARGEST_TRANSFER = 0x40000000;

// A shown name has fewer than 256 bytes, and each of its wide characters
// takes at least one of them; longer names are never shown or remembered.
constexpr std::size_t SHOWN_NAME_CAPACITY = 256;
constexpr std::size_t WIDE_NAME_CAPACITY = 512;

// The absolute names resolved last: the wide name to open for the name
// shown. The program resolves two names and opens each right after.
struct ResolvedName {
    char shown[SHOWN_NAME_CAPACITY] = {};
    wchar_t wide[WIDE_NAME_CAPACITY] = {};
};
constexpr std::size_t REMEMBERED_NAMES = 4;
ResolvedName resolved_names[REMEMBERED_NAMES];
std::size_t next_resolved = 0;

// Bytes of the ANSI code page as wide characters, NUL-terminated; false
// when they do not fit.
bool to_wide(std::string_view bytes, wchar_t* out, std::size_t capacity) {
    if (bytes.empty()) {
        out[0] = L'\0';
        return true;
    }
    const int size = ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()),
                                           out, static_cast<int>(capacity - 1));
    if (size <= 0) {
        return false;
    }
    out[size] = L'\0';
    return true;
}

// The wide name to open for a name given or shown: the newest name resolved
// that shows so, or the bytes themselves.
bool wide_name_of(const char* name, wchar_t* out, std::size_t capacity) {
    for (std::size_t age = 1; age <= REMEMBERED_NAMES; ++age) {
        const ResolvedName& resolved =
            resolved_names[(next_resolved + REMEMBERED_NAMES - age) % REMEMBERED_NAMES];
        if (resolved.shown[0] != '\0' && std::strcmp(resolved.shown, name) == 0) {
            std::wcscpy(out, resolved.wide);
            return true;
        }
    }
    return to_wide(name, out, capacity);
}

} // namespace

OpenResult open_existing(const char* name, Access access) {
    const DWORD rights =
        access == Access::read_write ? (GENERIC_READ | GENERIC_WRITE) : GENERIC_READ;
    wchar_t wide[WIDE_NAME_CAPACITY];
    if (!wide_name_of(name, wide, WIDE_NAME_CAPACITY)) {
        return {-1, static_cast<std::int32_t>(ERROR_INVALID_NAME)};
    }
    const HANDLE file = ::CreateFileW(wide, rights, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return {-1, last_error()};
    }
    return {reinterpret_cast<FileHandle>(file), 0};
}

// The probe shares everything and asks only to read, so that tervox's open
// (which shares reading alone) never meets it; a file marked read-only is
// refused for writing as tervox's open for writing would be.
OpenResult open_unlocked(const char* name, Access access) {
    wchar_t wide[WIDE_NAME_CAPACITY];
    if (!wide_name_of(name, wide, WIDE_NAME_CAPACITY)) {
        return {-1, static_cast<std::int32_t>(ERROR_INVALID_NAME)};
    }
    const DWORD attributes = ::GetFileAttributesW(wide);
    if (access == Access::read_write && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        return {-1, static_cast<std::int32_t>(ERROR_ACCESS_DENIED)};
    }
    const HANDLE file =
        ::CreateFileW(wide, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return {-1, last_error()};
    }
    return {reinterpret_cast<FileHandle>(file), 0};
}

const std::int32_t HELD_ERROR = ERROR_SHARING_VIOLATION;

// A share mode held by another program shows only to an open that it
// refuses: the probe, which shares everything, cannot tell.
HeldLock held_lock(FileHandle) {
    return HeldLock::none;
}

bool same_file(FileHandle a, FileHandle b) {
    BY_HANDLE_FILE_INFORMATION first{};
    BY_HANDLE_FILE_INFORMATION second{};
    return ::GetFileInformationByHandle(handle_of(a), &first) != 0 &&
           ::GetFileInformationByHandle(handle_of(b), &second) != 0 &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
}

FileStamp file_stamp(FileHandle file) {
    BY_HANDLE_FILE_INFORMATION information{};
    FileStamp stamp;
    if (::GetFileInformationByHandle(handle_of(file), &information) == 0) {
        return stamp;
    }
    const auto wide = [](DWORD high, DWORD low) {
        return (static_cast<std::uint64_t>(high) << 32) | low;
    };
    stamp.known = true;
    stamp.device = information.dwVolumeSerialNumber;
    stamp.number = wide(information.nFileIndexHigh, information.nFileIndexLow);
    stamp.size = wide(information.nFileSizeHigh, information.nFileSizeLow);
    stamp.modified_seconds = static_cast<std::int64_t>(wide(
        information.ftLastWriteTime.dwHighDateTime, information.ftLastWriteTime.dwLowDateTime));
    return stamp;
}

CommonFailure common_failure(std::int32_t error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return CommonFailure::no_such_file;
    case ERROR_ACCESS_DENIED:
        return CommonFailure::permission_denied;
    default:
        return CommonFailure::other;
    }
}

namespace {

// The new file being written, deleted by a console event meanwhile; what
// is said then, and the status.
struct Stopping {
    wchar_t partial[WIDE_NAME_CAPACITY + 32] = {};
    volatile LONG writing = 0;
    char message[1024] = {};
    std::size_t message_size = 0;
    std::uint32_t status = 3;
};
Stopping stopping{};

BOOL WINAPI on_stopping_event(DWORD) {
    if (stopping.writing != 0) {
        ::DeleteFileW(stopping.partial);
    }
    write_standard_error(stopping.message, stopping.message_size);
    ::ExitProcess(stopping.status);
}

// While a new file is written, a console event deletes it (it is created
// sharing deletion) and ends the process.
class NewFileWatch {
public:
    explicit NewFileWatch(const wchar_t* partial) {
        std::wcsncpy(stopping.partial, partial, WIDE_NAME_CAPACITY + 31);
        stopping.writing = 1;
        ::SetConsoleCtrlHandler(on_stopping_event, TRUE);
    }
    NewFileWatch(const NewFileWatch&) = delete;
    NewFileWatch& operator=(const NewFileWatch&) = delete;
    ~NewFileWatch() {
        ::SetConsoleCtrlHandler(on_stopping_event, FALSE);
        stopping.writing = 0;
    }
};

// The whole of an open file's bytes equal `was`.
bool holds_bytes(HANDLE file, std::string_view was) {
    LARGE_INTEGER start{};
    if (::SetFilePointerEx(file, start, nullptr, FILE_BEGIN) == 0) {
        return false;
    }
    char chunk[1 << 16];
    std::size_t at = 0;
    for (;;) {
        DWORD read = 0;
        if (::ReadFile(file, chunk, sizeof chunk, &read, nullptr) == 0) {
            return false;
        }
        if (read == 0) {
            return at == was.size();
        }
        if (at + read > was.size() || std::memcmp(chunk, was.data() + at, read) != 0) {
            return false;
        }
        at += read;
    }
}

} // namespace

void set_stop_message(std::string_view message, std::uint32_t status) {
    stopping.message_size =
        message.size() < sizeof stopping.message ? message.size() : sizeof stopping.message;
    std::memcpy(stopping.message, message.data(), stopping.message_size);
    stopping.status = status;
}

// ReplaceFileW keeps the old file's security descriptor (its access control
// list and owner), attributes and alternate streams on the new bytes. The
// held handle is closed first, as a file cannot be replaced while it is
// open here; the file is looked at once more under it right before.
ReplaceResult replace_file(const char* name, const FileStamp& read, std::string_view was,
                           std::string_view bytes) {
    wchar_t wide[WIDE_NAME_CAPACITY];
    if (!wide_name_of(name, wide, WIDE_NAME_CAPACITY)) {
        return {ReplaceOutcome::failed, static_cast<std::int32_t>(ERROR_INVALID_NAME), {}};
    }
    const DWORD attributes = ::GetFileAttributesW(wide);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return {ReplaceOutcome::failed, last_error(), {}};
    }
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return {ReplaceOutcome::link, 0, {}};
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return {ReplaceOutcome::not_regular, 0, {}};
    }
    // tervox's share mode: a file a run holds does not open so, and no run
    // opens it while it is held.
    const HANDLE held = ::CreateFileW(wide, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (held == INVALID_HANDLE_VALUE) {
        const std::int32_t error = last_error();
        return {error == ERROR_SHARING_VIOLATION ? ReplaceOutcome::in_use : ReplaceOutcome::failed,
                error,
                {}};
    }
    BY_HANDLE_FILE_INFORMATION information{};
    const bool disk = ::GetFileType(held) == FILE_TYPE_DISK;
    const bool links =
        ::GetFileInformationByHandle(held, &information) != 0 && information.nNumberOfLinks > 1;
    if (!disk || links) {
        ::CloseHandle(held);
        return {disk ? ReplaceOutcome::link : ReplaceOutcome::not_regular, 0, {}};
    }
    const auto unchanged = [&] {
        return read.known && file_stamp(reinterpret_cast<FileHandle>(held)) == read &&
               holds_bytes(held, was);
    };
    if (!unchanged()) {
        ::CloseHandle(held);
        return {ReplaceOutcome::changed, 0, {}};
    }
    constexpr wchar_t SUFFIX[] = L".tervox-check";
    wchar_t beside[WIDE_NAME_CAPACITY + sizeof SUFFIX / sizeof SUFFIX[0]];
    std::wcscpy(beside, wide);
    std::wcscat(beside, SUFFIX);
    std::int32_t error = 0;
    {
        NewFileWatch watch(beside);
        const HANDLE out =
            ::CreateFileW(beside, GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                          attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY), nullptr);
        error = out == INVALID_HANDLE_VALUE ? last_error() : 0;
        if (out != INVALID_HANDLE_VALUE) {
            error = write_file(reinterpret_cast<FileHandle>(out), bytes.data(), bytes.size());
            if (error == 0 && ::FlushFileBuffers(out) == 0) {
                error = last_error();
            }
            ::CloseHandle(out);
        }
        const bool same = error == 0 && unchanged();
        ::CloseHandle(held);
        if (error == 0 && !same) {
            ::DeleteFileW(beside);
            return {ReplaceOutcome::changed, 0, {}};
        }
        // By absolute names, which ReplaceFileW takes everywhere.
        wchar_t full[WIDE_NAME_CAPACITY];
        wchar_t full_beside[WIDE_NAME_CAPACITY + sizeof SUFFIX / sizeof SUFFIX[0]];
        const DWORD full_length = ::GetFullPathNameW(wide, WIDE_NAME_CAPACITY, full, nullptr);
        const DWORD beside_length = ::GetFullPathNameW(
            beside, WIDE_NAME_CAPACITY + sizeof SUFFIX / sizeof SUFFIX[0], full_beside, nullptr);
        if (error == 0 && (full_length == 0 || full_length >= WIDE_NAME_CAPACITY ||
                           beside_length == 0 || beside_length >= WIDE_NAME_CAPACITY)) {
            error = static_cast<std::int32_t>(ERROR_FILENAME_EXCED_RANGE);
        }
        if (error == 0 && ::ReplaceFileW(full, full_beside, nullptr, REPLACEFILE_WRITE_THROUGH,
                                         nullptr, nullptr) == 0) {
            error = last_error();
        }
        if (error != 0 && out != INVALID_HANDLE_VALUE) {
            ::DeleteFileW(beside);
        }
    }
    return error == 0 ? ReplaceResult{ReplaceOutcome::replaced, 0, {}}
                      : ReplaceResult{ReplaceOutcome::failed, error, {}};
}

OpenFailure classify_open_error(std::int32_t error) {
    switch (static_cast<DWORD>(error)) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return OpenFailure::not_found;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return OpenFailure::access_denied;
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_UNIT:
    case ERROR_NOT_READY:
        return OpenFailure::no_device;
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BAD_PATHNAME:
        return OpenFailure::bad_name;
    default:
        return OpenFailure::other; // ERROR_SHARING_VIOLATION among them
    }
}

bool write_access_denied(std::int32_t error) {
    return static_cast<DWORD>(error) == ERROR_ACCESS_DENIED ||
           static_cast<DWORD>(error) == ERROR_WRITE_PROTECT;
}

namespace {

// The absolute wide name `full` as shown (in the code page, a character it
// lacks as "?"), remembered as the wide name to open for it.
std::size_t shown_and_remembered(const wchar_t* full, DWORD length, char* out,
                                 std::size_t capacity) {
    const int size =
        ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, full, static_cast<int>(length), out,
                              static_cast<int>(capacity - 1), nullptr, nullptr);
    if (size <= 0 || static_cast<std::size_t>(size) >= capacity ||
        static_cast<std::size_t>(size) >= SHOWN_NAME_CAPACITY) {
        return 0;
    }
    out[size] = '\0';
    ResolvedName& resolved = resolved_names[next_resolved];
    next_resolved = (next_resolved + 1) % REMEMBERED_NAMES;
    std::memcpy(resolved.shown, out, static_cast<std::size_t>(size) + 1);
    std::wcscpy(resolved.wide, full);
    return static_cast<std::size_t>(size);
}

} // namespace

std::size_t absolute_name(std::string_view name, char* out, std::size_t capacity) {
    wchar_t given[WIDE_NAME_CAPACITY];
    wchar_t full[WIDE_NAME_CAPACITY];
    if (!to_wide(name, given, WIDE_NAME_CAPACITY)) {
        return 0;
    }
    const DWORD length = ::GetFullPathNameW(given, WIDE_NAME_CAPACITY, full, nullptr);
    if (length == 0 || length >= WIDE_NAME_CAPACITY) {
        return 0;
    }
    // For showing only: a character the code page lacks becomes "?".
    return shown_and_remembered(full, length, out, capacity);
}

std::size_t absolute_name_in(std::string_view directory, std::string_view name, char* out,
                             std::size_t capacity) {
    // The folder made absolute as SetCurrentDirectory would take it, and
    // the name joined to it as GetFullPathName joins it to the current one.
    wchar_t given[WIDE_NAME_CAPACITY];
    wchar_t folder[WIDE_NAME_CAPACITY];
    wchar_t full[WIDE_NAME_CAPACITY];
    if (!to_wide(directory.empty() ? std::string_view(".") : directory, given,
                 WIDE_NAME_CAPACITY)) {
        return 0;
    }
    const DWORD folder_length = ::GetFullPathNameW(given, WIDE_NAME_CAPACITY, folder, nullptr);
    if (folder_length == 0 || folder_length >= WIDE_NAME_CAPACITY) {
        return 0;
    }
    const DWORD attributes = ::GetFileAttributesW(folder);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return 0;
    }
    if (name.empty()) {
        return shown_and_remembered(folder, folder_length, out, capacity);
    }
    wchar_t file[WIDE_NAME_CAPACITY];
    if (!to_wide(name, file, WIDE_NAME_CAPACITY) ||
        folder_length + 1 + std::wcslen(file) >= WIDE_NAME_CAPACITY) {
        return 0;
    }
    std::wcscpy(given, folder);
    if (folder[folder_length - 1] != L'\\') {
        std::wcscat(given, L"\\");
    }
    std::wcscat(given, file);
    const DWORD length = ::GetFullPathNameW(given, WIDE_NAME_CAPACITY, full, nullptr);
    if (length == 0 || length >= WIDE_NAME_CAPACITY) {
        return 0;
    }
    return shown_and_remembered(full, length, out, capacity);
}

std::int32_t change_directory(const char* path) {
    return ::SetCurrentDirectoryA(path) ? 0 : last_error();
}

FileKind file_kind(FileHandle file) {
    switch (::GetFileType(handle_of(file))) {
    case FILE_TYPE_DISK:
        return FileKind::regular;
    case FILE_TYPE_PIPE:
        return FileKind::pipe;
    default:
        return FileKind::other;
    }
}

// Windows has no device that refuses every write as the full device does:
// NUL and the console take what is written.
std::int32_t known_write_error(FileHandle) {
    return 0;
}

// A pipe handle here is one end of a named pipe; the server's end of the
// data arrives as ERROR_BROKEN_PIPE whatever this handle may write.
std::int32_t stop_writing_pipe(FileHandle) {
    return 0;
}

bool is_standard_stream(FileHandle file) {
    const HANDLE handle = handle_of(file);
    return handle == ::GetStdHandle(STD_INPUT_HANDLE) ||
           handle == ::GetStdHandle(STD_OUTPUT_HANDLE) ||
           handle == ::GetStdHandle(STD_ERROR_HANDLE);
}

ReadResult read_file(FileHandle file, char* destination, std::size_t count) {
    DWORD read = 0;
    const DWORD asked = static_cast<DWORD>(count < LARGEST_TRANSFER ? count : LARGEST_TRANSFER);
    if (!::ReadFile(handle_of(file), destination, asked, &read, nullptr)) {
        return {0, last_error()};
    }
    return {read, 0};
}

bool is_end_of_file_error(std::int32_t error) {
    return static_cast<DWORD>(error) == ERROR_HANDLE_EOF;
}

std::int32_t write_file(FileHandle file, const char* bytes, std::size_t count) {
    while (count > 0) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(count < LARGEST_TRANSFER ? count : LARGEST_TRANSFER);
        if (!::WriteFile(handle_of(file), bytes, chunk, &written, nullptr)) {
            return last_error();
        }
        if (written == 0) {
            return static_cast<std::int32_t>(ERROR_WRITE_FAULT);
        }
        bytes += written;
        count -= written;
    }
    return 0;
}

// SetEndOfFile cuts at the current position, which is `size`.
std::int32_t truncate_file(FileHandle file, std::uint64_t) {
    return ::SetEndOfFile(handle_of(file)) ? 0 : last_error();
}

std::int32_t close_file(FileHandle file) {
    return ::CloseHandle(handle_of(file)) ? 0 : last_error();
}

std::int32_t remove_file(const char* name) {
    return ::DeleteFileA(name) ? 0 : last_error();
}

// Names in the ANSI code page, as the checker is given them.
std::int32_t write_at_once(const char* name, std::string_view bytes) {
    HANDLE created = INVALID_HANDLE_VALUE;
    std::string partial;
    std::int32_t error = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        partial = std::string(name) + ".part" + std::to_string(attempt);
        created = ::CreateFileA(partial.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                                CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        error = created == INVALID_HANDLE_VALUE ? last_error() : 0;
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            break;
        }
    }
    if (created == INVALID_HANDLE_VALUE) {
        return error;
    }
    {
        // The name outlives the watch that holds it (declared first).
        wchar_t wide[WIDE_NAME_CAPACITY];
        const bool named = to_wide(partial, wide, WIDE_NAME_CAPACITY);
        NewFileWatch watch(named ? wide : L"");
        error = write_file(reinterpret_cast<FileHandle>(created), bytes.data(), bytes.size());
        if (!::CloseHandle(created) && error == 0) {
            error = last_error();
        }
        if (error == 0 && !::MoveFileExA(partial.c_str(), name, MOVEFILE_REPLACE_EXISTING)) {
            error = last_error();
        }
        if (error != 0) {
            ::DeleteFileA(partial.c_str());
        }
    }
    return error;
}

std::size_t error_text(std::int32_t error, char* out, std::size_t capacity) {
    DWORD size =
        ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                         static_cast<DWORD>(error), 0, out, static_cast<DWORD>(capacity), nullptr);
    // The system's texts end with a line end, which the diagnostic adds itself.
    while (size > 0 && (out[size - 1] == '\n' || out[size - 1] == '\r')) {
        --size;
    }
    return size;
}

// Windows ends no process for a refused write: WriteFile fails.
void report_refused_writes() {}

// A diagnostic line is at most a few hundred bytes.
constexpr std::size_t CONSOLE_LINE_CAPACITY = 1024;

void write_standard_error(const char* bytes, std::size_t count) {
    const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
    if (error == nullptr || error == INVALID_HANDLE_VALUE) {
        return;
    }
    DWORD written = 0;
    DWORD mode = 0;
    // A console shows its own (OEM) code page: the line goes to it as the
    // characters it holds. A file or pipe receives the bytes as they are.
    if (::GetConsoleMode(error, &mode) && count < CONSOLE_LINE_CAPACITY) {
        wchar_t wide[CONSOLE_LINE_CAPACITY];
        const int size = ::MultiByteToWideChar(CP_ACP, 0, bytes, static_cast<int>(count), wide,
                                               static_cast<int>(CONSOLE_LINE_CAPACITY));
        if (size > 0 && ::WriteConsoleW(error, wide, static_cast<DWORD>(size), &written, nullptr)) {
            return;
        }
    }
    ::WriteFile(error, bytes, static_cast<DWORD>(count), &written, nullptr);
}

std::int32_t write_standard_output(const char* bytes, std::size_t count) {
    const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    if (output == nullptr || output == INVALID_HANDLE_VALUE) {
        return static_cast<std::int32_t>(ERROR_INVALID_HANDLE);
    }
    return write_file(reinterpret_cast<FileHandle>(output), bytes, count);
}

ReadResult read_standard_input(char* destination, std::size_t count) {
    const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    if (input == nullptr || input == INVALID_HANDLE_VALUE) {
        return {0, static_cast<std::int32_t>(ERROR_INVALID_HANDLE)};
    }
    const ReadResult read = read_file(reinterpret_cast<FileHandle>(input), destination, count);
    // A pipe whose writer has gone ends the input.
    if (static_cast<DWORD>(read.error) == ERROR_BROKEN_PIPE) {
        return {0, 0};
    }
    return read;
}

const char* environment_variable(const char* name) {
    return std::getenv(name);
}

void wait_for_end() {
    for (;;) {
        ::Sleep(INFINITE);
    }
}

// The free space of the volume that holds the file, in its clusters, as the
// caller's quota leaves it and as the volume has it. Windows has no limit
// to the size of a file a process writes.
FileRoom file_room(const char* name) {
    FileRoom room;
    wchar_t wide[WIDE_NAME_CAPACITY];
    WIN32_FILE_ATTRIBUTE_DATA attributes{};
    if (!wide_name_of(name, wide, WIDE_NAME_CAPACITY) ||
        !::GetFileAttributesExW(wide, GetFileExInfoStandard, &attributes)) {
        return room;
    }
    wchar_t volume[WIDE_NAME_CAPACITY];
    ULARGE_INTEGER to_caller{};
    ULARGE_INTEGER total{};
    ULARGE_INTEGER free_on_volume{};
    DWORD sectors_per_cluster = 0;
    DWORD bytes_per_sector = 0;
    DWORD free_clusters = 0;
    DWORD clusters = 0;
    if (!::GetVolumePathNameW(wide, volume, WIDE_NAME_CAPACITY) ||
        !::GetDiskFreeSpaceExW(volume, &to_caller, &total, &free_on_volume) ||
        !::GetDiskFreeSpaceW(volume, &sectors_per_cluster, &bytes_per_sector, &free_clusters,
                             &clusters)) {
        return room;
    }
    room.size =
        (static_cast<std::uint64_t>(attributes.nFileSizeHigh) << 32) | attributes.nFileSizeLow;
    room.unit_bytes = static_cast<std::uint64_t>(sectors_per_cluster) * bytes_per_sector;
    room.known = room.unit_bytes != 0;
    room.no_space_error = static_cast<std::int32_t>(ERROR_DISK_FULL);
    if (room.known) {
        room.free_units = to_caller.QuadPart / room.unit_bytes;
        room.free_units_reserved_too = free_on_volume.QuadPart / room.unit_bytes;
    }
    return room;
}

const StatusWidth EXIT_STATUS_WIDTH = StatusWidth::whole;
const std::string_view NAME_SEPARATORS = "\\/";
const bool NAMES_IGNORE_CASE = true;

void exit_process(std::uint32_t status) {
    ::ExitProcess(status);
}

// STATUS_CONTROL_C_EXIT, what Windows gives a process ended by Ctrl+C.
const std::uint32_t INTERRUPTED_EXIT_STATUS = 0xC000013A;

namespace {

void (*console_event_handler)(ConsoleEvent) = nullptr;

BOOL WINAPI on_console_event(DWORD event) {
    ConsoleEventKind kind = ConsoleEventKind::other;
    switch (event) {
    case CTRL_C_EVENT:
        kind = ConsoleEventKind::interrupt;
        break;
    case CTRL_BREAK_EVENT:
        kind = ConsoleEventKind::break_key;
        break;
    case CTRL_CLOSE_EVENT:
        kind = ConsoleEventKind::console_closed;
        break;
    default:
        break;
    }
    console_event_handler({kind, static_cast<std::uint32_t>(event)});
    return TRUE; // reached only while the main thread ends the run
}

} // namespace

void watch_console_events(void (*handler)(ConsoleEvent event)) {
    console_event_handler = handler;
    ::SetConsoleCtrlHandler(on_console_event, TRUE);
}

void prepare_floating_point() {
    std::fenv_t saved;
    std::feholdexcept(&saved); // clears the flags and masks every exception
    std::fesetround(FE_TONEAREST);
}

} // namespace recio::platform
