// SPDX-License-Identifier: MIT
#include "check/check.hpp"

#include "hydro/run_steps.hpp"
#include "recio/field_reader.hpp"
#include "recio/field_writer.hpp"
#include "recio/platform.hpp"
#include "recio/record_input.hpp"
#include "recio/units.hpp"
#include "recio/walk_core.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

namespace check {
namespace {

using hydro::DataValue;
using hydro::Quantity;

// The data file's records in memory, cut by tervox's line rules; the walk's
// record source. It remembers the record before the current one (a value's
// caption) and the last field taken.
class MemoryRecords {
public:
    explicit MemoryRecords(std::string_view bytes) : bytes_(bytes) {}

    bool next() {
        if (ended_) {
            return false;
        }
        const recio::LineCut cut = recio::cut_line(bytes_.substr(offset_));
        if (!cut.complete) {
            ended_ = true;
            unterminated_ = offset_ < bytes_.size();
            return false;
        }
        ++line_number_;
        if (cut.end_mark) {
            ended_ = true;
            end_mark_ = true;
            return false;
        }
        previous_ = current_;
        current_ = bytes_.substr(offset_, cut.length);
        offset_ += cut.consumed;
        return true;
    }

    std::string_view current() const { return current_; }
    void on_field(const recio::FieldText& field, const recio::Conversion& conversion) {
        field_ = field;
        conversion_ = conversion;
    }

    std::size_t line() const { return line_number_; }
    std::string_view previous() const { return previous_; }
    const recio::FieldText& field() const { return field_; }
    const recio::Conversion& conversion() const { return conversion_; }

    // How the records ended: a line of only Ctrl-Z, a last line without its
    // line end (its bytes), or simply no more bytes.
    bool end_mark() const { return end_mark_; }
    bool unterminated() const { return unterminated_; }
    std::string_view tail() const { return bytes_.substr(offset_); }

    // Complete lines in the whole file, as the line rules count them.
    std::size_t count_lines() const {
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
    std::size_t offset_ = 0;
    std::size_t line_number_ = 0;
    std::string_view current_;
    std::string_view previous_;
    recio::FieldText field_;
    recio::Conversion conversion_;
    bool ended_ = false;
    bool end_mark_ = false;
    bool unterminated_ = false;
};

// The report in memory: the walk's record sink, with the unit's first
// allocation and room, collecting the lines written.
class ReportLines {
public:
    explicit ReportLines(std::vector<std::string>& lines) : lines_(lines) {}

    recio::OutputRecord& record() { return record_; }
    char* buffer() { return buffer_.data(); }
    std::size_t capacity() const { return buffer_.size(); }
    bool grow(std::size_t capacity) {
        buffer_.resize(capacity);
        return true;
    }
    void emit(std::size_t length) { lines_.emplace_back(buffer_.data(), length); }

private:
    std::vector<std::string>& lines_;
    recio::OutputRecord record_{recio::INITIAL_ROOM, 0, 0};
    std::vector<char> buffer_ = std::vector<char>(recio::RECORD_ALLOCATION);
};

// A run of the program on the file in memory: the I/O of run_steps. It
// notes where tervox would stop, and writes no report line after that; but
// it reads on, so that every value's problems can be shown.
class Simulation {
public:
    Simulation(std::string_view bytes, const Folder& folder, FileCheck& check)
        : records_(bytes), report_(check.prediction.report_lines), check_(check),
          report_read_only_(folder.report_read_only) {
        if (folder.data_open_error) {
            stop_ = RunStop{*folder.data_open_error, recio::DATA_UNIT, 0, false};
        } else if (folder.report_open_error) {
            stop_ = RunStop{*folder.report_open_error, recio::REPORT_UNIT, 0, false};
        }
    }

