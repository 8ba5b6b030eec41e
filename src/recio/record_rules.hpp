// SPDX-License-Identifier: MIT
// The line rules of record input, over bytes and over any byte source: where
// a record ends, and how a buffer is refilled until a whole line is in it.
// tervox reads its data file through a unit with them (record_input.hpp);
// a checker reads bytes in memory with the same rules and looks at how the
// records end instead of ending a run.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace recio {

// A unit's record buffer begins with this many bytes; a line that does not
// fit doubles it.
inline constexpr std::size_t RECORD_ALLOCATION = 8192;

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

// How taking the next line from a buffer ended.
enum class LineEnd : unsigned char {
    line,        // a line is cut (it may be the 0x1A end mark)
    end_of_file, // the source ran dry before a LF (error 24)
    too_long,    // a second short read, or no memory to grow (error 22)
};

// Where the next line was found: at `start` of the buffer, cut as `cut`.
struct LineTaken {
    LineEnd end = LineEnd::line;
    std::size_t start = 0;
    LineCut cut;
};

// Takes the next line from the unread bytes of `buffer` (members `buffer`,
// `capacity`, `unread_start`, `unread_size`), refilling it from `read(to,
// count)` (bytes read, 0 at the end) as needed. A refill moves the
// incomplete line to the front and asks for all the free space; when a read
// fills it without a LF the buffer is doubled by `grow(capacity)` (false:
// no memory). Within one refill, a read that comes up short without a LF is
// followed by one more read: 0 bytes then is the end of the file, more is a
// record too long. So a last line without LF ends in end_of_file, unless it
// outgrew the buffer, which ends in too_long. The line taken is consumed.
template <typename Buffer, typename Read, typename Grow>
LineTaken take_line(Buffer& buffer, Read&& read, Grow&& grow) {
    LineTaken taken;
    const auto consume = [&](std::size_t start) {
        taken.start = start;
        buffer.unread_size -= start + taken.cut.consumed - buffer.unread_start;
        buffer.unread_start = start + taken.cut.consumed;
        return taken;
    };
    taken.cut = cut_line({buffer.buffer + buffer.unread_start, buffer.unread_size});
    if (taken.cut.complete) {
        return consume(buffer.unread_start);
    }
    std::memmove(buffer.buffer, buffer.buffer + buffer.unread_start, buffer.unread_size);
    buffer.unread_start = 0;
    bool first_read = true;
    for (;;) {
        const std::size_t free_space = buffer.capacity - buffer.unread_size;
        const std::size_t searched = buffer.unread_size;
        const std::size_t count = read(buffer.buffer + searched, free_space);
        if (count == 0) {
            taken.end = LineEnd::end_of_file;
            return taken;
        }
        buffer.unread_size += count;
        taken.cut = cut_line({buffer.buffer, buffer.unread_size}, searched);
        if (taken.cut.complete) {
            return consume(0);
        }
        if (count == free_space) {
            if (!grow(buffer.capacity * 2)) {
                taken.end = LineEnd::too_long;
                return taken;
            }
        } else if (!first_read) {
            taken.end = LineEnd::too_long;
            return taken;
        }
        first_read = false;
    }
}

} // namespace recio
