// SPDX-License-Identifier: MIT
#include "recio/record_input.hpp"

#include "recio/diagnostics.hpp"
#include "recio/units.hpp"

namespace recio {

// Turns take_line's result into the unit's current record, or into a failure; skip_record does the
// same by unit number and leaves the record unused.
void read_record(Unit& unit) {
    const LineTaken taken = take_line(
        unit, [&](char* to, std::size_t count) { return read_chunk(unit, to, count); },
        [&](std::size_t capacity) { return grow_record_buffer(unit, capacity); });
    if (taken.end == LineEnd::too_long) {
        io_failure(unit, Error::record_too_long);
    }
    // A Ctrl-Z line comes back as LineEnd::line, so end_mark needs its own test.
    if (taken.end == LineEnd::end_of_file || taken.cut.end_mark) {
        io_failure(unit, Error::end_of_file);
    }
    unit.record_start = taken.start;
    unit.record_length = taken.cut.length;
}

void skip_record(std::int32_t unit_number) {
    Unit& unit = connected_unit(unit_number);
    // Named, so it lasts until read_record returns.
    const UnitInUse in_use(unit);
    read_record(unit);
}

} // namespace recio
