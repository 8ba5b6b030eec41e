// SPDX-License-Identifier: MIT
// The platform on Windows (Win32), built with mingw-w64.
//
// Files are opened with CreateFileA and the share mode FILE_SHARE_READ, so
// other programs may read a connected file but not write it, and a file that
// another program holds for writing cannot be opened (a sharing violation).
// Console control events arrive through SetConsoleCtrlHandler, on a thread
// of the system's.
#include "recio/platform.hpp"

#include <cfenv>
#include <cstdlib>
#include <cstring>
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

} // namespace

OpenResult open_existing(const char* name, Access access) {
    const DWORD rights =
        access == Access::read_write ? (GENERIC_READ | GENERIC_WRITE) : GENERIC_READ;
    const HANDLE file = ::CreateFileA(name, rights, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return {-1, last_error()};
    }
    return {reinterpret_cast<FileHandle>(file), 0};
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

std::size_t absolute_name(std::string_view name, char* out, std::size_t capacity) {
    char given[MAX_PATH + 1];
    if (name.size() > MAX_PATH) {
        return 0;
    }
    std::memcpy(given, name.data(), name.size());
    given[name.size()] = '\0';
    const DWORD size = ::GetFullPathNameA(given, static_cast<DWORD>(capacity), out, nullptr);
    return size == 0 || size >= capacity ? 0 : size;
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

void write_standard_error(const char* bytes, std::size_t count) {
    const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
    DWORD written = 0;
    if (error != nullptr && error != INVALID_HANDLE_VALUE) {
        ::WriteFile(error, bytes, static_cast<DWORD>(count), &written, nullptr);
    }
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

std::uint32_t visible_exit_status(std::uint32_t status) {
    return status;
}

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
