// SPDX-License-Identifier: MIT
// Record input: cutting the bytes of a file connected for reading into
// records (lines), in the unit's own buffer.
#pragma once

#include "recio/record_rules.hpp"

#include <cstddef>
#include <cstdint>

namespace recio {

struct Unit;

// Makes the next line of the unit's file its current record, at column 1,
// by take_line. A last line without LF is never delivered, and the 0x1A line
// counts as the end of the file: both end the run with error 24, or with
// error 22 when the last line outgrew the buffer. Records are places in the
// buffer, never copied.
void read_record(Unit& unit);

// Reads one record of the unit and ignores it, whatever its length.
void skip_record(std::int32_t unit_number);

} // namespace recio
