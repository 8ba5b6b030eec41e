// SPDX-License-Identifier: MIT
#include "check/prediction.hpp"

#include "hydro/run_steps.hpp"
#include "recio/record_rules.hpp"
#include "recio/units.hpp" // the unit numbers
#include "recio/walk_core.hpp"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <span>
#include <vector>

namespace check {
namespace {

// The data file's records, taken through a record buffer by tervox's own
// rules (take_line): the buffer starts at a unit's first allocation and is
// refilled by reads that return all the bytes asked for, as a disk file's
// do. A record's bytes are shown from the file itself, where the lines
// stand one after another.
class MemoryRecords {
public:
    // `cut`: the bytes are the start of a longer file. Its last line, which
    // runs on past them, is never taken into the buffer: the buffer stays
    // within the lines that are whole.
    MemoryRecords(std::string_view bytes, bool cut)
        : bytes_(bytes), cut_(cut), tail_start_(cut ? bytes.rfind('\n') + 1 : bytes.size()) {}

    // The record buffer, as take_line sees it.
    char* buffer = nullptr;
    std::size_t capacity = 0;
    // This class never changes unread_start or unread_size after these zeros; take_line receives
    // the whole object and keeps them between calls, so bytes read beyond one line are still there
    // for the next.
    std::size_t unread_start = 0;
    std::size_t unread_size = 0;

    // Moves to the next line and returns false when none can be taken. The first failure is final:
    // end_ leaves `complete`, and every later call returns at once with line number, current and
    // previous record unchanged.
    bool next() {
        if (end_.kind != DataEnd::Kind::complete) {
            return false;
        }
        if (buffer == nullptr) {
            storage_.resize(recio::RECORD_ALLOCATION);
            buffer = storage_.data();
            capacity = storage_.size();
        }
        const recio::LineTaken taken = recio::take_line(
            *this,
            [&](char* to, std::size_t count) {
                // read_ never passes the end of bytes_, so the subtraction cannot wrap; at the end
                // of the file the copy is empty and 0 is returned.
                const std::size_t size = std::min(count, bytes_.size() - read_);
                std::copy_n(bytes_.data() + read_, size, to);
                read_ += size;
                return size;
            },
            [&](std::size_t grown) {
                // offset_ advances only after a line has been taken, so here it is still the start
                // of the line that needs more room. In a cut file, a line starting at tail_start_
                // is the unfinished one and gets none.
                if (cut_ && offset_ >= tail_start_) {
                    return false;
                }
                storage_.resize(grown);
                // Resizing may move the storage, so buffer has to be pointed at it again.
                buffer = storage_.data();
                capacity = grown;
                return true;
            });
        if (taken.end != recio::LineEnd::line) {
            // The order decides the kind. In a cut file every failure counts as past_limit,
            // because the bytes alone cannot tell how the line goes on. Otherwise, leftover bytes
            // separate unterminated from no_more: with "12\n34" and the second line not taken,
            // offset_ is 3 of 5, giving unterminated and 2 tail bytes.
            end_.kind = cut_                                    ? DataEnd::Kind::past_limit
                        : taken.end == recio::LineEnd::too_long ? DataEnd::Kind::too_long
                        : offset_ < bytes_.size()               ? DataEnd::Kind::unterminated
                                                                : DataEnd::Kind::no_more;
            // Counts the lines taken before the failure, so the line that failed is this number
            // plus one; end_of_data adds it.
            end_.line = line_number_;
            end_.tail_bytes = bytes_.size() - offset_;
            return false;
        }
        // Counted before the end mark is tested, so for an end mark end_.line is the mark's own
        // line and needs no adding to.
        ++line_number_;
        if (taken.cut.end_mark) {
            end_.kind = DataEnd::Kind::end_mark;
            end_.line = line_number_;
            return false;
        }
        previous_ = current_;
        // A view into the file's bytes and not into the buffer, so it outlasts refills and growth,
        // but the caller's bytes must outlive it. The length taken is that of the record, while
        // offset_ moves by all that the line consumed.
        current_ = bytes_.substr(offset_, taken.cut.length);
        offset_ += taken.cut.consumed;
        return true;
    }

    std::string_view current() const { return current_; }
    // Keeps the latest field alone; Simulation::read copies it out straight after each walk,
    // before another can replace it.
    void on_field(const recio::FieldText& field, const recio::Conversion& conversion) {
        field_ = field;
        conversion_ = conversion;
    }