    void read(float& target) {
        ValueRead value;
        value.what = hydro::DATA_FILE_VALUES[check_.values.size()];
        if (data_ended_) {
            check_.values.push_back(std::move(value));
            return;
        }
        float* const target_pointer = &target;
        const recio::WalkEnd end = recio::walk_read(records_, hydro::VALUE_LINE,
                                                    std::span<float* const>(&target_pointer, 1));
        if (end == recio::WalkEnd::end_of_file) {
            end_of_data();
            check_.values.push_back(std::move(value));
            return;
        }
        value.line = records_.line();
        value.record = records_.current();
        value.caption = records_.previous();
        value.field = records_.field().text;
        value.comma = records_.field().comma;
        value.value = records_.conversion().value;
        if (!value.value) {
            value.failed_column = records_.conversion().failed_at + 1;
            value.out_of_range = records_.conversion().out_of_range;
            stop_here(recio::Error::conversion_error, value.line);
        }
        check_.values.push_back(std::move(value));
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
        recio::walk_write(report_, layout, {values.begin(), values.size()});
    }

    const std::optional<RunStop>& stop() const { return stop_; }
    const MemoryRecords& records() const { return records_; }

private:
    void stop_here(recio::Error error, std::size_t line, bool past_end = false) {
        if (!stop_) {
            stop_ = RunStop{error, recio::DATA_UNIT, line, past_end};
        }
    }

    void end_of_data() {
        data_ended_ = true;
        const bool past_end = !records_.end_mark() && !records_.unterminated();
        stop_here(recio::Error::end_of_file, records_.line() + (records_.end_mark() ? 0 : 1),
                  past_end);
    }

    MemoryRecords records_;
    ReportLines report_;
    FileCheck& check_;
    bool report_read_only_ = false;
    bool data_ended_ = false;
    std::optional<RunStop> stop_;
};

// --- The prediction's diagnostic lines ------------------------------------------

std::string diagnostic_line(recio::Error error, std::int32_t unit, const std::string& name) {
    char line[recio::DIAGNOSTIC_LINE_CAPACITY];
    const std::size_t size = recio::format_diagnostic(line, error, {unit, std::string_view(name)});
    return {line, size};
}

std::string system_line(std::int32_t system_error) {
    char line[recio::DIAGNOSTIC_LINE_CAPACITY];
    const std::size_t size = recio::format_system_line(line, system_error);
    return {line, size};
}

void predict(const std::optional<RunStop>& stop, const Folder& folder, RunPrediction& prediction) {
    prediction.stop = stop;
    if (!stop) {
        return;
    }
    prediction.exit_status =
        recio::platform::visible_exit_status(recio::exit_code(recio::catalog_row(stop->error)));
    const bool data_unit = stop->unit == recio::DATA_UNIT;
    const std::string& name = data_unit ? folder.data_name : folder.report_name;
    const bool opening = stop->line == 0 && stop->error != recio::Error::write_to_read_only;
    if (opening) {
        prediction.standard_error =
            system_line(data_unit ? folder.data_system_error : folder.report_system_error);
    }
    prediction.standard_error += diagnostic_line(stop->error, stop->unit, name);
}

// --- Values in words -------------------------------------------------------------

std::string quoted(std::string_view text) {
    return "`" + printable(text) + "`";
}

bool is_blank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The column (from 1) of the first byte of a field text that is not blank.
std::size_t first_column(std::string_view text) {
    const std::size_t at = text.find_first_not_of(' ');
    return at == std::string_view::npos ? 1 : at + 1;
}

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// The text with a decimal point where a number without one needs it: before
// its exponent, or at its end. "12" -> "12.", "1E2" -> "1.E2".
std::string with_decimal_point(std::string_view text) {
    std::string number(trimmed(text));
    bool digit_seen = false;
    for (std::size_t i = 0; i < number.size(); ++i) {
        if (is_digit(number[i])) {
            digit_seen = true;
        } else if (digit_seen && number[i] != ' ') {
            return number.substr(0, i) + "." + number.substr(i);
        }
    }
    return number + ".";
}

// "write `12.` for 12"; and when the implied fraction digits give a short
// number that may well be meant ("3500000" for 3.5), that number too.
std::string hint_for_point(std::string_view field, float meant, float read) {
    std::string hint =
        "write " + quoted(with_decimal_point(field)) + " for " + shortest_decimal(meant);
    const std::string as_read = shortest_decimal(read);
    if (as_read.size() < trimmed(field).size()) {
        hint += ", or " + quoted(as_read) + " if " + as_read + " is meant";
    }
    return hint;
}

std::string describe_byte(char byte) {
    const auto code = static_cast<unsigned char>(byte);
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", code);
    if (byte == '\t') {
        return "a tab";
    }
    if (byte == '\r') {
        return "a carriage return";
    }
    if (byte == '.') {
        return "a decimal point where none can stand";
    }
    if (byte == '+' || byte == '-') {
        return std::string("a sign `") + byte + "` where none can stand";
    }
    if (byte == ' ') {
        return "a blank after the word";
    }
    if (code >= 0x80) {
        return std::string("the byte ") + hex +
               ", which is not ASCII (half of a Shift_JIS "
               "character, perhaps)";
    }
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')) {
        return std::string("the letter `") + byte + "`";
    }
    return std::string("the byte ") + hex;
}

std::string hint_for_byte(char byte) {
    if (byte == '\t') {
        return "use blanks to align numbers, not tabs";
    }
    if (byte == '\r') {
        return "end the line with LF or CR LF, not CR CR LF";
    }
    if (byte == ' ') {
        return "let the word end the field: put it at the end of columns 1 to 12, "
               "or alone on the line";
    }
    return "write the number alone in columns 1 to 12; comments go from column 13 on";
}

// --- Problems ----------------------------------------------------------------------

class Findings {
public:
    Findings(const FileCheck& check, const Simulation& simulation, const Folder& folder,
             std::vector<Problem>& problems)
        : check_(check), simulation_(simulation), folder_(folder), problems_(problems) {}

