// SPDX-License-Identifier: MIT
#include "check/files.hpp"

#include "hydro/run_files.hpp"
#include "recio/platform.hpp"
#include "recio/units.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace check {
namespace {

// Room for an absolute name, of a folder or of a file in it.
constexpr std::size_t NAME_ROOM = 4096;

// The absolute name of `file` in `directory` (of the folder itself for an
// empty `file`), as a run there would make it; empty when the folder
// cannot be found.
std::string absolute_in(std::string_view directory, std::string_view file) {
    std::string name(NAME_ROOM, '\0');
    name.resize(recio::platform::absolute_name_in(directory, file, name.data(), name.size()));
    return name;
}

// The name tervox shows for `file` when run in `directory`: its absolute
// name while that is shorter than MAX_NAME_BYTES, otherwise the name as
// given.
std::string shown_name(std::string_view directory, std::string_view file) {
    const std::string name = absolute_in(directory, file);
    return !name.empty() && name.size() < recio::MAX_NAME_BYTES ? name : std::string(file);
}

// Opens a file as tervox's open does, without its lock, so that a run
// beside the probe never meets the probe: the error a run would stop with
// and its system line, or whether it is read-only and regular. The lock a
// run would meet is its own data file's, where the report is the same file
// (a link): `held`, the probe of the data file, stands for it. The file
// stays open until the probe ends.
struct Probe {
    std::optional<recio::Error> error;
    std::string system_line;
    bool read_only = false;
    bool regular = true;
    std::int32_t write_error = 0; // a device that refuses every write: its error
    std::optional<recio::platform::FileHandle> file;

    Probe(const std::string& name, const Probe* held) {
        const recio::FileOpening opening =
            recio::open_existing_file(name.c_str(), recio::platform::open_unlocked);
        error = opening.error;
        if (opening.error) {
            system_line = system_line_of(opening.system_error);
            return;
        }
        // tervox locks a file it reads and writes for itself alone, one it
        // only reads shared: the second open of one file fails unless both
        // only read, and so does an open of a file that another program
        // (a run) holds so.
        using recio::platform::HeldLock;
        const HeldLock other = recio::platform::held_lock(opening.file);
        const bool meets_own = held != nullptr && held->file &&
                               recio::platform::same_file(*held->file, opening.file) &&
                               !(held->read_only && opening.read_only);
        if (meets_own || other == HeldLock::exclusive ||
            (other == HeldLock::shared && !opening.read_only)) {
            recio::platform::close_file(opening.file);
            error = recio::open_error_of(recio::platform::HELD_ERROR);
            system_line = system_line_of(recio::platform::HELD_ERROR);
            return;
        }
        file = opening.file;
        read_only = opening.read_only;
        const recio::platform::FileKind kind = recio::platform::file_kind(opening.file);
        regular = kind == recio::platform::FileKind::regular;
        if (kind == recio::platform::FileKind::other && !read_only) {
            write_error = recio::platform::known_write_error(opening.file);
        }
    }
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;
    ~Probe() {
        if (file) {
            recio::platform::close_file(*file);
        }
    }

    static std::string system_line_of(std::int32_t code) {
        char line[recio::DIAGNOSTIC_LINE_CAPACITY];
        return {line, recio::format_system_line(line, code)};
    }
};

// The name by which a file in `directory` is opened: its absolute name, or
// where that is too long for the system, the name joined to the folder as
// given (a run there opens it by its bare name).
std::string name_to_open(const std::string& directory, std::string_view file) {
    std::string name = absolute_in(directory, file);
    if (name.empty()) {
        name = directory + std::string(recio::platform::NAME_SEPARATORS.substr(0, 1)) +
               std::string(file);
    }
    return name;
}

bool is_folder(const std::string& directory) {
    std::error_code ignored;
    return std::filesystem::is_directory(directory, ignored);
}

} // namespace

namespace {

// Up to INPUT_LIMIT bytes from `read` (bytes read into `to`, 0 at the end,
// or an error), noting whether more follow. The room for the bytes is taken
// once: `expected` is the size where it is known (a disk file's).
template <typename Read>
FileBytes read_limited(Read&& read, std::size_t expected) {
    FileBytes file;
    file.bytes.reserve(std::min(expected, INPUT_LIMIT) + 1);
    char chunk[1 << 16];
    for (;;) {
        const std::size_t wanted = std::min(sizeof chunk, INPUT_LIMIT + 1 - file.bytes.size());
        const std::optional<std::size_t> count = read(chunk, wanted);
        if (!count) {
            file.bytes.clear();
            return file;
        }
        if (*count == 0) {
            return file;
        }
        file.bytes.append(chunk, *count);
        if (file.bytes.size() > INPUT_LIMIT) {
            file.bytes.resize(INPUT_LIMIT);
            file.cut = true;
            return file;
        }
    }
}

} // namespace