    std::size_t line() const { return line_number_; }
    std::string_view previous() const { return previous_; }
    const recio::FieldText& field() const { return field_; }
    const recio::Conversion& conversion() const { return conversion_; }
    const DataEnd& end() const { return end_; }

    // Complete lines in the whole file, as the line rules count them.
    std::size_t count_lines() const {
        // Starts again from the first byte, whatever has been read, and stops only at an
        // incomplete line. The count can therefore exceed the line at which the run ended.
        std::size_t lines = 0;
        for (std::string_view rest = bytes_;;) {
            const recio::LineCut cut = recio::cut_line(rest);
            if (!cut.complete) {
                return lines;
            }
            ++lines;
            rest.remove_prefix(cut.consumed);
        }
    }

private:
    std::string_view bytes_;
    bool cut_ = false;
    std::size_t tail_start_ = 0; // where a cut file's unfinished line begins
    std::vector<char> storage_;
    std::size_t read_ = 0;   // bytes of the file read into the buffer
    std::size_t offset_ = 0; // where the next line begins in the file
    std::size_t line_number_ = 0;
    std::string_view current_;
    std::string_view previous_;
    recio::FieldText field_;
    recio::Conversion conversion_;
    DataEnd end_;
};

// How the report's records meet the room of the file that holds them.
// tervox writes each record after those before it, over the old bytes, and
// cuts the file after the first one, which gives the units past it back to
// the file system. A record that reaches past the units the file holds
// takes free ones, and fails where none are left; a record that would end
// past the file-size limit fails once the bytes below the limit are written.
class ReportRoom {
public:
    enum class Outcome : std::uint8_t { fits, no_space, too_large, unknown };

    explicit ReportRoom(const recio::platform::FileRoom& room)
        : room_(room), held_(units(room.size)), free_(room.free_units),
          free_reserved_too_(room.free_units_reserved_too) {}

    // Writes a record of `bytes` bytes (its line end counted).
    Outcome write(std::size_t bytes) {
        if (!room_.known) {
            return Outcome::fits;
        }
        const std::uint64_t end = end_ + bytes;
        const std::uint64_t below_limit =
            room_.size_limited ? std::min(end, room_.size_limit) : end;
        const std::uint64_t needed = std::max(units(below_limit), held_) - held_;
        if (needed > free_reserved_too_) {
            return Outcome::no_space;
        }
        if (needed > free_) {
            return Outcome::unknown;
        }
        held_ += needed;
        free_ -= needed;
        free_reserved_too_ -= needed;
        if (end != below_limit) {
            return Outcome::too_large;
        }
        end_ = end;
        if (first_) {
            first_ = false;
            const std::uint64_t kept = units(end_);
            if (held_ > kept) {
                free_ += held_ - kept;
                free_reserved_too_ += held_ - kept;
                held_ = kept;
            }
        }
        return Outcome::fits;
    }

private:
    std::uint64_t units(std::uint64_t bytes) const {
        return room_.known ? (bytes + room_.unit_bytes - 1) / room_.unit_bytes : 0;
    }

    recio::platform::FileRoom room_;
    std::uint64_t end_ = 0;  // bytes of the report written
    std::uint64_t held_ = 0; // units the file holds
    std::uint64_t free_ = 0;
    std::uint64_t free_reserved_too_ = 0;
    bool first_ = true;
};

// The report in memory: the walk's record sink, with the unit's first
// allocation and room, collecting the lines written until a write fails.
class ReportLines {
public:
    ReportLines(std::vector<std::string>& lines, const recio::platform::FileRoom& room)
        : lines_(lines), room_(room) {}

    recio::OutputRecord& record() { return record_; }
    char* buffer() { return buffer_.data(); }
    std::size_t capacity() const { return buffer_.size(); }
    bool grow(std::size_t capacity) {
        buffer_.resize(capacity);
        return true;
    }
    void emit(std::size_t length) {
        if (refusal_ != ReportRefusal::none) {
            return;
        }
        switch (room_.write(length + recio::RECORD_TERMINATOR_SIZE)) {
        case ReportRoom::Outcome::no_space:
            refusal_ = ReportRefusal::no_space;
            return;
        case ReportRoom::Outcome::too_large:
            refusal_ = ReportRefusal::past_size_limit;
            return;
        case ReportRoom::Outcome::unknown:
            room_unknown_ = true;
            break;
        case ReportRoom::Outcome::fits:
            break;
        }
        lines_.emplace_back(buffer_.data(), length);
    }

