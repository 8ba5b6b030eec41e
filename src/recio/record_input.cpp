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

// Delivers the line of `size` bytes at `start`, whose LF follows it.
void deliver(Unit& unit, std::size_t start, std::size_t size) {
    const std::size_t after = start + size + 1;
    unit.unread_size -= after - unit.unread_start;
    unit.unread_start = after;
    if (size > 0 && unit.buffer[start + size - 1] == CARRIAGE_RETURN) {
        --size;
    }
    if (size == 1 && unit.buffer[start] == END_OF_FILE_MARK) {
        io_failure(unit, Error::end_of_file);
    }
    unit.record_start = start;
    unit.record_length = size;
    unit.position = 0;
}

// Moves the incomplete line to the front and reads until a LF arrives.
void refill(Unit& unit) {
    std::memmove(unit.buffer, unit.buffer + unit.unread_start, unit.unread_size);
    unit.unread_start = 0;
    bool first_read = true;
    for (;;) {
        const std::size_t free_space = unit.capacity - unit.unread_size;
        char* destination = unit.buffer + unit.unread_size;
        const std::size_t count = read_chunk(unit, destination, free_space);
        if (count == 0) {
            io_failure(unit, Error::end_of_file);
        }
        const auto* line_feed =
            static_cast<const char*>(std::memchr(destination, LINE_FEED, count));
        unit.unread_size += count;
        if (line_feed != nullptr) {
            deliver(unit, 0, static_cast<std::size_t>(line_feed - unit.buffer));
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

void read_record(Unit& unit) {
    const char* unread = unit.buffer + unit.unread_start;
    const auto* line_feed =
        static_cast<const char*>(std::memchr(unread, LINE_FEED, unit.unread_size));
    if (line_feed == nullptr) {
        refill(unit);
        return;
    }
    deliver(unit, unit.unread_start, static_cast<std::size_t>(line_feed - unread));
}

void skip_record(std::int32_t unit_number) {
    Unit& unit = connected_unit(unit_number);
    const UnitInUse in_use(unit);
    read_record(unit);
}

} // namespace recio
