// SPDX-License-Identifier: MIT
// tervox-check's view of one data file: every value as tervox reads it, the
// run tervox will make with it, and the mistakes that give wrong results
// without a word. It reads with tervox's own rules and code (the line cut,
// the field reader, the layout walk, the run's sequence, the calculation
// and the field writer), on the file's bytes in memory.
#pragma once

#include "hydro/data_file.hpp"
#include "hydro/hydrostatics.hpp"
#include "hydro/run_steps.hpp"
#include "recio/diagnostics.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace check {

// One of the 50 values as tervox reads it.
struct ValueRead {
    hydro::DataValue what;
    std::size_t line = 0;          // its value record (counted from 1); 0: the file ended first
    std::string record;            // that record's bytes, without its line end
    std::string caption;           // the record above it, which tervox never examines
    std::string field;             // the text the reader took from columns 1 to 12
    bool comma = false;            // a comma ended that text
    std::optional<float> value;    // nullopt: unreadable (or never read)
    std::size_t failed_column = 0; // unreadable: the column of the byte that fails (from 1)
    bool out_of_range = false;     // unreadable: the number is too large
};

// A failure of the run, as tervox reports it.
struct RunStop {
    recio::Error error{};
    std::int32_t unit = 0; // 5 (the data file) or 9 (the report)
    std::size_t line = 0;  // the data line where the run stops; 0 for the opens and writes
    bool past_end = false; // the data ended before the line tervox needed
};

// What tervox will do with the file, run in the file's own folder.
struct RunPrediction {
    std::optional<RunStop> stop;           // none: a complete report
    std::uint32_t exit_status = 0;         // as the shell sees it
    std::string standard_error;            // exactly what tervox writes there
    std::vector<std::string> report_lines; // the lines written, without CR LF
};

enum class Severity : std::uint8_t { error, warning };

// A problem found, for FILE:LINE:COLUMN: severity: message. Line and column
// count from 1; a line of 0 is the file as a whole (or its folder).
struct Problem {
    std::size_t line = 0;
    std::size_t column = 0;
    Severity severity = Severity::warning;
    std::string message;
    std::string hint; // what to write instead
};

// The files beside the data file, as a run in its folder meets them.
struct Folder {
    std::string data_name;   // what tervox shows for its data file, unit 5
    std::string report_name; // and for its report, unit 9
    // Opening the data file or the report fails: the error, and the line
    // tervox prints before it (its system line).
    std::optional<recio::Error> data_open_error;
    std::optional<recio::Error> report_open_error;
    std::int32_t data_system_error = 0;
    std::int32_t report_system_error = 0;
    bool report_read_only = false;
    bool report_is_regular = true;
};

// The folder of a data file that is not in a folder (standard input): the
// names against the current directory, and files that open.
Folder folder_of_standard_input();

// Probes the files that a run in `directory` meets: `data_file` (the name
// within it of the file checked, which tervox would read as tervox.dat) and
// tervox.out beside it, opened as tervox opens them and closed at once;
// nothing is written. Returns nullopt when the directory cannot be entered.
std::optional<Folder> probe_folder(const std::string& directory, const std::string& data_file);

struct FileCheck {
    std::vector<ValueRead> values; // the 50, in file order
    std::size_t lines = 0;         // complete lines in the file (as tervox counts them)
    std::optional<hydro::HydrostaticResults> results; // when every value is readable
    hydro::RunData data;                              // the values as tervox stores them
    RunPrediction prediction;
    std::vector<Problem> problems; // by line
    bool has_errors() const;
    bool has_warnings() const;
};

// Checks the bytes of a data file that a run would meet in `folder`.
FileCheck check_file(std::string_view bytes, const Folder& folder);

// The prediction in words: "complete report, exit status 0", or "stops at
// line 62 with error 64 after writing 15 report lines; exit status 64".
std::string run_summary(const RunPrediction& prediction);

// An exit status as a shell shows it: in decimal up to 255, as 0xC0000040
// (a Windows status) above.
std::string exit_status_text(std::uint32_t status);

// What a value is, in words: "mean draught T", "half-breadth, station 1 1/2",
// "multiplier, station 7".
std::string describe(const hydro::DataValue& value);

// The shortest decimal that tervox reads back as `value` ("4", "0.000012",
// "1.5E30"; "NaN", "Infinity", "-Infinity"), written as one would write it
// in columns 1 to 12 but without the decimal point a whole number needs.
// Negative zero, which only a negative number too small gives, is "-0".
std::string shortest_decimal(float value);

// A record's bytes for a terminal or a JSON string: printable ASCII as it
// is, a backslash doubled, every other byte as \t, \r or \xNN.
std::string printable(std::string_view bytes);

// The report's text of a value in a field of `width` columns, 3 decimals.
std::string report_field(float value, int width);

} // namespace check
