// SPDX-License-Identifier: MIT
// How a run begins and ends: the floating-point environment, console events,
// the division self-check, and the numbered diagnostics that end a run.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace recio {

struct Unit;

// The word every line on standard error begins with.
inline constexpr std::string_view TAG = "tervox";

// The file name a close failure shows: the unit's own name is released by then.
inline constexpr std::string_view UNKNOWN_FILE_NAME = "\"Unknown\"";

// The environment variable that waives the division self-check.
inline constexpr const char* DIVIDE_CHECK_WAIVER = "TERVOX_NO_DIVIDE_CHECK";

enum class Severity : std::uint8_t { error, severe };

enum class Error : std::int32_t {
    permission_denied = 9,
    record_too_long = 22,
    end_of_file = 24,
    close_error = 28,
    file_not_found = 29,
    open_failure = 30,
    write_error = 38,
    read_error = 39,
    no_memory = 41,
    no_such_device = 42,
    file_name_error = 43,
    write_to_read_only = 47,
    format_loop = 60,
    conversion_error = 64,
    record_overflow = 66,
    console_event = 200,
    division_flaw = 201,
};

struct CatalogRow {
    Error number;
    Severity severity;
    std::string_view text; // "%d" takes an integer argument, "%s" a text, in order
};

// The run-time errors of the record layer, with the texts users know them by.
inline constexpr std::array<CatalogRow, 17> ERROR_CATALOG{{
    {Error::permission_denied, Severity::severe,
     "permission to access file denied, unit %d, file %s"},
    {Error::record_too_long, Severity::severe, "input record too long, unit %d, file %s"},
    {Error::end_of_file, Severity::severe, "end-of-file during read, unit %d, file %s"},
    {Error::close_error, Severity::severe, "CLOSE error, unit %d, file %s"},
    {Error::file_not_found, Severity::severe, "file not found, unit %d, file %s"},
    {Error::open_failure, Severity::severe, "open failure, unit %d, file %s"},
    {Error::write_error, Severity::severe, "error during write, unit %d, file %s"},
    {Error::read_error, Severity::severe, "error during read, unit %d, file %s"},
    {Error::no_memory, Severity::severe, "insufficient virtual memory"},
    {Error::no_such_device, Severity::severe, "no such device, unit %d, file %s"},
    {Error::file_name_error, Severity::severe, "file name specification error, unit %d, file %s"},
    {Error::write_to_read_only, Severity::severe, "write to READONLY file, unit %d, file %s"},
    {Error::format_loop, Severity::severe, "infinite format loop, unit %d, file %s"},
    {Error::conversion_error, Severity::severe, "input conversion error, unit %d, file %s"},
    {Error::record_overflow, Severity::severe,
     "output statement overflows record, unit %d, file %s"},
    {Error::console_event, Severity::error, "program aborting due to %s event"},
    {Error::division_flaw, Severity::severe,
     "Intel Pentium fdiv flaw detected, please update the processor"},
}};

// What the caller of a process sees of the status it ends with: its low
// eight bits on POSIX, all 32 on Windows.
enum class StatusWidth : std::uint8_t { low_byte, whole };
constexpr std::uint32_t shown_exit_status(std::uint32_t status, StatusWidth width) {
    return width == StatusWidth::low_byte ? status & 0xFFu : status;
}

// The process exit status of a row: the severity in the two top bits
// (3 severe, 2 error) and the number below, e.g. 0xC000001D for error 29.
constexpr std::uint32_t exit_code(const CatalogRow& row) {
    const std::uint32_t severity_bits =
        row.severity == Severity::severe ? 0xC0000000u : 0x80000000u;
    return severity_bits + static_cast<std::uint32_t>(row.number);
}

constexpr const CatalogRow& catalog_row(Error number) {
    const auto* row = std::find_if(ERROR_CATALOG.begin(), ERROR_CATALOG.end(),
                                   [number](const CatalogRow& r) { return r.number == number; });
    return row != ERROR_CATALOG.end() ? *row : ERROR_CATALOG.back(); // every Error has a row
}

// One value for a placeholder of a catalog text; implicit, so that the
// arguments read {unit.number, unit.name()}.
struct DiagnosticArgument {
    // cppcheck-suppress noExplicitConstructor
    constexpr DiagnosticArgument(std::int32_t value) : is_text(false), number(value) {}
    // cppcheck-suppress noExplicitConstructor
    constexpr DiagnosticArgument(std::string_view value) : is_text(true), text(value) {}
    // cppcheck-suppress noExplicitConstructor
    constexpr DiagnosticArgument(const char* value) : is_text(true), text(value) {}

    bool is_text;
    std::int32_t number = 0;
    std::string_view text;
};

// Room for the longest line: tag, severity, number, text and a 256-byte name.
inline constexpr std::size_t DIAGNOSTIC_LINE_CAPACITY = 512;

// Writes the line of a catalog row into `out`, line feed included, and
// returns its length: "tervox: severe (29): file not found, unit 5, file
// /home/u/tervox.dat". Pure, and safe in a console-event handler.
std::size_t format_diagnostic(char* out, Error number,
                              std::initializer_list<DiagnosticArgument> arguments);

// Writes the diagnostic line of a row to standard error. For a severe row it
// then closes all units and ends the process with the row's exit code; for
// an error row it returns.
//
// A run ends once: by its own stop or failure, or by a console event,
// whichever comes first. When an event has the ending, a severe diagnostic,
// io_failure and stop_run wait, writing and closing nothing, for the end
// the event makes on its own thread.
void issue_diagnostic(Error number, std::initializer_list<DiagnosticArgument> arguments = {});

// Writes the system line into `out` (DIAGNOSTIC_LINE_CAPACITY bytes), line
// feed included, and returns its length: the tag and the platform's own
// text for `error` ("tervox: No such file or directory"), or, when the
// platform has none, "FormatMessage failed for sysmem message number" and
// the code.
std::size_t format_system_line(char* out, std::int32_t error);

// The system line of `error` from the platform's text of it (empty when the
// platform has none); pure.
std::size_t compose_system_line(char* out, std::string_view platform_text, std::int32_t error);

// Writes the system line to standard error.
void write_system_line(std::int32_t error);

// Ends the run for a failure on `unit`: the platform's text of the unit's
// last_system_error first, when there is one, then the row's line naming
// the unit's number and file name.
[[noreturn]] void io_failure(Unit& unit, Error number);

// Prepares the process before the run: floating point, console events and
// the division self-check.
void start_run();

// Ends a successful run: closes all units and exits with status 0, silently.
[[noreturn]] void stop_run();

// The division self-check: (x / y) * y, subtracted from x, must leave
// exactly 0.0, as it does on every IEEE 754 divider for x = 4195835,
// y = 3145727. Computed at run time, never folded by the compiler.
bool division_check_passes(double x, double y);

// The waiver's value is true when it begins with t, T, y or Y, or consists
// only of decimal digits that are not all 0; absent or empty is false.
bool waiver_is_true(const char* value);

} // namespace recio
