// SPDX-License-Identifier: MIT
// The files a run meets in a data file's folder, found by opening them as
// tervox opens them: its own name resolution and open, with their share
// locks, closed again at once. Nothing is written or created.
#include "check/check.hpp"
#include "hydro/data_file.hpp"
#include "recio/platform.hpp"
#include "recio/units.hpp"

#include <filesystem>
#include <system_error>

namespace check {
namespace {

std::string resolved(std::string_view given) {
    char name[recio::MAX_NAME_BYTES + 1];
    const std::size_t size = recio::resolve_file_name(given, name);
    return {name, size};
}

// Opens a file as open_old does: the error a run would stop with, or
// whether it is read-only and regular.
struct Probe {
    std::optional<recio::Error> error;
    std::int32_t system_error = 0;
    bool read_only = false;
    bool regular = true;
};

Probe probe(const std::string& name) {
    const recio::FileOpening opening = recio::open_existing_file(name.c_str());
    Probe result;
    result.error = opening.error;
    result.system_error = opening.system_error;
    if (!opening.error) {
        result.read_only = opening.read_only;
        result.regular =
            recio::platform::file_kind(opening.file) == recio::platform::FileKind::regular;
        recio::platform::close_file(opening.file);
    }
    return result;
}

} // namespace

Folder folder_of_standard_input() {
    Folder folder;
    folder.data_name = resolved(hydro::DATA_FILE_NAME);
    folder.report_name = resolved(hydro::REPORT_FILE_NAME);
    return folder;
}

std::optional<Folder> probe_folder(const std::string& directory, const std::string& data_file) {
    std::error_code error;
    const std::filesystem::path previous = std::filesystem::current_path(error);
    if (error || recio::platform::change_directory(directory.c_str()) != 0) {
        return std::nullopt;
    }
    Folder folder = folder_of_standard_input();
    // The checked file stands in for tervox.dat, whatever its name.
    const Probe data = probe(resolved(data_file));
    folder.data_open_error = data.error;
    folder.data_system_error = data.system_error;
    if (!data.error) {
        const Probe report = probe(folder.report_name);
        folder.report_open_error = report.error;
        folder.report_system_error = report.system_error;
        folder.report_read_only = report.read_only;
        folder.report_is_regular = report.regular;
    }
    recio::platform::change_directory(previous.string().c_str());
    return folder;
}

} // namespace check