    void find_all() {
        folder_problems();
        end_of_data();
        // Below the place where captions and values fall out of step, every
        // value is shifted: only the run's own stop is shown among them.
        const std::size_t shifted_from = out_of_step();
        for (const ValueRead& value : check_.values) {
            if (value.line == 0) {
                continue;
            }
            if (!value.value) {
                if (value.line < shifted_from || stop_is(value)) {
                    unreadable(value);
                }
                continue;
            }
            missing_point(value);
            comma(value);
            blanks_between_digits(value);
            value_in_wrong_columns(value);
            sign_and_size(value);
        }
        multipliers();
        coefficients();
        report_fields();
        std::stable_sort(problems_.begin(), problems_.end(),
                         [](const Problem& a, const Problem& b) {
                             return a.line != b.line ? a.line < b.line : a.column < b.column;
                         });
    }

private:
    void add(std::size_t line, std::size_t column, Severity severity, std::string message,
             std::string hint) {
        problems_.push_back({line, column, severity, std::move(message), std::move(hint)});
    }

    void folder_problems() {
        const auto stops_with = [](recio::Error error) {
            return "tervox stops with error " + std::to_string(static_cast<int>(error));
        };
        if (folder_.data_open_error) {
            add(0, 0, Severity::error,
                "tervox cannot open " + folder_.data_name + ": " +
                    stops_with(*folder_.data_open_error) + " before it reads anything",
                "see the system's reason in the prediction; another run may hold the file");
        } else if (folder_.report_open_error) {
            const bool missing = *folder_.report_open_error == recio::Error::file_not_found;
            add(0, 0, Severity::error,
                (missing ? "there is no report file " : "tervox cannot open its report ") +
                    folder_.report_name + ": " + stops_with(*folder_.report_open_error) +
                    " before it reads anything",
                missing ? "tervox never creates its report: create it first (touch tervox.out)"
                        : "see the system's reason in the prediction");
        } else if (folder_.report_read_only) {
            add(0, 0, Severity::error,
                "the report " + folder_.report_name +
                    " is read-only: " + stops_with(recio::Error::write_to_read_only) +
                    " at its first write, and the report keeps its old content",
                "make it writable (chmod u+w tervox.out)");
        } else if (!folder_.report_is_regular) {
            add(0, 0, Severity::warning,
                "the report " + folder_.report_name +
                    " is not a regular file (a pipe or a device): the report is written to it, "
                    "but not kept as a file",
                "make tervox.out an ordinary file to keep the report");
        }
    }