    // Why the file system refused a write; none while it refused none.
    ReportRefusal refusal() const { return refusal_; }
    bool room_unknown() const { return room_unknown_; }

private:
    std::vector<std::string>& lines_;
    ReportRoom room_;
    ReportRefusal refusal_ = ReportRefusal::none;
    bool room_unknown_ = false;
    recio::OutputRecord record_{recio::INITIAL_ROOM, 0, 0};
    std::vector<char> buffer_ = std::vector<char>(recio::RECORD_ALLOCATION);
};

// A run of the program on the file in memory: the I/O of run_steps. It
// notes where tervox would stop, and writes no report line after that; but
// it reads on, so that every value's problems can be shown.
class Simulation {
public:
    Simulation(std::string_view bytes, const Folder& folder, FileCheck& check, bool cut)
        : records_(bytes, cut),
          report_(check.prediction.report_lines,
                  folder.report_is_regular ? folder.report_room : recio::platform::FileRoom{}),
          check_(check), report_read_only_(folder.report_read_only),
          report_writes_fail_(folder.report_writes_fail), stop_(stop_at_open(folder)) {}

    void read(const hydro::DataValue& what, float& target) {
        // Added before anything can fail, so each call leaves one entry; after the end of the data
        // it stays without a value, which makes all_read false in run_in_memory.
        ValueRead& value = check_.values.emplace_back();
        value.what = what;
        if (data_ended_) {
            return;
        }
        float* const target_pointer = &target;
        const recio::WalkEnd end = recio::walk_read(records_, hydro::VALUE_LINE,
                                                    std::span<float* const>(&target_pointer, 1));
        if (end == recio::WalkEnd::end_of_file) {
            end_of_data();
            return;
        }
        value.line = records_.line();
        value.record = records_.current();
        value.caption = records_.previous();
        value.field = records_.field().text;
        value.comma = records_.field().comma;
        value.value = records_.conversion().value;
        if (!value.value) {
            // The position counts from 0 and the column from 1. data_ended_ stays false here, so
            // later values are still read, though the report is already stopped.
            value.failed_column = records_.conversion().failed_at + 1;
            value.out_of_range = records_.conversion().out_of_range;
            stop_here(recio::Error::conversion_error, value.line);
        }
    }

    void skip() {
        if (!data_ended_ && !records_.next()) {
            end_of_data();
        }
    }

    void write(recio::RecordLayout layout, std::initializer_list<recio::FieldValue> values) {
        if (stop_) {
            return;
        }
        if (report_read_only_) {
            stop_ = RunStop{recio::Error::write_to_read_only, recio::REPORT_UNIT, 0, false};
            return;
        }
        if (report_writes_fail_) {
            stop_ = RunStop{recio::Error::write_error, recio::REPORT_UNIT, 0, false};
            return;
        }
        recio::walk_write(report_, layout, {values.begin(), values.size()});
        if (report_.refusal() != ReportRefusal::none) {
            stop_ =
                RunStop{recio::Error::write_error, recio::REPORT_UNIT, 0, false, report_.refusal()};
        }
    }

    // A record needed units free only to the system's administrator, and
    // the run went on as if they were taken.
    bool room_unknown() const { return report_.room_unknown(); }

    const std::optional<RunStop>& stop() const { return stop_; }
    const MemoryRecords& records() const { return records_; }

private:
    void stop_here(recio::Error error, std::size_t line, bool past_end = false) {
        // The first stop wins; later problems remain visible in check_.values but do not alter the
        // prediction.
        if (!stop_) {
            stop_ = RunStop{error, recio::DATA_UNIT, line, past_end};
        }
    }

    void end_of_data() {
        data_ended_ = true;
        const DataEnd& end = records_.end();
        switch (end.kind) {
        case DataEnd::Kind::end_mark:
            stop_here(recio::Error::end_of_file, end.line);
            break;
        case DataEnd::Kind::too_long:
        case DataEnd::Kind::past_limit:
            stop_here(recio::Error::record_too_long, end.line + 1);
            break;
        case DataEnd::Kind::unterminated:
            stop_here(recio::Error::end_of_file, end.line + 1);
            break;
        case DataEnd::Kind::no_more:
        case DataEnd::Kind::complete:
            stop_here(recio::Error::end_of_file, end.line + 1, true);
            break;
        }
    }

