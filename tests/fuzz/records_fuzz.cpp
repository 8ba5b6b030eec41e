// SPDX-License-Identifier: MIT
// Record input from memory, whole or line by line as from a pipe. The
// records delivered are exactly the file's complete lines, each less one
// trailing CR, in order, up to a line that is the single byte 0x1A; then
// the read ends with end-of-file (24), or with 22 when an unterminated last
// line needed more than one read.
#include "fuzz/memory_platform.hpp"
#include "fuzz/property.hpp"
#include "recio/record_input.hpp"
#include "recio/units.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    memory_platform::reset();
    memory_platform::deliver_line_by_line((data[0] & 1) != 0);
    const std::string content(reinterpret_cast<const char*>(data + 1), size - 1);
    memory_platform::files()[memory_platform::resolved("tervox.dat")].content = content;

    // The lines the records must be, found here without the reader's code.
    std::vector<std::string> lines;
    bool end_of_file_mark = false;
    std::size_t start = 0;
    for (std::size_t lf = content.find('\n'); lf != std::string::npos;
         start = lf + 1, lf = content.find('\n', start)) {
        std::string line = content.substr(start, lf - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line == "\x1A") {
            end_of_file_mark = true;
            break;
        }
        lines.push_back(line);
    }
    const bool unterminated_tail = !end_of_file_mark && start < content.size();

    std::size_t delivered = 0;
    try {
        recio::open_old(recio::DATA_UNIT, "tervox.dat");
        recio::Unit& unit = recio::connected_unit(recio::DATA_UNIT);
        for (;;) {
            recio::read_record(unit);
            fuzz::check(delivered < lines.size());
            const std::string_view record(unit.buffer + unit.record_start, unit.record_length);
            fuzz::check(record == lines[delivered]);
            ++delivered;
        }
    } catch (const memory_platform::RunEnded& end) {
        fuzz::check(delivered == lines.size());
        fuzz::check(end.status == 0xC0000018u || (end.status == 0xC0000016u && unterminated_tail));
    }
    return 0;
}