    void end_of_data() {
        const MemoryRecords& records = simulation_.records();
        const std::optional<RunStop>& stop = simulation_.stop();
        const bool data_ended = std::any_of(check_.values.begin(), check_.values.end(),
                                            [](const ValueRead& v) { return v.line == 0; });
        if (!data_ended && check_.values.size() == hydro::DATA_VALUES) {
            return;
        }
        const bool stops_here = stop && stop->error == recio::Error::end_of_file;
        const std::string outcome =
            stops_here ? "tervox stops there with error 24" : "tervox would stop there too";
        const std::string first_missing = first_value_missing();
        if (records.end_mark()) {
            add(records.line(), 1, Severity::error,
                "this line holds only Ctrl-Z (0x1A), which tervox takes as the end of the file, "
                "before " +
                    first_missing + ": " + outcome,
                "delete the line");
        } else if (records.unterminated()) {
            add(records.line() + 1, records.tail().size() + 1, Severity::error,
                "the last line has no line end, so tervox never reads it (" + first_missing +
                    "): " + outcome,
                "end the last line with a line feed");
        } else {
            add(records.line(), 1, Severity::error,
                "the file ends after line " + std::to_string(records.line()) +
                    ", but tervox reads " + std::to_string(hydro::DATA_RECORDS) +
                    " lines, and the next one would hold " + first_missing + ": " + outcome,
                "every value needs a caption line and a value line below it, and lines 9 and 56 "
                "are skipped; add the missing lines");
        }
    }

    std::string first_value_missing() const {
        const auto missing = std::find_if(check_.values.begin(), check_.values.end(),
                                          [](const ValueRead& v) { return v.line == 0; });
        return missing == check_.values.end() ? "the next value" : "the " + describe(missing->what);
    }

    void unreadable(const ValueRead& value) {
        const std::string outcome =
            stop_is(value) ? "tervox stops here with error 64" : "tervox would stop here too";
        if (value.out_of_range) {
            add(value.line, first_column(value.field), Severity::error,
                quoted(value.field) + " is too large for single precision: " + outcome,
                "the largest number tervox reads is 3.4028235E38");
            return;
        }
        const char byte = value.field[value.failed_column - 1];
        add(value.line, value.failed_column, Severity::error,
            quoted(value.field) + " is not a number: " + describe_byte(byte) + " at column " +
                std::to_string(value.failed_column) + "; " + outcome,
            hint_for_byte(byte));
    }

    bool stop_is(const ValueRead& value) const {
        const std::optional<RunStop>& stop = simulation_.stop();
        return stop && stop->error == recio::Error::conversion_error && stop->line == value.line;
    }

    // The value as written with its point, where the point is missing.
    void missing_point(const ValueRead& value) {
        if (value.comma || value.field.find('.') != std::string::npos) {
            return; // a comma that ends the number is the mistake to show
        }
        const std::optional<float> meant = recio::convert_real_text(value.field, 0).value;
        if (!meant ||
            std::bit_cast<std::uint32_t>(*meant) == std::bit_cast<std::uint32_t>(*value.value)) {
            return;
        }
        add(value.line, first_column(value.field), Severity::warning,
            quoted(trimmed(value.field)) +
                " has no decimal point, so its last six digits are "
                "fractions: it reads as " +
                shortest_decimal(*value.value),
            hint_for_point(value.field, *meant, *value.value));
    }

    void comma(const ValueRead& value) {
        if (!value.comma) {
            return;
        }
        const std::size_t column = value.field.size() + 1;
        const std::string_view record = value.record;
        const bool decimal_comma = column >= 2 && is_digit(record[column - 2]) &&
                                   column < record.size() && is_digit(record[column]);
        std::string written(record.substr(0, std::min<std::size_t>(record.size(), 12)));
        add(value.line, column, Severity::warning,
            "a comma in columns 1 to 12 ends the number: " + quoted(trimmed(written)) +
                " reads as " + shortest_decimal(*value.value),
            decimal_comma ? "write a decimal point, not a decimal comma" : "remove the comma");
    }