    MemoryRecords records_;
    ReportLines report_;
    FileCheck& check_;
    bool report_read_only_ = false;
    bool report_writes_fail_ = false;
    bool data_ended_ = false;
    std::optional<RunStop> stop_;
};

std::string diagnostic_line(recio::Error error, std::int32_t unit, const std::string& name) {
    char line[recio::DIAGNOSTIC_LINE_CAPACITY];
    const std::size_t size = recio::format_diagnostic(line, error, {unit, std::string_view(name)});
    return {line, size};
}

} // namespace

void predict(const std::optional<RunStop>& stop, const Folder& folder, RunPrediction& prediction) {
    prediction.stop = stop;
    if (!stop) {
        return;
    }
    prediction.exit_status = recio::shown_exit_status(
        recio::exit_code(recio::catalog_row(stop->error)), folder.status_width);
    const bool data_unit = stop->unit == recio::DATA_UNIT;
    const std::string& name = data_unit ? folder.data_name : folder.report_name;
    const bool opening = stop->line == 0 && stop->error != recio::Error::write_to_read_only;
    if (stop->refusal != ReportRefusal::none) {
        prediction.standard_error = stop->refusal == ReportRefusal::no_space
                                        ? folder.report_no_space_line
                                        : folder.report_too_large_line;
    } else if (opening) {
        prediction.standard_error = data_unit ? folder.data_system_line : folder.report_system_line;
    }
    prediction.standard_error += diagnostic_line(stop->error, stop->unit, name);
}

void run_in_memory(std::string_view bytes, const Folder& folder, FileCheck& check, bool cut) {
    check.values.reserve(hydro::DATA_VALUES);
    Simulation simulation(bytes, folder, check, cut);
    hydro::run_steps(simulation, check.data);
    check.lines = simulation.records().count_lines();
    check.data_end = simulation.records().end();
    const bool all_read = std::all_of(check.values.begin(), check.values.end(),
                                      [](const ValueRead& v) { return v.value.has_value(); });
    if (all_read) {
        check.results = check.data.results;
    }
    predict(simulation.stop(), folder, check.prediction);
    check.prediction.room_unknown = simulation.room_unknown();
}

std::string exit_status_text(std::uint32_t status) {
    constexpr std::uint32_t LARGEST_SMALL_STATUS = 255;
    // 255 gives "255", while 256 gives "0x00000100": ten characters and the terminator, which fit
    // in hex.
    if (status <= LARGEST_SMALL_STATUS) {
        return std::to_string(status);
    }
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(status));
    return hex;
}

Message run_summary(const RunPrediction& prediction) {
    const Arg status = arg("status", exit_status_text(prediction.exit_status));
    if (!prediction.stop) {
        return {prediction.room_unknown ? Text::run_room_unknown : Text::run_complete, {status}};
    }
    const RunStop& stop = *prediction.stop;
    const Arg error = arg("error", std::to_string(static_cast<int>(stop.error)));
    if (stop.refusal != ReportRefusal::none) {
        return {stop.refusal == ReportRefusal::past_size_limit ? Text::run_too_large
                                                               : Text::run_no_space,
                {arg("next", std::to_string(prediction.report_lines.size() + 1)), error, status}};
    }
    if (stop.error == recio::Error::write_to_read_only) {
        return {Text::run_read_only, {error, status}};
    }
    if (stop.error == recio::Error::write_error && stop.line == 0) {
        return {Text::run_write_fails, {error, status}};
    }
    if (stop.line == 0) {
        return {stop.unit == recio::DATA_UNIT ? Text::run_open_data : Text::run_open_report,
                {error, status}};
    }
    const std::size_t lines = prediction.report_lines.size();
    const Message written = lines == 0
                                ? Message(Text::written_none)
                                : Message(lines == 1 ? Text::written_one : Text::written_lines,
                                          {arg("lines", std::to_string(lines))});
    const Message where(stop.past_end ? Text::where_end : Text::where_line,
                        {arg("line", std::to_string(stop.line))});
    return {Text::run_stops, {arg("where", where), error, arg("written", written), status}};
}

} // namespace check
