// SPDX-License-Identifier: MIT
#include "recio/walk.hpp"

#include "recio/diagnostics.hpp"
#include "recio/record_input.hpp"
#include "recio/units.hpp"
#include "recio/walk_core.hpp"

namespace recio {
namespace {

// A unit's file as the walk's record sink: records are written with
// write_record, which ends the run when the write fails.
struct UnitSink {
    Unit& unit;

    OutputRecord& record() { return unit.output; }
    char* buffer() { return unit.buffer; }
    std::size_t capacity() const { return unit.capacity; }
    bool grow(std::size_t capacity) { return grow_record_buffer(unit, capacity); }
    void emit(std::size_t length) { write_record(unit, length); }
};

// A unit's file as the walk's record source: read_record ends the run at
// the end of the file, so every record asked for arrives.
struct UnitRecords {
    Unit& unit;

    bool next() {
        read_record(unit);
        return true;
    }
    std::string_view current() const {
        return {unit.buffer + unit.record_start, unit.record_length};
    }
    void on_field(const FieldText&, const Conversion&) {}
};

// The error that ends the run for a walk that did not finish.
Error error_of(WalkEnd end) {
    switch (end) {
    case WalkEnd::end_of_file:
        return Error::end_of_file;
    case WalkEnd::conversion_error:
        return Error::conversion_error;
    case WalkEnd::format_loop:
        return Error::format_loop;
    case WalkEnd::record_overflow:
    case WalkEnd::done:
        break;
    }
    return Error::record_overflow;
}

} // namespace

void write_layout(std::int32_t unit_number, RecordLayout layout,
                  std::initializer_list<FieldValue> values) {
    Unit& unit = connected_unit(unit_number);
    const UnitInUse in_use(unit);
    if (unit.read_only) {
        io_failure(unit, Error::write_to_read_only);
    }
    UnitSink sink{unit};
    const WalkEnd end = walk_write(sink, layout, {values.begin(), values.size()});
    if (end != WalkEnd::done) {
        io_failure(unit, error_of(end));
    }
}

void read_layout(std::int32_t unit_number, RecordLayout layout,
                 std::initializer_list<float*> targets) {
    Unit& unit = connected_unit(unit_number);
    const UnitInUse in_use(unit);
    UnitRecords records{unit};
    const WalkEnd end = walk_read(records, layout, {targets.begin(), targets.size()});
    if (end != WalkEnd::done) {
        io_failure(unit, error_of(end));
    }
}

} // namespace recio
