// SPDX-License-Identifier: MIT
#include "recio/record_rules.hpp"

namespace recio {
namespace {

// Finds the first line end in a byte range and measures the record before it, keeping no state
// between calls.
constexpr char LINE_FEED = '\n';
constexpr char CARRIAGE_RETURN = '\r';
constexpr char END_OF_FILE_MARK = '\x1A'; // Ctrl-Z

} // namespace

LineCut cut_line(std::string_view bytes, std::size_t searched) {
    const auto* line_feed = static_cast<const char*>(
        std::memchr(bytes.data() + searched, LINE_FEED, bytes.size() - searched));
    if (line_feed == nullptr) {
        return {};
    }
    LineCut line;
    line.complete = true;
    line.length = static_cast<std::size_t>(line_feed - bytes.data());
    line.consumed = line.length + 1;
    // consumed is already set, so "\r\n" gives length 0 but consumed 2.
    if (line.length > 0 && bytes[line.length - 1] == CARRIAGE_RETURN) {
        --line.length;
    }
    // Tested after the CR is dropped, so 0x1A CR LF counts too.
    line.end_mark = line.length == 1 && bytes[0] == END_OF_FILE_MARK;
    return line;
}

} // namespace recio