    void blanks_between_digits(const ValueRead& value) {
        const std::string& text = value.field;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != ' ' || i == 0) {
                continue;
            }
            const std::size_t before = text.find_last_not_of(' ', i);
            const std::size_t after = text.find_first_not_of(' ', i);
            if (before != std::string::npos && after != std::string::npos &&
                is_digit(text[before]) && (is_digit(text[after]) || text[after] == '.')) {
                add(value.line, i + 1, Severity::warning,
                    quoted(trimmed(text)) + " reads as " + shortest_decimal(*value.value) +
                        ": blanks inside a number are ignored",
                    "remove the blank, or put each number on a line of its own");
                return;
            }
        }
    }

    // Columns 1 to 12 blank, and a number further right.
    void value_in_wrong_columns(const ValueRead& value) {
        if (!is_blank(value.field) || value.comma || value.record.size() <= value.field.size()) {
            return;
        }
        const std::string_view rest = std::string_view(value.record).substr(value.field.size());
        const std::size_t start = rest.find_first_not_of(' ');
        if (start == std::string_view::npos) {
            return;
        }
        const std::size_t end = rest.find(' ', start);
        const std::string_view token = rest.substr(start, end - start);
        if (std::none_of(token.begin(), token.end(), is_digit) ||
            !recio::convert_real_text(token, 0).value) {
            return;
        }
        add(value.line, value.field.size() + start + 1, Severity::warning,
            "columns 1 to 12 are blank, so this value reads as 0, but the number " + quoted(token) +
                " stands at column " + std::to_string(value.field.size() + start + 1),
            "move the number into columns 1 to 12; comments go from column 13 on");
    }

    void sign_and_size(const ValueRead& value) {
        const float v = *value.value;
        const std::size_t column = first_column(value.field);
        const auto warn = [&](const std::string& message, const std::string& hint) {
            add(value.line, column, Severity::warning, message, hint);
        };
        switch (value.what.quantity) {
        case Quantity::mean_draught:
        case Quantity::displacement:
        case Quantity::ordinate_spacing:
            if (!(v > 0.0f)) {
                warn("the " + describe(value.what) + " is " + shortest_decimal(v) +
                         ", but it must be greater than 0",
                     is_blank(value.field)
                         ? "columns 1 to 12 are blank: write the value there, with its decimal "
                           "point"
                         : "check the value and its sign");
            }
            break;
        case Quantity::half_breadth:
            if (v < 0.0f) {
                warn("the " + describe(value.what) + " is negative (" + shortest_decimal(v) + ")",
                     "half-breadths are measured from the centreline outwards: write it "
                     "without the sign");
            }
            break;
        case Quantity::kg:
        case Quantity::multiplier:
            break;
        }
        // The echo of the particulars and half-breadths shows what was read.
        if (value.what.quantity == Quantity::multiplier) {
            return;
        }
        const int width = value.what.quantity == Quantity::half_breadth ? 14 : 9;
        const std::string shown = report_field(v, width);
        if (shown.find('*') != std::string::npos) {
            warn("the report cannot show the " + describe(value.what) + " " + shortest_decimal(v) +
                     " in its " + std::to_string(width) + "-column field: it shows " + shown +
                     " instead",
                 "tervox still uses the value; check that it is the one meant");
        }
    }

