// SPDX-License-Identifier: MIT
// Record input: cutting the bytes of a file connected for reading into
// records (lines), in the unit's own buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace recio {

struct Unit;

// The next record at the start of `bytes`, cut by the line rules alone: the
// bytes before the first LF, less one CR directly in front of it. So LF and
// CR LF both end a line, an empty line is a record of length 0, and a line
// ending in CR CR LF keeps one CR. A line holding only the byte 0x1A
// (Ctrl-Z) is the end of the file, not a record.
//
// `searched`: the first bytes that are already known to hold no LF.
// Example: "A\r\n1.5\n" cuts to the record "A" and 3 bytes consumed.
struct LineCut {
    bool complete = false;    // an LF ends the line; otherwise no record yet
    bool end_mark = false;    // the line is the single byte 0x1A
    std::size_t length = 0;   // the record's length in bytes
    std::size_t consumed = 0; // the line's bytes with its LF
};
LineCut cut_line(std::string_view bytes, std::size_t searched = 0);

// Makes the next line of the unit's file its current record, at column 1,
// by cut_line. A last line without LF is never delivered, and the 0x1A line
// counts as the end of the file: both end the run with error 24. Records
// are places in the buffer, never copied; a refill moves only the
// incomplete line to the front, asks for all the free space, and doubles
// the buffer for a line that does not fit. A second short read within one
// refill ends the run with error 22.
void read_record(Unit& unit);

// Reads one record of the unit and ignores it, whatever its length.
void skip_record(std::int32_t unit_number);

} // namespace recio