FileBytes read_bytes(const std::string& name) {
    if (name == "-") {
        bool failed = false;
        FileBytes file = read_limited(
            [&](char* to, std::size_t count) -> std::optional<std::size_t> {
                const recio::platform::ReadResult read =
                    recio::platform::read_standard_input(to, count);
                failed = read.error != 0;
                return failed ? std::nullopt : std::optional<std::size_t>(read.count);
            },
            INPUT_LIMIT);
        if (failed) {
            file.failure = Text::file_stdin_unreadable;
        }
        return file;
    }
    if (!absolute_in(name, "").empty()) {
        FileBytes folder;
        folder.failure = Text::file_is_directory;
        return folder;
    }
    // Opened without waiting (a named pipe without a writer is read to its
    // end at once) and without a lock that a run could meet.
    const recio::platform::OpenResult opened =
        recio::platform::open_unlocked(name.c_str(), recio::platform::Access::read_only);
    if (opened.error != 0) {
        // The two reasons met every day in both languages; any other in the
        // system's words.
        FileBytes file;
        switch (recio::platform::common_failure(opened.error)) {
        case recio::platform::CommonFailure::no_such_file:
            file.failure = Text::file_no_such_file;
            break;
        case recio::platform::CommonFailure::permission_denied:
            file.failure = Text::file_permission_denied;
            break;
        case recio::platform::CommonFailure::other:
            file.failure =
                Message(Text::file_system_reason, {arg("reason", system_reason(opened.error))});
            break;
        }
        file.denied = recio::platform::classify_open_error(opened.error) ==
                      recio::platform::OpenFailure::access_denied;
        return file;
    }
    const recio::platform::FileStamp stamp = recio::platform::file_stamp(opened.file);
    const bool regular =
        recio::platform::file_kind(opened.file) == recio::platform::FileKind::regular;
    bool failed = false;
    FileBytes file = read_limited(
        [&](char* to, std::size_t count) -> std::optional<std::size_t> {
            const recio::platform::ReadResult read =
                recio::platform::read_file(opened.file, to, count);
            failed = read.error != 0 && !recio::platform::is_end_of_file_error(read.error);
            return failed ? std::nullopt : std::optional<std::size_t>(read.count);
        },
        regular&& stamp.known
            ? static_cast<std::size_t>(std::min<std::uint64_t>(stamp.size, INPUT_LIMIT))
            : INPUT_LIMIT);
    recio::platform::close_file(opened.file);
    if (failed) {
        file.failure = Text::file_read_error;
    }
    file.stamp = stamp;
    return file;
}

Folder folder_of_standard_input() {
    Folder folder;
    folder.data_name = shown_name(".", hydro::DATA_FILE_NAME);
    folder.report_name = shown_name(".", hydro::REPORT_FILE_NAME);
    folder.status_width = recio::platform::EXIT_STATUS_WIDTH;
    return folder;
}

NameInFolder split_name(const std::string& name) {
    const std::size_t separator = name.find_last_of(recio::platform::NAME_SEPARATORS);
    if (separator == std::string::npos) {
        return {".", name};
    }
    // "/x" is the file x in the root folder.
    return {name.substr(0, separator == 0 ? 1 : separator), name.substr(separator + 1)};
}

bool names_data_file(const std::string& name) {
    const std::string file = split_name(name).file;
    const auto same = [](char a, char b) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return recio::platform::NAMES_IGNORE_CASE ? lower(a) == lower(b) : a == b;
    };
    return std::equal(file.begin(), file.end(), hydro::DATA_FILE_NAME.begin(),
                      hydro::DATA_FILE_NAME.end(), same);
}

