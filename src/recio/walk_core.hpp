// SPDX-License-Identifier: MIT
// The layout walk itself, over any record source and record sink: the rules
// that turn a layout and its values into records, and records into values.
// write_layout and read_layout (walk.hpp) walk a unit's file with them and
// end the run on a failure; a checker walks bytes in memory with the same
// rules and looks at the failure instead.
#pragma once

#include "recio/field_reader.hpp"
#include "recio/field_writer.hpp"
#include "recio/layout.hpp"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string_view>

namespace recio {

// How a walk ended. Only `done` lets the run go on.
enum class WalkEnd : std::uint8_t {
    done,
    end_of_file,      // the records ran out (error 24)
    conversion_error, // a field is not a number (error 64)
    format_loop,      // values left over and no field in the layout (error 60)
    record_overflow,  // no memory for a longer record (error 66)
};

// The state of the record an output walk builds in its sink's buffer: a
// blank room of columns (which only grows, and is kept from record to
// record), the position of the next item and the record's length (the
// highest column a text or field wrote). Columns count from 0 here.
struct OutputRecord {
    std::size_t room = 0;
    std::size_t position = 0;
    std::size_t length = 0;
};

// Bytes after an output record, written with it (carriage return, line
// feed): the buffer keeps room for them behind every record.
inline constexpr std::size_t RECORD_TERMINATOR_SIZE = 2;

// The columns a fresh output record starts with.
inline constexpr std::size_t INITIAL_ROOM = 134;

// The room of an output record grows by at least this many columns.
inline constexpr std::size_t ROOM_INCREMENT = 512;

namespace walk_detail {

inline std::size_t columns_of(int count) {
    return static_cast<std::size_t>(count);
}

// A fresh output record: every column of the room blank, nothing written.
template <typename Sink>
void start_record(OutputRecord& record, Sink& sink) {
    std::memset(sink.buffer(), ' ', record.room);
    record.position = 0;
    record.length = 0;
}

// Extends the blank room until `end` columns fit, keeping room for the
// record terminator inside the allocation; false when the buffer cannot grow.
template <typename Sink>
bool make_room(OutputRecord& record, Sink& sink, std::size_t end, std::size_t width) {
    while (record.room < end) {
        const std::size_t grown = record.room + (width > ROOM_INCREMENT ? width : ROOM_INCREMENT);
        const std::size_t needed = grown + RECORD_TERMINATOR_SIZE;
        const std::size_t capacity = sink.capacity();
        if (needed > capacity && !sink.grow(needed > 2 * capacity ? needed : 2 * capacity)) {
            return false;
        }
        std::memset(sink.buffer() + record.room, ' ', grown - record.room);
        record.room = grown;
    }
    return true;
}

// The columns of an item `width` wide at the position: the room is extended
// to hold them, the position moves past them and the record covers them.
template <typename Sink>
char* take_columns(OutputRecord& record, Sink& sink, std::size_t width) {
    const std::size_t start = record.position;
    const std::size_t end = start + width;
    if (!make_room(record, sink, end, width)) {
        return nullptr;
    }
    record.position = end;
    if (end > record.length) {
        record.length = end;
    }
    return sink.buffer() + start;
}

inline void format_field(const LayoutItem& item, const FieldValue& value, char* columns) {
    if (item.kind == ItemKind::real_field && !value.is_integer) {
        format_real_field(value.real, item.width, item.digits, columns);
    } else if (item.kind == ItemKind::integer_field && value.is_integer) {
        format_integer_field(value.integer, item.width, columns);
    } else {
        std::abort(); // a value of the other type: the program's layouts never do this
    }
}

} // namespace walk_detail

// Writes one or more records through `layout`, pairing the k-th field item
// with the k-th value, and hands each finished record (columns 1 to its
// length, possibly none, at the start of the buffer) to `sink.emit(length)`.
// The sink keeps the OutputRecord (`record()`) and the buffer (`buffer()`,
// `capacity()`); `grow(capacity)` enlarges the buffer, keeping its content,
// or returns false. Every call starts a new record and emits
// at least one; when the values run out the walk stops at the next field
// item; when the layout ends with values left it starts again on a new
// record, and a layout without fields cannot take them (format_loop).
template <typename Sink>
WalkEnd walk_write(Sink& sink, RecordLayout layout, std::span<const FieldValue> values) {
    using namespace walk_detail;
    OutputRecord& record = sink.record();
    start_record(record, sink);
    const auto finish_record = [&] {
        sink.emit(record.length);
        start_record(record, sink);
    };
    std::size_t next_value = 0;
    for (;;) {
        for (const LayoutItem& item : layout) {
            switch (item.kind) {
            case ItemKind::text: {
                char* columns = take_columns(record, sink, item.text.size());
                if (columns == nullptr) {
                    return WalkEnd::record_overflow;
                }
                std::memcpy(columns, item.text.data(), item.text.size());
                break;
            }
            case ItemKind::skip:
                record.position += columns_of(item.width);
                break;
            case ItemKind::next_record:
                finish_record();
                break;
            case ItemKind::real_field:
            case ItemKind::integer_field: {
                if (next_value == values.size()) {
                    sink.emit(record.length);
                    return WalkEnd::done;
                }
                char* columns = take_columns(record, sink, columns_of(item.width));
                if (columns == nullptr) {
                    return WalkEnd::record_overflow;
                }
                format_field(item, values[next_value++], columns);
                break;
            }
            }
        }
        if (next_value == values.size()) {
            break;
        }
        if (!has_field_item(layout)) {
            return WalkEnd::format_loop;
        }
        finish_record();
    }
    sink.emit(record.length);
    return WalkEnd::done;
}

// Reads through `layout` into `targets`. `records.next()` makes the next
// record of the file current and returns false at the end of the file;
// `records.current()` is that record. Every call starts with a new record,
// so with [NextRecordItem, RealField(12,6)] one call takes two records and
// reads columns 1 to 12 of the second. Each field taken is shown to
// `records.on_field(field, conversion)` before its value is stored.
// Precondition: the layout holds only NextRecordItem, SkipItem and RealField.
template <typename Records>
WalkEnd walk_read(Records& records, RecordLayout layout, std::span<float* const> targets) {
    if (!records.next()) {
        return WalkEnd::end_of_file;
    }
    std::size_t position = 0;
    std::size_t next_target = 0;
    for (;;) {
        for (const LayoutItem& item : layout) {
            switch (item.kind) {
            case ItemKind::next_record:
                if (!records.next()) {
                    return WalkEnd::end_of_file;
                }
                position = 0;
                break;
            case ItemKind::skip:
                position += walk_detail::columns_of(item.width);
                break;
            case ItemKind::real_field: {
                if (next_target == targets.size()) {
                    return WalkEnd::done;
                }
                const FieldText field = take_field(records.current(), position, item.width);
                const Conversion conversion = convert_real_text(field.text, item.digits);
                records.on_field(field, conversion);
                if (!conversion.value) {
                    return WalkEnd::conversion_error;
                }
                *targets[next_target++] = *conversion.value;
                position += field.columns;
                break;
            }
            case ItemKind::text:
            case ItemKind::integer_field:
                std::abort(); // not readable; no read layout of the program holds them
            }
        }
        if (next_target == targets.size()) {
            return WalkEnd::done;
        }
        if (!has_field_item(layout)) {
            return WalkEnd::format_loop;
        }
        if (!records.next()) {
            return WalkEnd::end_of_file;
        }
        position = 0;
    }
}

} // namespace recio
