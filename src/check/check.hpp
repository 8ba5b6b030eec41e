// SPDX-License-Identifier: MIT
// tervox-check's view of one data file: every value as tervox reads it, the
// run tervox will make with it, and the mistakes that give wrong results
// without a word. It reads with tervox's own rules and code (the line rules
// and record buffer, the field reader, the layout walk, the run's sequence,
// the calculation and the field writer), on the file's bytes in memory.
// Pure: nothing here calls the platform; the folder a run would meet is
// probed by the caller (files.hpp) and handed in.
#pragma once

#include "check/catalog.hpp"
#include "check/edit.hpp"
#include "check/message.hpp"
#include "hydro/data_file.hpp"
#include "hydro/hydrostatics.hpp"
#include "hydro/run_steps.hpp"
#include "recio/diagnostics.hpp"
#include "recio/platform.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace check {

// The most of one file that tervox-check reads: far beyond any real data
// file (a few kilobytes), so that a device, an endless pipe or a huge file
// is checked in bounded memory and time.
inline constexpr std::size_t INPUT_LIMIT = std::size_t{64} << 20; // 64 MiB

// A value's field, columns 1 to FIELD_COLUMNS of its record, as tervox
// reads it (hydro::VALUE_LINE); its comment begins at offset FIELD_COLUMNS.
inline constexpr std::size_t FIELD_COLUMNS = static_cast<std::size_t>(hydro::VALUE_COLUMNS);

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

    // Columns 1 to 12 as written, whatever the reader took of them.
    std::string_view written() const;
};

// How the records of the data file ran out, if they did before the run's
// last read.
struct DataEnd {
    enum class Kind : std::uint8_t {
        complete,     // every record the run reads is there
        no_more,      // the file simply ends
        end_mark,     // a line of only 0x1A
        unterminated, // a last line without LF (error 24)
        too_long,     // a last line without LF that outgrew the record buffer (error 22)
        past_limit,   // a line runs on past the bytes read (a file cut at the input limit)
    };
    Kind kind = Kind::complete;
    std::size_t line = 0;       // the last complete line read (the 0x1A line itself)
    std::size_t tail_bytes = 0; // the bytes of an unterminated last line
};

enum class ReportRefusal : std::uint8_t { none, no_space, past_size_limit };

// A failure of the run, as tervox reports it.
struct RunStop {
    recio::Error error{};
    std::int32_t unit = 0; // 5 (the data file) or 9 (the report)
    std::size_t line = 0;  // the data line where the run stops; 0 for the opens and writes
    bool past_end = false; // the data ended before the line tervox needed
    // A report write that the file system refuses: it has no room, or the
    // write would end past the file-size limit.
    ReportRefusal refusal = ReportRefusal::none;
};

// What tervox will do with the file, run in the file's own folder.
struct RunPrediction {
    std::optional<RunStop> stop;           // none: a complete report
    std::uint32_t exit_status = 0;         // as the shell sees it
    std::string standard_error;            // exactly what tervox writes there
    std::vector<std::string> report_lines; // the lines written, without CR LF
    // The report needs units of the file system that are free only to the
    // system's administrator: whether its writes succeed cannot be told.
    bool room_unknown = false;
};

// The files beside the data file, as a run in its folder meets them.
struct Folder {
    std::string data_name;   // what tervox shows for its data file, unit 5
    std::string report_name; // and for its report, unit 9
    // Opening the data file or the report fails: the error, and the line
    // tervox prints before it (its system line, with its line feed).
    std::optional<recio::Error> data_open_error;
    std::optional<recio::Error> report_open_error;
    std::string data_system_line;
    std::string report_system_line;
    bool report_read_only = false;
    bool report_is_regular = true;
    // The report is a device that refuses every write (the full device):
    // the first write stops the run with error 38, after the system line
    // in report_system_line.
    bool report_writes_fail = false;
    // What the report's writes meet where they make tervox.out longer: the
    // file's length, the file system's free units, the file-size limit. Not
    // known where the folder is not probed (the report is taken to fit).
    recio::platform::FileRoom report_room;
    // tervox's system lines for a report write that finds no room and for
    // one past the file-size limit (with their line feeds).
    std::string report_no_space_line;
    std::string report_too_large_line;
    // How much of tervox's exit status the shell sees on this platform.
    recio::StatusWidth status_width = recio::StatusWidth::low_byte;
};