    // A caption line that holds a number above a value line that is blank or
    // holds text: a line too many or too few above. The first place is
    // shown; returns its line (past the last line when there is none).
    std::size_t out_of_step() {
        for (const ValueRead& value : check_.values) {
            if (value.line < 2) {
                continue;
            }
            const recio::FieldText caption = recio::take_field(value.caption, 0, 12);
            const std::optional<float> number = recio::convert_real_text(caption.text, 6).value;
            const std::string_view caption_text = trimmed(caption.text);
            if (!number || std::none_of(caption_text.begin(), caption_text.end(), is_digit)) {
                continue;
            }
            const bool blank = is_blank(value.field);
            const bool text =
                !value.value || std::any_of(value.field.begin(), value.field.end(), [](char c) {
                    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
                });
            if (!blank && !text) {
                continue;
            }
            add(value.line - 1, first_column(caption.text), Severity::warning,
                "this line is a caption, which tervox skips, but it holds the number " +
                    quoted(caption_text) + ", while the line below it, read as the " +
                    describe(value.what) + ", is " + (blank ? "blank" : "text") +
                    ": captions and values are out of step from here",
                "each value needs exactly one caption line above it: look above for a line "
                "too many or too few");
            return value.line - 1;
        }
        return static_cast<std::size_t>(-1);
    }

    // Compared with both sets of Simpson's multipliers, the readable ones.
    void multipliers() {
        const auto multiplier = [&](std::size_t k) -> const ValueRead& {
            return check_.values[hydro::PARTICULARS + hydro::STATIONS + k];
        };
        std::vector<std::size_t> differing[2];
        double sum = 0.0;
        bool all = true;
        for (std::size_t k = 0; k < hydro::STATIONS; ++k) {
            if (!multiplier(k).value) {
                all = false;
                continue;
            }
            const float m = *multiplier(k).value;
            sum += m;
            for (std::size_t set = 0; set < 2; ++set) {
                if (m != SIMPSON_SETS[set][k]) {
                    differing[set].push_back(k);
                }
            }
        }
        if (differing[0].empty() || differing[1].empty()) {
            return;
        }
        std::string list;
        for (std::size_t i = 0; i < differing[0].size() && i < 3; ++i) {
            const std::size_t k = differing[0][i];
            list += std::string(i == 0 ? "" : ", ") + "station " +
                    std::string(hydro::STATION_LABELS[k]) + " has " +
                    shortest_decimal(*multiplier(k).value) + " (Simpson's " +
                    shortest_decimal(SIMPSON_SETS[0][k]) + ")";
        }
        if (differing[0].size() > 3) {
            list += ", and " + std::to_string(differing[0].size() - 3) + " more";
        }
        char total[32];
        std::snprintf(total, sizeof total, "%.6g", sum);
        const ValueRead& first = multiplier(differing[0].front());
        add(first.line, first_column(first.field), Severity::warning,
            "the multipliers are not Simpson's for these stations: " + list +
                (all ? std::string("; they sum to ") + total + ", not 60" : std::string()),
            "Simpson's multipliers in file order are 1/2, 2, 1 1/2, 4, 2, 4, ..., 2, 4, 1 1/2, "
            "2, 1/2 (0.5, 2., 1.5, 4., 2., ...), or, without half-station offsets, 1, 0, 4, 2, "
            "4, ..., 2, 4, 0, 1");
    }

    // Block and waterplane coefficients, with L = 20 h and B twice the
    // largest half-breadth, belong to (0, 1].
    void coefficients() {
        if (!all_read() || !check_.results) {
            return;
        }
        const hydro::ShipParticulars& p = check_.data.particulars;
        double largest = 0.0;
        for (std::size_t k = 0; k < hydro::STATIONS; ++k) {
            largest = std::max(largest,
                               static_cast<double>(*check_.values[hydro::PARTICULARS + k].value));
        }
        const double length = 20.0 * static_cast<double>(p.ordinate_spacing);
        const double breadth = 2.0 * largest;
        const double draught = p.mean_draught;
        if (!(length > 0.0) || !(breadth > 0.0) || !(draught > 0.0) ||
            !std::isfinite(length * breadth * draught)) {
            return;
        }
        const double volume = static_cast<double>(p.displacement) / 1.025;
        const double block = volume / (length * breadth * draught);
        const double waterplane =
            static_cast<double>(check_.results->waterplane_area) / (length * breadth);
        char dimensions[96];
        std::snprintf(dimensions, sizeof dimensions, "(L = 20 h = %g, B = %g, T = %g)", length,
                      breadth, draught);
        // The inputs are single-precision values: a coefficient of exactly 1
        // may come out a rounding above it.
        constexpr double ROUNDING = 1e-6;
        const auto check_coefficient = [&](double value, const char* name, const char* inputs) {
            if (value > 0.0 && value <= 1.0 + ROUNDING) {
                return;
            }
            char figure[32];
            std::snprintf(figure, sizeof figure, "%.4g", value);
            add(0, 0, Severity::warning,
                std::string("the ") + name + " is " + figure + ", outside (0, 1] " + dimensions,
                std::string("check ") + inputs);
        };
        check_coefficient(block, "block coefficient V / (L B T), with V = displacement / 1.025",
                          "the displacement, the draught and the half-breadths");
        check_coefficient(waterplane, "waterplane coefficient A / (L B)",
                          "the half-breadths, the multipliers and the ordinate spacing");
    }

