// SPDX-License-Identifier: MIT
// Units: the program's hold on its files. A unit number is connected to an
// existing file by open_old and stays connected until close_all_units.
#pragma once

#include "recio/diagnostics.hpp"
#include "recio/platform.hpp"
#include "recio/record_rules.hpp"
#include "recio/walk_core.hpp"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace recio {

inline constexpr std::int32_t DATA_UNIT = 5;   // the hull data file
inline constexpr std::int32_t REPORT_UNIT = 9; // the report

// A given name counts up to this many bytes; a resolved (absolute) name is
// used only when it is shorter than this, otherwise the given name is shown.
inline constexpr std::size_t MAX_NAME_BYTES = 256;

// What the run is doing with a connected unit, as the console-event
// handler sees it: between operations (idle), inside one (in use), or
// closed by the handler, which ends the run.
enum class UnitState : std::uint8_t { idle, in_use, closed_by_event };

struct Unit {
    std::int32_t number = 0;
    char file_name[MAX_NAME_BYTES + 1] = {}; // NUL-terminated for the platform
    std::size_t file_name_size = 0;
    platform::FileHandle file = 0; // meaningful while connected
    bool read_only = false;        // the file could be opened for reading only
    // The first record is still to be written; it cuts a regular file behind
    // itself. (The file's kind is asked for then, and only for a unit that
    // is written.)
    bool truncate_pending = false;
    std::int32_t last_system_error = 0;
    std::size_t chunks_read = 0; // reads of the file so far

    // One buffer for the unit's whole connection, for output and input
    // records: the unit's own first allocation of RECORD_ALLOCATION bytes,
    // or a larger one from the heap once a record has outgrown it.
    char* buffer = nullptr;
    std::size_t capacity = 0;

    // Output: the record being built (the walk's state).
    OutputRecord output;
    // Input: the current record, and the bytes read from the file behind it
    // that are not yet delivered (offsets in the buffer).
    std::size_t record_start = 0;
    std::size_t record_length = 0;
    std::size_t unread_start = 0;
    std::size_t unread_size = 0;

    // Read by the console-event handler, which may run at any moment. Only
    // the run connects and disconnects a unit; the handler may close the
    // file of an idle one, after which the run never touches it again.
    std::atomic<bool> connected{false};
    std::atomic<UnitState> state{UnitState::idle};

    std::string_view name() const { return {file_name, file_name_size}; }
};

// Connects `unit` to the existing file `file_name` for reading and writing,
// or for reading only when writing is not allowed; the file is never created.
// The name is trimmed (leading blanks; trailing blanks and NULs) and made
// absolute; that absolute name, if shorter than 256 bytes, is what every
// diagnostic shows. A failure ends the run with error 29, 9, 42, 43 or 30.
void open_old(std::int32_t unit_number, std::string_view file_name);

// The name open_old opens and shows for `given`: writes it and a NUL to `out`
// (MAX_NAME_BYTES + 1 bytes) and returns its length.
std::size_t resolve_file_name(std::string_view given, char* out);

// How the open of open_old turns out for a resolved name, without a unit:
// the file opened for reading and writing, or for reading only when writing
// is refused; or the error that ends the run, with the platform's code of
// the last attempt. The caller owns an opened file. `open` is the
// platform's open: tervox's own, or the checker's probe's, which takes no
// lock.
struct FileOpening {
    platform::FileHandle file = 0;
    bool read_only = false;
    std::optional<Error> error;
    std::int32_t system_error = 0;
};
using OpenFunction = platform::OpenResult (*)(const char* name, platform::Access access);
FileOpening open_existing_file(const char* file_name, OpenFunction open = platform::open_existing);

// The error of a run whose open fails with the platform's code `error`.
Error open_error_of(std::int32_t error);

// The connected unit with this number. Precondition: open_old succeeded.
Unit& connected_unit(std::int32_t unit_number);

// Writes columns 1 to `length` of the unit's record buffer and CR LF in one
// platform write; the first record written to a regular file cuts the file
// off behind itself, at its own end, since it was written at byte 0. The buffer holds
// RECORD_TERMINATOR_SIZE spare bytes behind every record. A failure ends the run with error 38.
void write_record(Unit& unit, std::size_t length);

// One read of up to `count` bytes into `destination`; 0 at the end of the
// file. A failure ends the run with error 39.
//
// A pipe is opened for reading and writing like any file, so the unit holds
// a write end of it, and a read would wait for ever once the other writers
// have closed it. The first read waits for the writer's first bytes, as it
// would for a writer that has not opened the pipe yet; before any later
// read, the unit gives up its write end, so that the end of the data is
// seen as for a short file.
std::size_t read_chunk(Unit& unit, char* destination, std::size_t count);

// Enlarges the record buffer to `capacity` bytes, keeping its content.
// Returns false when the memory cannot be had; the buffer is then unchanged.
bool grow_record_buffer(Unit& unit, std::size_t capacity);

// Closes every connected unit in ascending unit number and releases its
// buffer; a failed close ends the run with error 28 once all are closed.
// Does nothing when no unit is connected.
void close_all_units();

// For a console event: closes the files of the connected units that no read
// or write is using at this moment, marking them closed in the same step,
// so that the run can neither be using them nor begin to. Releases no
// memory: the process ends next.
void close_idle_units();

// Marks a unit as in use for the length of one layout read or write. A unit
// that a console event has closed is not used: the run waits for the end
// the event makes.
class UnitInUse {
public:
    explicit UnitInUse(Unit& unit);
    ~UnitInUse() { unit_.state.store(UnitState::idle); }
    UnitInUse(const UnitInUse&) = delete;
    UnitInUse& operator=(const UnitInUse&) = delete;

private:
    Unit& unit_;
};

} // namespace recio
