// SPDX-License-Identifier: MIT
#include "recio/walk.hpp"

#include "recio/diagnostics.hpp"
#include "recio/field_reader.hpp"
#include "recio/field_writer.hpp"
#include "recio/record_input.hpp"
#include "recio/units.hpp"

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace recio {
namespace {

// The room of an output record grows by at least this many columns.
constexpr std::size_t ROOM_INCREMENT = 512;

std::size_t columns_of(int count) {
    return static_cast<std::size_t>(count);
}

// A fresh output record: every column of the room blank, nothing written.
void start_output_record(Unit& unit) {
    std::memset(unit.buffer, ' ', unit.room);
    unit.position = 0;
    unit.record_length = 0;
}

void finish_output_record(Unit& unit) {
    write_record(unit, unit.record_length);
    start_output_record(unit);
}

// Extends the blank room until `end` columns fit, keeping room for the
// record terminator inside the allocation.
void make_room(Unit& unit, std::size_t end, std::size_t width) {
    while (unit.room < end) {
        const std::size_t grown = unit.room + (width > ROOM_INCREMENT ? width : ROOM_INCREMENT);
        const std::size_t needed = grown + RECORD_TERMINATOR_SIZE;
        if (needed > unit.capacity &&
            !grow_record_buffer(unit, needed > 2 * unit.capacity ? needed : 2 * unit.capacity)) {
            io_failure(unit, Error::record_overflow);
        }
        std::memset(unit.buffer + unit.room, ' ', grown - unit.room);
        unit.room = grown;
    }
}

// The columns of an item of `width` at the position: the room is extended
// to hold them, the position moves past them and the record covers them.
char* take_columns(Unit& unit, std::size_t width) {
    const std::size_t start = unit.position;
    const std::size_t end = start + width;
    make_room(unit, end, width);
    unit.position = end;
    if (end > unit.record_length) {
        unit.record_length = end;
    }
    return unit.buffer + start;
}

void place_text(Unit& unit, std::string_view bytes) {
    std::memcpy(take_columns(unit, bytes.size()), bytes.data(), bytes.size());
}

void place_field(Unit& unit, const LayoutItem& item, const FieldValue& value) {
    char* columns = take_columns(unit, columns_of(item.width));
    if (item.kind == ItemKind::real_field && !value.is_integer) {
        format_real_field(value.real, item.width, item.digits, columns);
    } else if (item.kind == ItemKind::integer_field && value.is_integer) {
        format_integer_field(value.integer, item.width, columns);
    } else {
        std::abort(); // a value of the other type: the program's layouts never do this
    }
}

} // namespace

void write_layout(std::int32_t unit_number, RecordLayout layout,
                  std::initializer_list<FieldValue> values) {
    Unit& unit = connected_unit(unit_number);
    const UnitInUse in_use(unit);
    if (unit.read_only) {
        io_failure(unit, Error::write_to_read_only);
    }
    start_output_record(unit);
    const FieldValue* value = values.begin();
    for (;;) {
        for (const LayoutItem& item : layout) {
            switch (item.kind) {
            case ItemKind::text:
                place_text(unit, item.text);
                break;
            case ItemKind::skip:
                unit.position += columns_of(item.width);
                break;
            case ItemKind::next_record:
                finish_output_record(unit);
                break;
            case ItemKind::real_field:
            case ItemKind::integer_field:
                if (value == values.end()) {
                    write_record(unit, unit.record_length);
                    return;
                }
                place_field(unit, item, *value++);
                break;
            }
        }
        if (value == values.end()) {
            break;
        }
        if (!has_field_item(layout)) {
            io_failure(unit, Error::format_loop);
        }
        finish_output_record(unit);
    }
    write_record(unit, unit.record_length);
}

void read_layout(std::int32_t unit_number, RecordLayout layout,
                 std::initializer_list<float*> targets) {
    Unit& unit = connected_unit(unit_number);
    const UnitInUse in_use(unit);
    read_record(unit);
    float* const* target = targets.begin();
    for (;;) {
        for (const LayoutItem& item : layout) {
            switch (item.kind) {
            case ItemKind::next_record:
                read_record(unit);
                break;
            case ItemKind::skip:
                unit.position += columns_of(item.width);
                break;
            case ItemKind::real_field: {
                if (target == targets.end()) {
                    return;
                }
                const FieldRead field = read_real_field(unit, item.width, item.digits);
                **target++ = field.value;
                unit.position += field.columns;
                break;
            }
            case ItemKind::text:
            case ItemKind::integer_field:
                std::abort(); // not readable; no read layout of the program holds them
            }
        }
        if (target == targets.end()) {
            return;
        }
        if (!has_field_item(layout)) {
            io_failure(unit, Error::format_loop);
        }
        read_record(unit);
    }
}

} // namespace recio