    void report_fields() {
        if (!check_.results) {
            return;
        }
        const hydro::HydrostaticResults& r = *check_.results;
        const std::pair<const char*, float> results[] = {
            {"waterplane area", r.waterplane_area}, {"KB", r.kb}, {"BM", r.bm}, {"GM", r.gm}};
        for (const auto& [name, value] : results) {
            const std::string shown = report_field(value, 9);
            const std::string_view text = trimmed(shown);
            if (text.find('*') != std::string_view::npos || text == "NaN" || text == "Infinity") {
                add(0, 0, Severity::warning,
                    std::string("the report will show the ") + name + " as " + quoted(text) +
                        (text == "NaN" || text == "Infinity" ? ""
                                                             : ", a number too wide for its field"),
                    "check the values the warnings above name; a zero draught, displacement or "
                    "half-breadth table gives NaN or infinite results");
            }
        }
    }

    bool all_read() const {
        return check_.values.size() == hydro::DATA_VALUES &&
               std::all_of(check_.values.begin(), check_.values.end(),
                           [](const ValueRead& v) { return v.value.has_value(); });
    }

    // Simpson's first rule over these stations, and over the whole stations
    // alone (half stations 0).
    static constexpr float SIMPSON_SETS[2][hydro::STATIONS] = {
        {0.5f, 2.0f, 1.5f, 4.0f, 2.0f, 4.0f, 2.0f, 4.0f, 2.0f, 4.0f, 2.0f, 4.0f,
         2.0f, 4.0f, 2.0f, 4.0f, 2.0f, 4.0f, 2.0f, 4.0f, 1.5f, 2.0f, 0.5f},
        {1.0f, 0.0f, 4.0f, 2.0f, 4.0f, 2.0f, 4.0f, 2.0f, 4.0f, 2.0f, 4.0f, 2.0f,
         4.0f, 2.0f, 4.0f, 2.0f, 4.0f, 2.0f, 4.0f, 2.0f, 4.0f, 0.0f, 1.0f}};

    const FileCheck& check_;
    const Simulation& simulation_;
    const Folder& folder_;
    std::vector<Problem>& problems_;
};

} // namespace

bool FileCheck::has_errors() const {
    return std::any_of(problems.begin(), problems.end(),
                       [](const Problem& p) { return p.severity == Severity::error; });
}

bool FileCheck::has_warnings() const {
    return std::any_of(problems.begin(), problems.end(),
                       [](const Problem& p) { return p.severity == Severity::warning; });
}

FileCheck check_file(std::string_view bytes, const Folder& folder) {
    FileCheck check;
    Simulation simulation(bytes, folder, check);
    hydro::run_steps(simulation, check.data);
    check.lines = simulation.records().count_lines();
    const bool all_read = std::all_of(check.values.begin(), check.values.end(),
                                      [](const ValueRead& v) { return v.value.has_value(); });
    if (all_read) {
        check.results = check.data.results;
    }
    predict(simulation.stop(), folder, check.prediction);
    Findings(check, simulation, folder, check.problems).find_all();
    return check;
}

