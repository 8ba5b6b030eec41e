// SPDX-License-Identifier: MIT
// The checker's prediction held to the run itself, for any bytes: tervox
// runs on the file in memory, the checker reads the same bytes for a folder
// where both files open and the report can be written, and the two must
// agree on the exit status, every byte of standard error and every line of
// the report. The checker must also call the file an error exactly when the
// run stops.
#include "check/check.hpp"
#include "fuzz/memory_platform.hpp"
#include "fuzz/property.hpp"
#include "hydro/run.hpp"
#include "recio/diagnostics.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    memory_platform::reset();
    memory_platform::files()[memory_platform::resolved("tervox.dat")].content = std::string(bytes);
    memory_platform::files()[memory_platform::resolved("tervox.out")].content = fuzz::OLD_REPORT;
    std::uint32_t status = 0;
    try {
        recio::start_run();
        hydro::run();
    } catch (const memory_platform::RunEnded& end) {
        status = end.status;
    }

    // The memory platform's folder, whose names it resolves as "/fuzz/NAME".
    const std::string resolved = memory_platform::resolved("");
    const check::Folder folder = check::writable_folder(
        std::string_view(resolved).substr(0, resolved.size() - 1), '/', recio::StatusWidth::whole);
    const check::FileCheck checked = check::check_file(bytes, folder);
    const check::RunPrediction& prediction = checked.prediction;

    fuzz::check(prediction.exit_status == status);
    fuzz::check(prediction.standard_error == memory_platform::standard_error());
    const std::string& report =
        memory_platform::files()[memory_platform::resolved("tervox.out")].content;
    fuzz::check(report == (prediction.report_lines.empty()
                               ? fuzz::OLD_REPORT
                               : fuzz::joined(prediction.report_lines)));
    fuzz::check(prediction.stop.has_value() == (status != 0));
    fuzz::check(checked.has(check::Level::error) == (status != 0));
    return 0;
}
