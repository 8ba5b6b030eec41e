// SPDX-License-Identifier: MIT
#include "check/files.hpp"

#include "recio/platform.hpp"
#include "recio/units.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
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

// Opens a file as tervox's open does: the error a run would stop with and
// its system line, or whether it is read-only and regular.
struct Probe {
    std::optional<recio::Error> error;
    std::string system_line;
    bool read_only = false;
    bool regular = true;
};

Probe probe(const std::string& name) {
    const recio::FileOpening opening = recio::open_existing_file(name.c_str());
    Probe result;
    result.error = opening.error;
    if (opening.error) {
        char line[recio::DIAGNOSTIC_LINE_CAPACITY];
        result.system_line.assign(line, recio::format_system_line(line, opening.system_error));
    } else {
        result.read_only = opening.read_only;
        result.regular =
            recio::platform::file_kind(opening.file) == recio::platform::FileKind::regular;
        recio::platform::close_file(opening.file);
    }
    return result;
}

} // namespace

FileBytes read_bytes(const std::string& name) {
    if (name == "-") {
        std::string bytes;
        char chunk[1 << 16];
        for (;;) {
            const recio::platform::ReadResult read =
                recio::platform::read_standard_input(chunk, sizeof chunk);
            if (read.error != 0) {
                return {{}, Text::file_stdin_unreadable};
            }
            if (read.count == 0) {
                return {std::move(bytes), {}};
            }
            bytes.append(chunk, read.count);
        }
    }
    if (!absolute_in(name, "").empty()) {
        return {{}, Text::file_is_directory};
    }
    errno = 0;
    std::ifstream in(name, std::ios::binary);
    if (!in) {
        const int code = errno;
        // The two reasons met every day in both languages; any other in the C
        // library's words.
        if (code == ENOENT) {
            return {{}, Text::file_no_such_file};
        }
        if (code == EACCES) {
            return {{}, Text::file_permission_denied};
        }
        return {{},
                code != 0 ? Message(Text::file_system_reason, {arg("reason", std::strerror(code))})
                          : Message(Text::file_unopenable)};
    }
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        return {{}, Text::file_read_error};
    }
    return {std::move(bytes), {}};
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
        return std::nullopt;
    }
    Folder folder;
    folder.data_name = shown_name(directory, hydro::DATA_FILE_NAME);
    folder.report_name = shown_name(directory, hydro::REPORT_FILE_NAME);
    folder.status_width = recio::platform::EXIT_STATUS_WIDTH;
    if (files == FolderFiles::assumed_writable) {
        return folder;
    }
    // The checked file stands in for tervox.dat, whatever its name. Each
    // name is made right before its open, which goes by it.
    const Probe data = probe(absolute_in(directory, data_file));
    folder.data_open_error = data.error;
    folder.data_system_line = data.system_line;
    if (!data.error) {
        const Probe report = probe(absolute_in(directory, hydro::REPORT_FILE_NAME));
        folder.report_open_error = report.error;
        folder.report_system_line = report.system_line;
        folder.report_read_only = report.read_only;
        folder.report_is_regular = report.regular;
    }
    return folder;
}

Message replace_bytes(const std::string& name, const std::string& bytes) {
    using recio::platform::ReplaceOutcome;
    const recio::platform::ReplaceResult result =
        recio::platform::replace_file(name.c_str(), bytes);
    switch (result.outcome) {
    case ReplaceOutcome::replaced:
        return {};
    case ReplaceOutcome::in_use:
        return Text::main_fix_in_use;
    case ReplaceOutcome::link:
        return Text::main_fix_link;
    case ReplaceOutcome::not_regular:
        return Text::main_fix_not_regular;
    case ReplaceOutcome::failed:
        break;
    }
    char reason[recio::DIAGNOSTIC_LINE_CAPACITY];
    const std::size_t length = recio::platform::error_text(result.error, reason, sizeof reason);
    return {Text::main_fix_failed, {arg("reason", std::string(reason, length))}};
}

bool write_bytes(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out.flush());
}

} // namespace check
