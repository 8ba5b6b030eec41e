// SPDX-License-Identifier: MIT
// A whole data file through the complete run, in one process. Whatever the
// file holds, the run ends with success or with the diagnostic of a short
// file (24), an over-long line (22) or an unreadable value (64); the report
// holds whole lines of at most 29 bytes, 34 of them after a success and at
// most 29 after a failure, or its old content when nothing was written.
#include "fuzz/memory_platform.hpp"
#include "fuzz/property.hpp"
#include "hydro/run.hpp"
#include "recio/diagnostics.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// The number of CR LF ended lines of at most 29 bytes, or -1 if the text is
// not made of such lines.
int report_lines(const std::string& report) {
    int lines = 0;
    std::size_t start = 0;
    while (start < report.size()) {
        const std::size_t end = report.find("\r\n", start);
        if (end == std::string::npos || end - start > 29) {
            return -1;
        }
        ++lines;
        start = end + 2;
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    memory_platform::reset();
    memory_platform::files()[memory_platform::resolved("tervox.dat")].content =
        std::string(reinterpret_cast<const char*>(data), size);
    memory_platform::files()[memory_platform::resolved("tervox.out")].content = fuzz::OLD_REPORT;
    std::uint32_t status = 0xFFFFFFFFu;
    try {
        recio::start_run();
        hydro::run();
    } catch (const memory_platform::RunEnded& end) {
        status = end.status;
    }
    const std::string& report =
        memory_platform::files()[memory_platform::resolved("tervox.out")].content;
    const std::string& errors = memory_platform::standard_error();
    const int lines = report_lines(report);
    if (status == 0) {
        fuzz::check(errors.empty());
        fuzz::check(lines == 34);
    } else {
        fuzz::check(status == 0xC0000018u || status == 0xC0000016u || status == 0xC0000040u);
        fuzz::check(errors.rfind("tervox: severe (", 0) == 0);
        fuzz::check(errors.find('\n') == errors.size() - 1);
        fuzz::check(report == fuzz::OLD_REPORT || (lines >= 4 && lines <= 29));
    }
    return 0;
}