// A folder where both files open and the report can be written, with the
// names tervox would show in `directory` (an absolute folder name, ending
// without a separator; `separator` joins it to the file names).
Folder writable_folder(std::string_view directory, char separator, recio::StatusWidth status_width);

// Where the opens of a run in `folder` stop it, as the run opens its files
// (run_files.hpp): the first file whose open fails, with its error; none
// when both open.
std::optional<RunStop> stop_at_open(const Folder& folder);

// A finding at a place of the file, for FILE:LINE:COLUMN: level: message.
// Line and column count from 1; a line of 0 is the file as a whole (or its
// folder).
// One explanation a finding weighs: the line of the value it concerns, the
// value it gives (empty where it gives none) and its rank (1 the likeliest).
struct Explanation {
    std::size_t line = 0;
    std::string value;
    std::size_t rank = 0;
};

struct Problem {
    FindingId id{};
    std::size_t line = 0;
    std::size_t column = 0;
    Message message;
    Message hint; // what to write instead; may be empty
    std::optional<Fix> fix;
    // The explanations of a mistake the finding names, likeliest first; a
    // finding that weighed explanations and found none has none, weighed.
    std::vector<Explanation> explanations = {};
    bool weighed = false;
    Level level() const { return finding_kind(id).level; }
};

// The hull as one ship, from the values as read: what the hull findings
// weigh. Present when the values give a hull to weigh (every value
// readable, draught, displacement, spacing and the widest half-breadth
// positive and finite).
struct HullFigures {
    double length = 0.0;                 // L = 20 h
    double beam = 0.0;                   // B = twice the widest half-breadth
    double draught = 0.0;                // T
    double volume = 0.0;                 // V = displacement / 1.025
    double waterplane_area = 0.0;        // A, as the calculation forms it
    double prismatic_vertical = 0.0;     // V / (A T), which Morrish's KB takes
    double waterplane_coefficient = 0.0; // A / (L B)
    double block_coefficient = 0.0;      // V / (L B T)
    double inertia = 0.0;                // I, the waterplane's transverse moment: BM = I / V
    double wide_end = 0.0;   // the half-breadth at the wider end (station 1 or 21) over the widest
    double narrow_end = 0.0; // the same at the narrower end
};

// What the checking may leave out: findings switched off for every file.
struct CheckSettings {
    std::set<FindingId> disabled;
};

struct FileCheck {
    std::vector<ValueRead> values; // the 50, in file order
    std::size_t lines = 0;         // complete lines in the file (as tervox counts them)
    DataEnd data_end;
    std::optional<hydro::HydrostaticResults> results; // when every value is readable
    hydro::RunData data;                              // the values as tervox stores them
    std::optional<HullFigures> hull;
    RunPrediction prediction;
    std::vector<Problem> problems; // by line, then column
    // The bytes that end a last line without its line end in the file's
    // own manner: CR LF or LF, or LF after a CR that stands there.
    std::string last_line_end = "\n";
    std::size_t last_line_bytes = 0; // the bytes behind the file's last LF
    // The columns (from 1) of the CRs among those bytes: lines ended by CR
    // alone, which tervox reads as one line.
    std::vector<std::size_t> last_line_carriage_returns;
    bool has(Level level) const;
};

// The line of each of the 50 values, in file order.
std::vector<std::size_t> value_lines(const FileCheck& check);

// A data file that the checker cannot read and that tervox cannot open
// either (`folder` has its data_open_error): the run stops at the open,
// which is all that is known. Nothing of its content is checked.
FileCheck check_unopened(const Folder& folder);

// Checks the bytes of a data file that a run would meet in `folder`.
// `cut`: the bytes are only the start of the file, which goes on. Where
// the run's records end within them the check is whole; where a line runs
// on past them the run is taken to stop there with error 22 (tervox grows
// its record buffer until the line ends or memory runs out).
FileCheck check_file(std::string_view bytes, const Folder& folder,
                     const CheckSettings& settings = {}, bool cut = false);

} // namespace check