std::string exit_status_text(std::uint32_t status) {
    constexpr std::uint32_t LARGEST_SMALL_STATUS = 255;
    if (status <= LARGEST_SMALL_STATUS) {
        return std::to_string(status);
    }
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(status));
    return hex;
}

std::string run_summary(const RunPrediction& prediction) {
    const std::string status = "exit status " + exit_status_text(prediction.exit_status);
    if (!prediction.stop) {
        return "complete report, " + status;
    }
    const RunStop& stop = *prediction.stop;
    const std::string error = "error " + std::to_string(static_cast<int>(stop.error));
    const std::size_t lines = prediction.report_lines.size();
    const std::string written =
        lines == 0
            ? "before it writes a report line (the report keeps its old content)"
            : "after writing " + std::to_string(lines) + " report line" + (lines == 1 ? "" : "s");
    if (stop.error == recio::Error::write_to_read_only) {
        return "stops at its first write with " + error + " (the report keeps its old content); " +
               status;
    }
    if (stop.line == 0) {
        return std::string("stops at the open of its ") +
               (stop.unit == recio::DATA_UNIT ? "data file" : "report") + " with " + error +
               ", before it reads or writes anything; " + status;
    }
    const std::string where =
        stop.past_end ? "at the end of the file (line " + std::to_string(stop.line) + ")"
                      : "at line " + std::to_string(stop.line);
    return "stops " + where + " with " + error + " " + written + "; " + status;
}

std::string describe(const DataValue& value) {
    switch (value.quantity) {
    case Quantity::mean_draught:
        return "mean draught T";
    case Quantity::displacement:
        return "displacement";
    case Quantity::kg:
        return "KG";
    case Quantity::ordinate_spacing:
        return "ordinate spacing h";
    case Quantity::half_breadth:
        return "half-breadth, station " + std::string(value.station);
    case Quantity::multiplier:
        return "multiplier, station " + std::string(value.station);
    }
    return {};
}

std::string shortest_decimal(float value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-Infinity" : "Infinity";
    }
    if (value == 0.0f) {
        return std::signbit(value) ? "-0" : "0";
    }
    // The fewest significant digits that tervox reads back as the value.
    char scientific[32];
    for (int precision = 0; precision < 9; ++precision) {
        const auto written = std::to_chars(scientific, scientific + sizeof scientific - 1, value,
                                           std::chars_format::scientific, precision);
        *written.ptr = '\0';
        const std::optional<float> back =
            recio::convert_real_text(
                {scientific, static_cast<std::size_t>(written.ptr - scientific)}, 0)
                .value;
        if (back && std::bit_cast<std::uint32_t>(*back) == std::bit_cast<std::uint32_t>(value)) {
            break;
        }
    }
    // Digits and decimal exponent of "-d.ddde+XX".
    const std::string_view text = scientific;
    const std::size_t e = text.find('e');
    const bool negative = text.front() == '-';
    std::string digits;
    for (const char c : text.substr(0, e)) {
        if (is_digit(c)) {
            digits += c;
        }
    }
    const int exponent = std::atoi(text.data() + e + 1);
    std::string out = negative ? "-" : "";
    constexpr int LOWEST_FIXED = -6;
    constexpr int HIGHEST_FIXED = 15;
    if (exponent < LOWEST_FIXED || exponent >= HIGHEST_FIXED) {
        out += digits.substr(0, 1);
        if (digits.size() > 1) {
            out += "." + digits.substr(1);
        }
        return out + "E" + std::to_string(exponent);
    }
    if (exponent < 0) {
        return out + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole) {
        return out + digits + std::string(whole - digits.size(), '0');
    }
    return out + digits.substr(0, whole) + "." + digits.substr(whole);
}

std::string printable(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        const auto code = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (code < 0x20 || code >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", code);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

std::string report_field(float value, int width) {
    std::string text(static_cast<std::size_t>(width), ' ');
    recio::format_real_field(value, width, 3, text.data());
    return text;
}

} // namespace check
