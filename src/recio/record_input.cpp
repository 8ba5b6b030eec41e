// SPDX-License-Identifier: MIT
#include "recio/record_input.hpp"

#include "recio/diagnostics.hpp"
#include "recio/units.hpp"

#include <cstring>

namespace recio {
namespace {

constexpr char LINE_FEED = '\n';
constexpr char CARRIAGE_RETURN = '\r';
constexpr char END_OF_FILE_MARK = '\x1A'; // Ctrl-Z

// Makes the line cut at `start` of the buffer the current record.
void deliver(Unit& unit, std::size_t start, const LineCut& line) {
    if (line.end_mark) {
        io_failure(unit, Error::end_of_file);
    }
    unit.unread_size -= start + line.consumed - unit.unread_start;
    unit.unread_start = start + line.consumed;
    unit.record_start = start;
    unit.record_length = line.length;
}

std::string_view unread_part(const Unit& unit) {
    return {unit.buffer + unit.unread_start, unit.unread_size};
}

// Moves the incomplete line to the front and reads until a LF arrives.
void refill(Unit& unit) {
    std::memmove(unit.buffer, unit.buffer + unit.unread_start, unit.unread_size);
    unit.unread_start = 0;
    bool first_read = true;
    for (;;) {
        const std::size_t free_space = unit.capacity - unit.unread_size;
        const std::size_t searched = unit.unread_size;
        const std::size_t count = read_chunk(unit, unit.buffer + searched, free_space);
        if (count == 0) {
            io_failure(unit, Error::end_of_file);
        }
        unit.unread_size += count;
        const LineCut line = cut_line(unread_part(unit), searched);
        if (line.complete) {
            deliver(unit, 0, line);
            return;
        }
        if (count == free_space) {
            if (!grow_record_buffer(unit, unit.capacity * 2)) {
                io_failure(unit, Error::record_too_long);
            }
        } else if (!first_read) {
            io_failure(unit, Error::record_too_long);
        }
        first_read = false;
    }
}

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
    if (line.length > 0 && bytes[line.length - 1] == CARRIAGE_RETURN) {
        --line.length;
    }
    line.end_mark = line.length == 1 && bytes[0] == END_OF_FILE_MARK;
    return line;
}

void read_record(Unit& unit) {
    const LineCut line = cut_line(unread_part(unit));
    if (!line.complete) {
        refill(unit);
        return;
    }
    deliver(unit, unit.unread_start, line);
}

void skip_record(std::int32_t unit_number) {
    Unit& unit = connected_unit(unit_number);
    const UnitInUse in_use(unit);
    read_record(unit);
}

} // namespace recio