std::optional<Folder> probe_folder(const std::string& directory, const std::string& data_file,
                                   std::string& absolute, FolderFiles files) {
    absolute = absolute_in(directory, "");
    if (absolute.empty()) {
        // A folder whose absolute name is longer than the system gives.
        if (!is_folder(directory)) {
            return std::nullopt;
        }
        absolute = directory;
    }
    Folder folder;
    folder.data_name = shown_name(directory, hydro::DATA_FILE_NAME);
    folder.report_name = shown_name(directory, hydro::REPORT_FILE_NAME);
    folder.status_width = recio::platform::EXIT_STATUS_WIDTH;
    if (files == FolderFiles::assumed_writable) {
        return folder;
    }
    // The files are opened as a run opens them, and each probe holds its file
    // open until the folder is probed: the report is opened while the data
    // file is held, and meets it where a run would meet its lock. No lock is
    // taken. The checked file stands in for tervox.dat, whatever its name.
    // Each name is made right before its open, which goes by it.
    std::array<std::optional<Probe>, hydro::RUN_FILES.size()> probes;
    std::size_t opened = 0;
    const Probe* data_probe = nullptr;
    hydro::open_in_run_order([&](const hydro::RunFile& file) {
        const bool data = file.unit == recio::DATA_UNIT;
        const Probe& probe = probes[opened++].emplace(
            name_to_open(directory, data ? std::string_view(data_file) : file.name),
            data ? nullptr : data_probe);
        if (data) {
            data_probe = &probe;
            folder.data_open_error = probe.error;
            folder.data_system_line = probe.system_line;
        } else {
            folder.report_open_error = probe.error;
            folder.report_system_line = probe.system_line;
            folder.report_read_only = probe.read_only;
            folder.report_is_regular = probe.regular;
            if (probe.write_error != 0) {
                folder.report_writes_fail = true;
                folder.report_system_line = Probe::system_line_of(probe.write_error);
            }
        }
        return probe.error;
    });
    // The room the report's lines meet where they make the file longer.
    if (!folder.report_open_error && !folder.report_read_only && folder.report_is_regular) {
        folder.report_room =
            recio::platform::file_room(name_to_open(directory, hydro::REPORT_FILE_NAME).c_str());
        folder.report_no_space_line = Probe::system_line_of(folder.report_room.no_space_error);
        folder.report_too_large_line = Probe::system_line_of(folder.report_room.too_large_error);
    }
    return folder;
}

Message replace_bytes(const std::string& name, const FileBytes& read, const std::string& bytes) {
    using recio::platform::ReplaceOutcome;
    const recio::platform::ReplaceResult result =
        recio::platform::replace_file(name.c_str(), read.stamp, read.bytes, bytes);
    switch (result.outcome) {
    case ReplaceOutcome::replaced:
        return {};
    case ReplaceOutcome::in_use:
        return Text::main_fix_in_use;
    case ReplaceOutcome::held_by_fix:
        return Text::main_fix_held_by_check;
    case ReplaceOutcome::changed:
        return Text::main_fix_changed;
    case ReplaceOutcome::owner_not_kept:
        return {Text::main_fix_owner_not_kept, {arg("reason", system_reason(result.error))}};
    case ReplaceOutcome::attribute_not_kept:
        return {Text::main_fix_attribute_not_kept,
                {arg("attribute", result.attribute), arg("reason", system_reason(result.error))}};
    case ReplaceOutcome::link:
        return Text::main_fix_link;
    case ReplaceOutcome::not_regular:
        return Text::main_fix_not_regular;
    case ReplaceOutcome::failed:
        break;
    }
    return {Text::main_fix_failed, {arg("reason", system_reason(result.error))}};
}

namespace {

bool ends_with_extension(std::string_view name, std::string_view extension) {
    if (name.size() < extension.size()) {
        return false;
    }
    const std::string_view end = name.substr(name.size() - extension.size());
    return std::equal(end.begin(), end.end(), extension.begin(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
}

// The same file by two names (links counted), where the platform tells.
bool same_file(const std::string& a, const std::string& b) {
    std::error_code unknown;
    return std::filesystem::equivalent(a, b, unknown) && !unknown;
}

// How an SVG picture begins, after any blanks: its XML declaration or its
// element.
bool begins_as_picture(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    char start[64] = {};
    in.read(start, sizeof start);
    std::string_view text(start, static_cast<std::size_t>(in.gcount()));
    text.remove_prefix(std::min(text.size(), text.find_first_not_of(" \t\r\n")));
    return text.starts_with("<?xml") || text.starts_with("<svg");
}

} // namespace

Message picture_refusal(const std::string& name, const std::vector<std::string>& checked) {
    if (ends_with_extension(name, ".dat") || ends_with_extension(name, ".out")) {
        return {Text::picture_refused_name, {arg("file", name)}};
    }
    for (const std::string& file : checked) {
        if (file == "-") {
            continue;
        }
        const NameInFolder place = split_name(file);
        if (same_file(name, file) ||
            same_file(name, name_to_open(place.directory, hydro::REPORT_FILE_NAME))) {
            return {Text::picture_refused_input, {arg("file", name)}};
        }
    }
    // A named pipe or a device is never opened to see how it begins: it is
    // no picture.
    std::error_code unknown;
    if (std::filesystem::exists(name, unknown) &&
        (!std::filesystem::is_regular_file(name, unknown) || !begins_as_picture(name))) {
        return {Text::picture_refused_not_svg, {arg("file", name)}};
    }
    return {};
}

std::int32_t write_picture(const std::string& name, const std::string& bytes) {
    return recio::platform::write_at_once(name.c_str(), bytes);
}

std::string system_reason(std::int32_t error) {
    char text[512];
    const std::size_t length = recio::platform::error_text(error, text, sizeof text);
    return length != 0 ? std::string(text, length) : "error " + std::to_string(error);
}

} // namespace check
