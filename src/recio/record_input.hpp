// SPDX-License-Identifier: MIT
// Record input: cutting the bytes of a file connected for reading into
// records (lines), in the unit's own buffer.
#pragma once

#include <cstdint>

namespace recio {

struct Unit;

// Makes the next line of the unit's file its current record, at column 1.
// LF ends a line and one CR before it is dropped, so LF and CR LF both work
// and an empty line is a record of length 0. A last line without LF is never
// delivered, and a line holding only the byte 0x1A counts as the end of the
// file: both end the run with error 24. Records are places in the buffer,
// never copied; a refill moves only the incomplete line to the front, asks
// for all the free space, and doubles the buffer for a line that does not
// fit. A second short read within one refill ends the run with error 22.
void read_record(Unit& unit);

// Reads one record of the unit and ignores it, whatever its length.
void skip_record(std::int32_t unit_number);

} // namespace recio
