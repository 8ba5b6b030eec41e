// SPDX-License-Identifier: MIT
#include "recio/units.hpp"

#include "recio/diagnostics.hpp"

#include <array>
#include <cstdlib>
#include <cstring>

namespace recio {
namespace {

// The program connects its two units, and no more.
constexpr std::size_t MAX_UNITS = 2;

// The first allocation of each unit's record buffer, and the unit table:
// constant-initialized storage, in place when the process starts, of which
// a run touches only the pages that records reach. The buffers stand in the
// reverse order of the units: the program's second unit, the report, whose
// records are short, begins the block, where its few bytes share a page
// with the data before it; the data file's bytes follow, then the table.
struct UnitStorage {
    char first_allocations[MAX_UNITS][RECORD_ALLOCATION] = {};
    std::array<Unit, MAX_UNITS> table{};
};
constinit UnitStorage storage{};
std::array<Unit, MAX_UNITS>& unit_table = storage.table;

char* first_allocation(const Unit& unit) {
    const std::size_t slot = static_cast<std::size_t>(&unit - unit_table.data());
    return storage.first_allocations[MAX_UNITS - 1 - slot];
}

Unit* find_connected(std::int32_t number) {
    for (Unit& unit : unit_table) {
        if (unit.connected.load() && unit.number == number) {
            return &unit;
        }
    }
    return nullptr;
}

// A free slot for a unit that is not connected yet. Connecting a connected
// unit again, or more units than the table holds, is a fault of the caller.
Unit& claim_unit(std::int32_t number) {
    if (find_connected(number) != nullptr) {
        std::abort();
    }
    for (Unit& unit : unit_table) {
        if (!unit.connected.load()) {
            return unit;
        }
    }
    std::abort();
}

Error open_error(platform::OpenFailure failure) {
    switch (failure) {
    case platform::OpenFailure::not_found:
        return Error::file_not_found;
    case platform::OpenFailure::access_denied:
        return Error::permission_denied;
    case platform::OpenFailure::no_device:
        return Error::no_such_device;
    case platform::OpenFailure::bad_name:
        return Error::file_name_error;
    case platform::OpenFailure::other:
        break;
    }
    return Error::open_failure;
}

void release_buffer(Unit& unit) {
    if (unit.buffer != first_allocation(unit)) {
        std::free(unit.buffer);
    }
    unit.buffer = nullptr;
    unit.capacity = 0;
}

} // namespace

std::size_t resolve_file_name(std::string_view given, char* out) {
    if (given.size() > MAX_NAME_BYTES) {
        given.remove_suffix(given.size() - MAX_NAME_BYTES);
    }
    while (!given.empty() && given.front() == ' ') {
        given.remove_prefix(1);
    }
    while (!given.empty() && (given.back() == ' ' || given.back() == '\0')) {
        given.remove_suffix(1);
    }
    // The absolute name must fit in MAX_NAME_BYTES - 1 bytes and its NUL.
    const std::size_t size = platform::absolute_name(given, out, MAX_NAME_BYTES);
    if (size != 0) {
        return size;
    }
    std::memcpy(out, given.data(), given.size());
    out[given.size()] = '\0';
    return given.size();
}

Error open_error_of(std::int32_t error) {
    return open_error(platform::classify_open_error(error));
}

FileOpening open_existing_file(const char* file_name, OpenFunction open) {
    platform::OpenResult opened = open(file_name, platform::Access::read_write);
    FileOpening opening;
    if (opened.error != 0 && platform::write_access_denied(opened.error)) {
        opened = open(file_name, platform::Access::read_only);
        opening.read_only = opened.error == 0;
    }
    if (opened.error != 0) {
        opening.system_error = opened.error;
        opening.error = open_error(platform::classify_open_error(opened.error));
        return opening;
    }
    opening.file = opened.file;
    return opening;
}

void open_old(std::int32_t unit_number, std::string_view file_name) {
    Unit& unit = claim_unit(unit_number);
    unit.number = unit_number;
    unit.file_name_size = resolve_file_name(file_name, unit.file_name);
    unit.last_system_error = 0;

    const FileOpening opening = open_existing_file(unit.file_name);
    if (opening.error) {
        unit.last_system_error = opening.system_error;
        io_failure(unit, *opening.error);
    }
    unit.read_only = opening.read_only;
    unit.file = opening.file;
    unit.truncate_pending = true;
    unit.chunks_read = 0;
    unit.output = {INITIAL_ROOM, 0, 0};
    unit.record_length = 0;
    unit.record_start = 0;
    unit.unread_start = 0;
    unit.unread_size = 0;
    unit.buffer = first_allocation(unit);
    unit.capacity = RECORD_ALLOCATION;
    unit.state.store(UnitState::idle);
    unit.connected.store(true);
}

Unit& connected_unit(std::int32_t unit_number) {
    Unit* unit = find_connected(unit_number);
    if (unit == nullptr) {
        std::abort(); // every read and write follows a successful open_old
    }
    return *unit;
}

void write_record(Unit& unit, std::size_t length) {
    char* record = unit.buffer;
    record[length] = '\r';
    record[length + 1] = '\n';
    const std::int32_t error =
        platform::write_file(unit.file, record, length + RECORD_TERMINATOR_SIZE);
    if (error != 0) {
        unit.last_system_error = error;
        io_failure(unit, Error::write_error);
    }
    if (unit.truncate_pending) {
        unit.truncate_pending = false;
        if (platform::file_kind(unit.file) == platform::FileKind::regular) {
            const std::int32_t cut_error =
                platform::truncate_file(unit.file, length + RECORD_TERMINATOR_SIZE);
            if (cut_error != 0) {
                unit.last_system_error = cut_error;
                io_failure(unit, Error::write_error);
            }
        }
    }
}

std::size_t read_chunk(Unit& unit, char* destination, std::size_t count) {
    if (unit.chunks_read++ == 1 && platform::file_kind(unit.file) == platform::FileKind::pipe) {
        const std::int32_t error = platform::stop_writing_pipe(unit.file);
        if (error != 0) {
            unit.last_system_error = error;
            io_failure(unit, Error::read_error);
        }
    }
    const platform::ReadResult read = platform::read_file(unit.file, destination, count);
    if (read.error != 0) {
        unit.last_system_error = read.error;
        io_failure(unit, platform::is_end_of_file_error(read.error) ? Error::end_of_file
                                                                    : Error::read_error);
    }
    return read.count;
}

bool grow_record_buffer(Unit& unit, std::size_t capacity) {
    void* grown = nullptr;
    if (unit.buffer == first_allocation(unit)) {
        grown = std::malloc(capacity);
        if (grown != nullptr) {
            std::memcpy(grown, unit.buffer, unit.capacity);
        }
    } else {
        grown = std::realloc(unit.buffer, capacity);
    }
    if (grown == nullptr) {
        return false;
    }
    unit.buffer = static_cast<char*>(grown);
    unit.capacity = capacity;
    return true;
}

void close_all_units() {
    // Ascending unit numbers: sort the few connected units by number.
    std::array<Unit*, MAX_UNITS> order{};
    std::size_t count = 0;
    for (Unit& unit : unit_table) {
        if (unit.connected.load()) {
            std::size_t at = count++;
            for (; at > 0 && order[at - 1]->number > unit.number; --at) {
                order[at] = order[at - 1];
            }
            order[at] = &unit;
        }
    }

    bool close_failed = false;
    std::int32_t failed_unit = 0;
    for (std::size_t i = 0; i < count; ++i) {
        Unit& unit = *order[i];
        const bool closed =
            platform::is_standard_stream(unit.file) || platform::close_file(unit.file) == 0;
        unit.connected.store(false);
        release_buffer(unit);
        unit.file_name_size = 0;
        unit.file_name[0] = '\0';
        if (!closed && !close_failed) {
            close_failed = true;
            failed_unit = unit.number;
        }
    }
    if (close_failed) {
        // The name is gone with the unit, so the line names no file.
        issue_diagnostic(Error::close_error, {failed_unit, UNKNOWN_FILE_NAME});
    }
}

UnitInUse::UnitInUse(Unit& unit) : unit_(unit) {
    UnitState expected = UnitState::idle;
    if (!unit.state.compare_exchange_strong(expected, UnitState::in_use)) {
        platform::wait_for_end(); // closed by a console event, which ends the run
    }
}

void close_idle_units() {
    for (Unit& unit : unit_table) {
        UnitState expected = UnitState::idle;
        if (unit.connected.load() &&
            unit.state.compare_exchange_strong(expected, UnitState::closed_by_event) &&
            !platform::is_standard_stream(unit.file)) {
            platform::close_file(unit.file);
        }
    }
}

} // namespace recio
