// SPDX-License-Identifier: MIT
#include "check/files.hpp"

#include "recio/platform.hpp"
#include "recio/units.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace check {
namespace {

// The name tervox shows for `file` when run in the absolute folder
// `directory`: the folder and the name, while that is shorter than
// MAX_NAME_BYTES, otherwise the name as given.
std::string shown_name(const std::string& directory, std::string_view file) {
    std::string name = directory;
    if (name.empty() || name.back() != std::filesystem::path::preferred_separator) {
        name += static_cast<char>(std::filesystem::path::preferred_separator);
    }
    name += file;
    return name.size() < recio::MAX_NAME_BYTES ? name : std::string(file);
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
                return {{}, "cannot read standard input"};
            }
            if (read.count == 0) {
                return {std::move(bytes), {}};
            }
            bytes.append(chunk, read.count);
        }
    }
    std::error_code error;
    if (std::filesystem::is_directory(name, error)) {
        return {{}, "Is a directory"};
    }
    errno = 0;
    std::ifstream in(name, std::ios::binary);
    if (!in) {
        const int code = errno;
        return {{}, code != 0 ? std::strerror(code) : "cannot be opened"};
    }
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        return {{}, "read error"};
    }
    return {std::move(bytes), {}};
}

Folder folder_of_standard_input() {
    std::error_code error;
    const std::string here = std::filesystem::current_path(error).string();
    Folder folder;
    folder.data_name = shown_name(here, hydro::DATA_FILE_NAME);
    folder.report_name = shown_name(here, hydro::REPORT_FILE_NAME);
    folder.status_width = recio::platform::EXIT_STATUS_WIDTH;
    return folder;
}

std::optional<Folder> probe_folder(const std::string& directory, const std::string& data_file,
                                   std::string& absolute) {
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::canonical(directory, error);
    if (error || !std::filesystem::is_directory(canonical, error)) {
        return std::nullopt;
    }
    absolute = canonical.string();
    Folder folder;
    folder.data_name = shown_name(absolute, hydro::DATA_FILE_NAME);
    folder.report_name = shown_name(absolute, hydro::REPORT_FILE_NAME);
    folder.status_width = recio::platform::EXIT_STATUS_WIDTH;
    // The checked file stands in for tervox.dat, whatever its name.
    const Probe data = probe((canonical / data_file).string());
    folder.data_open_error = data.error;
    folder.data_system_line = data.system_line;
    if (!data.error) {
        const Probe report = probe((canonical / hydro::REPORT_FILE_NAME).string());
        folder.report_open_error = report.error;
        folder.report_system_line = report.system_line;
        folder.report_read_only = report.read_only;
        folder.report_is_regular = report.regular;
    }
    return folder;
}

bool write_bytes(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out.flush());
}

} // namespace check
