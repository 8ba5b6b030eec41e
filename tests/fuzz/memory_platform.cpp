// SPDX-License-Identifier: MIT
#include "fuzz/memory_platform.hpp"

#include "recio/platform.hpp"

#include <cerrno>
#include <cstring>
#include <vector>

namespace memory_platform {
namespace {

constexpr std::string_view DIRECTORY = "/fuzz/";
// A handle is this base plus the file's index in open_files, so the first open after a reset gives
// 100 and the second 101.
constexpr recio::platform::FileHandle FIRST_HANDLE = 100;

bool line_by_line = false;
// Points into the map of files(), whose entries stay in place while others are added. Erasing an
// open file would leave its pointer dangling. Closing removes nothing, so a handle's number is not
// used again before reset().
std::vector<MemoryFile*> open_files;

MemoryFile* file_of(recio::platform::FileHandle handle) {
    // A handle below the base, such as -1, wraps to a huge index here, so the one comparison below
    // turns away both ends.
    const auto index = static_cast<std::size_t>(handle - FIRST_HANDLE);
    return index < open_files.size() ? open_files[index] : nullptr;
}

} // namespace

std::map<std::string, MemoryFile>& files() {
    static std::map<std::string, MemoryFile> all;
    return all;
}

void deliver_line_by_line(bool on) {
    line_by_line = on;
}

std::string& standard_error() {
    static std::string text;
    return text;
}

// Also turns line-by-line delivery off, so a harness must choose it after this call.
void reset() {
    files().clear();
    open_files.clear();
    standard_error().clear();
    line_by_line = false;
}

std::string resolved(const std::string& name) {
    return std::string(DIRECTORY) + name;
}

} // namespace memory_platform

namespace recio::platform {

using memory_platform::files;

OpenResult open_existing(const char* name, Access) {
    // Looks up without operator[], which would create the missing file.
    const auto found = files().find(name);
    if (found == files().end()) {
        return {-1, ENOENT};
    }
    if (found->second.open_error != 0) {
        return {-1, found->second.open_error};
    }
    // The position belongs to the file, not the handle: opening again rewinds it for every handle
    // on that file. The content is kept.
    found->second.position = 0;
    memory_platform::open_files.push_back(&found->second);
    return {memory_platform::FIRST_HANDLE +
                static_cast<FileHandle>(memory_platform::open_files.size() - 1),
            0};
}

OpenFailure classify_open_error(std::int32_t error) {
    return error == ENOENT   ? OpenFailure::not_found
           : error == EACCES ? OpenFailure::access_denied
                             : OpenFailure::other;
}

bool write_access_denied(std::int32_t) {
    return false;
}

std::size_t absolute_name(std::string_view name, char* out, std::size_t capacity) {
    const std::string full = memory_platform::resolved(std::string(name));
    // Leaves room for the closing null: "/fuzz/a" has 7 characters and needs a capacity of 8.
    if (full.size() >= capacity) {
        return 0;
    }
    std::memcpy(out, full.c_str(), full.size() + 1);
    return full.size();
}

std::int32_t change_directory(const char*) {
    return 0;
}

FileKind file_kind(FileHandle) {
    return FileKind::regular;
}

std::int32_t stop_writing_pipe(FileHandle) {
    return 0;
}

bool is_standard_stream(FileHandle) {
    return false;
}

ReadResult read_file(FileHandle handle, char* destination, std::size_t count) {
    memory_platform::MemoryFile& file = *memory_platform::file_of(handle);
    // At the end of the content this is 0, returned without an error. The position must not exceed
    // the size, or the subtraction wraps.
    std::size_t n = std::min(count, file.content.size() - file.position);
    if (memory_platform::line_by_line) {
        const std::size_t line_feed = file.content.find('\n', file.position);
        if (line_feed != std::string::npos) {
            // Counts the line feed itself: from position 0 in "ab\ncd" at most 3 bytes are read.
            n = std::min(n, line_feed + 1 - file.position);
        }
    }
    std::memcpy(destination, file.content.data() + file.position, n);
    file.position += n;
    return {n, 0};
}

bool is_end_of_file_error(std::int32_t) {
    return false;
}

std::int32_t write_file(FileHandle handle, const char* bytes, std::size_t count) {
    memory_platform::MemoryFile& file = *memory_platform::file_of(handle);
    // Tested first, so a refused write changes neither content nor position.
    if (file.write_error != 0) {
        return file.write_error;
    }
    // Overwrites what overlaps and appends the rest: 5 bytes at position 8 of 10 replace 2 and
    // leave 13.
    file.content.replace(file.position, std::min(count, file.content.size() - file.position), bytes,
                         count);
    file.position += count;
    return 0;
}

std::int32_t truncate_file(FileHandle handle, std::uint64_t size) {
    memory_platform::MemoryFile& file = *memory_platform::file_of(handle);
    file.content.resize(static_cast<std::size_t>(size));
    return 0;
}

std::int32_t close_file(FileHandle) {
    return 0;
}

std::size_t error_text(std::int32_t error, char* out, std::size_t capacity) {
    // Needs a capacity of at least 1. No closing null is written, so the caller must go by the
    // returned length.
    const std::size_t n = std::min(std::strlen(std::strerror(error)), capacity - 1);
    std::memcpy(out, std::strerror(error), n);
    return n;
}

void report_refused_writes() {}

void write_standard_error(const char* bytes, std::size_t count) {
    memory_platform::standard_error().append(bytes, count);
}

std::int32_t write_standard_output(const char*, std::size_t) {
    return 0;
}

ReadResult read_standard_input(char*, std::size_t) {
    return {0, 0};
}

const char* environment_variable(const char*) {
    return nullptr;
}

void wait_for_end() {
    std::abort(); // no console event reaches a run in memory
}

const StatusWidth EXIT_STATUS_WIDTH = StatusWidth::whole;
const std::string_view NAME_SEPARATORS = "/";
const bool NAMES_IGNORE_CASE = false;

void exit_process(std::uint32_t status) {
    // Unwinds to the harness's catch, so no function on the way may be noexcept.
    throw memory_platform::RunEnded{status};
}

const std::uint32_t INTERRUPTED_EXIT_STATUS = 130;

void watch_console_events(void (*)(ConsoleEvent)) {}

void prepare_floating_point() {}

} // namespace recio::platform
