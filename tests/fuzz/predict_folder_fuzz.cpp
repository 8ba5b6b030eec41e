// SPDX-License-Identifier: MIT
// The checker's prediction held to the run in every kind of folder a run
// may meet, for any bytes: the report missing, on a device that refuses
// every write, locked by the run's own hold on the data file (a report
// linked to it), and a data file the user may not open. For each, tervox
// runs on the file in memory and the checker is given the folder as its
// probe finds it; the two must agree on the exit status, every byte of
// standard error and the report, and the checker must call the file an
// error exactly when the run stops.
#include "check/check.hpp"
#include "fuzz/memory_platform.hpp"
#include "fuzz/property.hpp"
#include "hydro/run.hpp"
#include "recio/diagnostics.hpp"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string system_line(std::int32_t error) {
    char line[recio::DIAGNOSTIC_LINE_CAPACITY];
    return {line, recio::format_system_line(line, error)};
}

enum class SetUp { report_missing, report_refuses_writes, report_locked, data_denied, count };

void check_in_folder(std::string_view bytes, SetUp set_up) {
    memory_platform::reset();
    auto& files = memory_platform::files();
    const std::string data_name = memory_platform::resolved("tervox.dat");
    const std::string report_name = memory_platform::resolved("tervox.out");
    files[data_name].content = std::string(bytes);
    files[report_name].content = fuzz::OLD_REPORT;

    const std::string resolved = memory_platform::resolved("");
    check::Folder folder = check::writable_folder(
        std::string_view(resolved).substr(0, resolved.size() - 1), '/', recio::StatusWidth::whole);
    switch (set_up) {
    case SetUp::report_missing:
        files.erase(report_name);
        folder.report_open_error = recio::Error::file_not_found;
        folder.report_system_line = system_line(ENOENT);
        break;
    case SetUp::report_refuses_writes:
        files[report_name].write_error = ENOSPC;
        folder.report_writes_fail = true;
        folder.report_system_line = system_line(ENOSPC);
        break;
    case SetUp::report_locked:
        files[report_name].open_error = EWOULDBLOCK;
        folder.report_open_error = recio::Error::open_failure;
        folder.report_system_line = system_line(EWOULDBLOCK);
        break;
    case SetUp::data_denied:
        files[data_name].open_error = EACCES;
        folder.data_open_error = recio::Error::permission_denied;
        folder.data_system_line = system_line(EACCES);
        break;
    case SetUp::count:
        break;
    }

    std::uint32_t status = 0;
    try {
        recio::start_run();
        hydro::run();
    } catch (const memory_platform::RunEnded& end) {
        status = end.status;
    }

    // A data file the user may not open is not read by the checker either.
    const check::FileCheck checked = set_up == SetUp::data_denied
                                         ? check::check_unopened(folder)
                                         : check::check_file(bytes, folder);
    const check::RunPrediction& prediction = checked.prediction;
    fuzz::check(prediction.exit_status == status);
    fuzz::check(prediction.standard_error == memory_platform::standard_error());
    if (files.contains(report_name)) {
        fuzz::check(files[report_name].content == (prediction.report_lines.empty()
                                                       ? fuzz::OLD_REPORT
                                                       : fuzz::joined(prediction.report_lines)));
    }
    fuzz::check(prediction.stop.has_value() == (status != 0));
    fuzz::check(checked.has(check::Level::error) == (status != 0));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (int set_up = 0; set_up < static_cast<int>(SetUp::count); ++set_up) {
        check_in_folder(bytes, static_cast<SetUp>(set_up));
    }
    return 0;
}
