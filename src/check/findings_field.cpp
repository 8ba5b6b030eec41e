// SPDX-License-Identifier: MIT
// How each value is written in columns 1 to 12: what tervox cannot read,
// and what it reads otherwise than a person means (a missing decimal point,
// a decimal comma, blanks between digits, a number right of column 12), and
// captions and values that have fallen out of step.
#include "check/findings.hpp"
#include "check/fixes.hpp"
#include "check/value_text.hpp"
#include "recio/field_reader.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <iterator>

namespace check {
namespace {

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
Message hint_for_point(std::string_view field, float meant, float read) {
    const std::string as_read = shortest_decimal(read);
    std::vector<Arg> args{arg("fixed", quoted(with_decimal_point(field))),
                          arg("meant", shortest_decimal(meant))};
    if (as_read.size() < trimmed(field).size()) {
        args.push_back(arg("short", quoted(as_read)));
        args.push_back(arg("read", as_read));
        return {Text::no_decimal_point_hint_short, std::move(args)};
    }
    return {Text::no_decimal_point_hint, std::move(args)};
}

Message describe_byte(char byte) {
    const auto code = static_cast<unsigned char>(byte);
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", code);
    if (byte == '\t') {
        return Text::byte_tab;
    }
    if (byte == '\r') {
        return Text::byte_carriage_return;
    }
    if (byte == '.') {
        return Text::byte_point;
    }
    if (byte == '+' || byte == '-') {
        return {Text::byte_sign, {arg("sign", std::string(1, byte))}};
    }
    if (byte == ' ') {
        return Text::byte_blank;
    }
    if (code >= 0x80) {
        return {Text::byte_not_ascii, {arg("byte", hex)}};
    }
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')) {
        return {Text::byte_letter, {arg("letter", std::string(1, byte))}};
    }
    return {Text::byte_other, {arg("byte", hex)}};
}

Message hint_for_byte(char byte) {
    if (byte == '\t') {
        return Text::unreadable_value_hint_tab;
    }
    if (byte == '\r') {
        return Text::unreadable_value_hint_carriage_return;
    }
    if (byte == ' ') {
        return Text::unreadable_value_hint_blank;
    }
    return Text::hint_number_alone;
}

bool stop_is(const FileCheck& check, const ValueRead& value) {
    const std::optional<RunStop>& stop = check.prediction.stop;
    return stop && stop->error == recio::Error::conversion_error && stop->line == value.line;
}

bool has_point(const ValueRead& value) {
    return value.field.find('.') != std::string::npos;
}

// Most of the file's other numbers carry their decimal point: a whole
// number among them was meant as written.
bool written_with_points(const FileCheck& check, const ValueRead& except) {
    std::size_t with = 0;
    std::size_t without = 0;
    for (const ValueRead& value : check.values) {
        if (&value == &except || !value.value || is_blank(value.field)) {
            continue;
        }
        ++(has_point(value) ? with : without);
    }
    return with > without;
}

// A value typed with a Japanese input method in full-width mode: from the
// field's first character to the end of the word the failing character
// stands in (past column 12 too, where the typing ran on), as typed and in
// ASCII.
struct FullWidthText {
    std::string typed; // in UTF-8 for the terminal
    std::string ascii; // blanks and full-width blanks as ' '
    bool shift_jis = false;
    std::size_t end = 0; // the offset in the record past its last byte
};

std::optional<FullWidthText> full_width_text(const ValueRead& value) {
    const std::string_view record = value.record;
    const std::size_t failed = value.failed_column - 1;
    const std::optional<FullWidthChar> failing = full_width_at(record.substr(failed));
    if (!failing) {
        return std::nullopt;
    }
    FullWidthText text;
    text.shift_jis = failing->shift_jis;
    std::size_t at = 0;
    while (at < record.size()) {
        FullWidthChar c{1, record[at], false, std::string(1, record[at])};
        if (static_cast<unsigned char>(record[at]) >= 0x80) {
            std::optional<FullWidthChar> wide = full_width_at(record.substr(at));
            if (!wide) {
                break;
            }
            c = std::move(*wide);
        }
        // The first blank behind the failing character ends the word.
        if (c.ascii == ' ' && at > failed && !is_blank(text.ascii)) {
            break;
        }
        // The blanks in front of the first character are no part of it;
        // full-width blanks are (tervox cannot read them).
        if (record[at] != ' ' || !text.ascii.empty()) {
            text.typed += c.utf8;
            text.ascii += c.ascii;
        }
        at += c.bytes;
        text.end = at;
    }
    return text;
}

// The number in ASCII, as columns 1 to 12 must hold it; safe when the
// person's number is certain: it carries its point, or is a whole number
// among numbers with points (as for a missing point).
std::optional<Fix> full_width_fix(const FileCheck& check, const ValueRead& value,
                                  const FullWidthText& text, std::string& number) {
    const std::string_view ascii = trimmed(text.ascii);
    const std::string_view rest = std::string_view(value.record)
                                      .substr(0, FIELD_COLUMNS)
                                      .substr(std::min(text.end, FIELD_COLUMNS));
    // Anything else in columns 1 to 12 would stop tervox still.
    if (ascii.empty() || !is_blank(rest) || ascii.find_first_of(" ,") != std::string_view::npos ||
        !recio::convert_real_text(ascii, 0).value) {
        return std::nullopt;
    }
    number = field_number(ascii);
    const bool sure =
        ascii.find('.') != std::string_view::npos ||
        (shortest_decimal(*recio::convert_real_text(ascii, hydro::IMPLIED_DIGITS).value).size() >=
             ascii.size() &&
         written_with_points(check, value));
    std::optional<Edit> edit = number_edit(value, number);
    if (!edit) {
        return std::nullopt;
    }
    Fix fix{sure ? Applicability::safe : Applicability::unsafe, {std::move(*edit)}};
    if (text.end > FIELD_COLUMNS) { // the typing ran on past column 12: blanks there
        fix.edits.push_back(
            {value.line, FIELD_COLUMNS + 1, text.end, std::string(text.end - FIELD_COLUMNS, ' ')});
    }
    return fix;
}

void unreadable(const FileCheck& check, const ValueRead& value, Findings& findings) {
    const Message outcome =
        stop_is(check, value)
            ? Message(
                  Text::outcome_stops_here,
                  {arg("error", std::to_string(static_cast<int>(recio::Error::conversion_error)))})
            : Message(Text::outcome_would_stop_here);
    if (const std::optional<FullWidthText> text =
            value.out_of_range ? std::nullopt : full_width_text(value)) {
        std::string number;
        std::optional<Fix> fix = full_width_fix(check, value, *text, number);
        const Message hint =
            fix ? Message(Text::full_width_hint, {arg("number", "`" + number + "`")})
                : Message(Text::full_width_hint_alone);
        findings.add(
            FindingId::unreadable_value, value.line, value.failed_column,
            {Text::full_width,
             {arg("typed", "`" + text->typed + "`"),
              arg("encoding", text->shift_jis ? "Shift_JIS" : "UTF-8"),
              arg("ascii", quoted(is_blank(text->ascii) ? text->ascii : trimmed(text->ascii))),
              arg("outcome", outcome)}},
            hint, std::move(fix));
        return;
    }
    if (value.out_of_range) {
        findings.add(
            FindingId::value_too_large, value.line, column_of(value),
            {Text::value_too_large, {arg("field", quoted(value.field)), arg("outcome", outcome)}},
            Text::value_too_large_hint);
        return;
    }
    const char byte = value.field[value.failed_column - 1];
    findings.add(FindingId::unreadable_value, value.line, value.failed_column,
                 {Text::unreadable_value,
                  {arg("field", quoted(value.field)), arg("byte", describe_byte(byte)),
                   arg("column", std::to_string(value.failed_column)), arg("outcome", outcome)}},
                 hint_for_byte(byte));
}

// A multiplier written as one of Simpson's for its station.
bool simpson_multiplier(const FileCheck& check, const ValueRead& value, float meant) {
    if (value.what.quantity != hydro::Quantity::multiplier) {
        return false;
    }
    const auto k = static_cast<std::size_t>(&value - &multiplier(check, 0));
    return meant == hydro::SIMPSON_MULTIPLIERS[k] ||
           meant == hydro::SIMPSON_MULTIPLIERS_WHOLE_STATIONS[k];
}

// A whole number meant as written: a multiplier of Simpson's, or a single
// digit among numbers with points (a point lost from inside a number, as
// "4100" from "4.100", leaves more digits, whose reading no convention of
// the file settles).
bool meant_as_written(const FileCheck& check, const ValueRead& value, std::string_view number) {
    const std::optional<float> as_written = recio::convert_real_text(number, 0).value;
    const std::string_view digits = trimmed(number);
    return as_written && (simpson_multiplier(check, value, *as_written) ||
                          (digits.size() == 1 && written_with_points(check, value)));
}

// The value as written with its point, where the point is missing: sure
// for a multiplier of Simpson's and for a single digit among numbers with
// points. Where the implied fractions give a short number ("3500000" for
// 3.5), that number written plainly is sure (it reads the same), and the
// number with its point only a guess, which the judgement of the ship
// weighs (check.cpp); otherwise, where the file writes no points, a guess.
void missing_point(const FileCheck& check, const ValueRead& value, Findings& findings) {
    if (value.comma || has_point(value)) {
        return; // a comma that ends the number is the mistake to show
    }
    const std::optional<float> meant = recio::convert_real_text(value.field, 0).value;
    if (!meant ||
        std::bit_cast<std::uint32_t>(*meant) == std::bit_cast<std::uint32_t>(*value.value)) {
        return;
    }
    const bool sure = meant_as_written(check, value, value.field);
    findings.add(
        FindingId::no_decimal_point, value.line, column_of(value),
        {Text::no_decimal_point,
         {arg("field", quoted(trimmed(value.field))), arg("read", shortest_decimal(*value.value))}},
        hint_for_point(value.field, *meant, *value.value),
        number_fix(value, with_decimal_point(value.field),
                   sure ? Applicability::safe : Applicability::unsafe));
}

// A decimal comma made a point: sure when the number is digits, one comma
// and digits, all within columns 1 to 12, and reads so with the point.
std::optional<Fix> decimal_comma_fix(const ValueRead& value, std::size_t column) {
    const std::string_view record = value.record;
    std::size_t end = column; // past the digits behind the comma (offset)
    while (end < record.size() && is_digit(record[end])) {
        ++end;
    }
    if (end > FIELD_COLUMNS || (end < record.size() && record[end] != ' ') ||
        value.field.find_first_of(".,") != std::string::npos) {
        return std::nullopt;
    }
    std::string mended(record.substr(0, FIELD_COLUMNS));
    mended[column - 1] = '.';
    if (!recio::convert_real_text(recio::take_field(mended, 0, FIELD_COLUMNS).text,
                                  hydro::IMPLIED_DIGITS)
             .value) {
        return std::nullopt;
    }
    return Fix{Applicability::safe, {{value.line, column, column, "."}}};
}

void comma(const ValueRead& value, Findings& findings) {
    if (!value.comma) {
        return;
    }
    const std::size_t column = value.field.size() + 1;
    const std::string_view record = value.record;
    const bool decimal_comma = column >= 2 && is_digit(record[column - 2]) &&
                               column < record.size() && is_digit(record[column]);
    findings.add(FindingId::comma_in_number, value.line, column,
                 {Text::comma_in_number,
                  {arg("written", quoted(trimmed(value.written()))),
                   arg("read", shortest_decimal(*value.value))}},
                 decimal_comma ? Text::comma_in_number_hint_decimal : Text::comma_in_number_hint,
                 decimal_comma ? decimal_comma_fix(value, column) : std::nullopt);
}

void blanks_between_digits(const ValueRead& value, Findings& findings) {
    const std::string& text = value.field;
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] != ' ') {
            continue;
        }
        const std::size_t before = text.find_last_not_of(' ', i);
        const std::size_t after = text.find_first_not_of(' ', i);
        if (before != std::string::npos && after != std::string::npos && is_digit(text[before]) &&
            (is_digit(text[after]) || text[after] == '.')) {
            // Closed up, the number reads as before; with its point there
            // is no other reading.
            std::string closed;
            std::copy_if(text.begin(), text.end(), std::back_inserter(closed),
                         [](char c) { return c != ' '; });
            findings.add(FindingId::blank_in_number, value.line, i + 1,
                         {Text::blank_in_number,
                          {arg("field", quoted(trimmed(text))),
                           arg("read", shortest_decimal(*value.value))}},
                         Text::blank_in_number_hint,
                         has_point(value) ? number_fix(value, closed, Applicability::safe)
                                          : std::nullopt);
            return;
        }
    }
}

// The number to write into columns 1 to 12 for one typed whole (beside
// them, or run past column 12): as typed where it has its point, with its
// point where a whole number is meant as written, and none where its
// digits may be fractions.
std::optional<std::string> number_to_move(const FileCheck& check, const ValueRead& value,
                                          std::string_view number) {
    if (std::count(number.begin(), number.end(), '.') > 1 ||
        !recio::convert_real_text(number, hydro::IMPLIED_DIGITS).value) {
        return std::nullopt;
    }
    if (number.find('.') != std::string_view::npos) {
        return std::string(number);
    }
    if (!meant_as_written(check, value, number)) {
        return std::nullopt;
    }
    return field_number(number);
}

// Columns 1 to 12 blank, and a number further right. Moved right-aligned
// into columns 1 to 12, blanks where it stood, where it is the value for
// sure: alone on its line, or set apart by two blanks from what follows,
// as a comment is (a number inside a comment, as in "2.5 m from the stem",
// is no value).
void value_in_wrong_columns(const FileCheck& check, const ValueRead& value, Findings& findings) {
    const std::optional<NumberBeside> beside = number_beside(value);
    if (!beside) {
        return;
    }
    const std::size_t after = beside->column - 1 + beside->number.size(); // offset past it
    const bool set_apart = std::string_view(value.record).substr(after).starts_with("  ");
    std::optional<Fix> fix;
    const std::optional<std::string> number =
        beside->alone || set_apart ? number_to_move(check, value, beside->number) : std::nullopt;
    if (number) {
        if (std::optional<Edit> moved = move_edit(value, *number, after)) {
            fix = Fix{Applicability::safe, {std::move(*moved)}};
        }
    }
    findings.add(
        FindingId::value_outside_columns, value.line, beside->column,
        {Text::value_outside_columns,
         {arg("number", quoted(beside->number)), arg("column", std::to_string(beside->column))}},
        Text::value_outside_columns_hint, std::move(fix));
}

// A number that runs on past column 12: tervox reads it cut there and takes
// the rest, from column 13 on, as a comment (a value typed in place of a
// right-aligned placeholder, whose blanks were left standing). The whole
// number moved into columns 1 to 12 is the one fix of the field, where it
// is one number, fits, and its point (if any) stands past column 12.
void value_runs_past_column_12(const FileCheck& check, const ValueRead& value, Findings& findings) {
    if (!value.value || !runs_past_field(value)) {
        return;
    }
    const std::string_view written = value.written();
    const std::string_view rest = std::string_view(value.record).substr(FIELD_COLUMNS);
    const std::string_view token = rest.substr(0, rest.find(' '));
    const std::string_view start = trimmed(written);
    std::optional<Fix> fix;
    // With its point in columns 1 to 12 ("0.0" and digits from column 13
    // on), the part there may be a placeholder left standing: not sure.
    if (start.find_first_of(" .") == std::string_view::npos) {
        const std::string whole = std::string(start) + std::string(token);
        if (const std::optional<std::string> number = number_to_move(check, value, whole)) {
            if (std::optional<Edit> moved =
                    move_edit(value, *number, FIELD_COLUMNS + token.size())) {
                fix = Fix{Applicability::safe, {std::move(*moved)}};
            }
        }
    }
    findings.add(FindingId::value_outside_columns, value.line, FIELD_COLUMNS + 1,
                 {Text::value_outside_columns_cut,
                  {arg("field", quoted(trimmed(written))),
                   arg("read", shortest_decimal(*value.value)), arg("rest", quoted(token))}},
                 Text::value_outside_columns_cut_hint, std::move(fix));
}

// A caption line that holds a number above a value line that is blank,
// holds text, or holds a number without a decimal point while the caption's
// has one: a line too many or too few above. (Files whose captions are
// station numbers then read the numbers as values.) The first place is
// shown; returns its line, past the last line when there is none.
std::size_t out_of_step(const FileCheck& check, Findings& findings) {
    for (const ValueRead& value : check.values) {
        if (value.line < 2) {
            continue;
        }
        const recio::FieldText caption = recio::take_field(value.caption, 0, 12);
        const std::optional<float> number =
            recio::convert_real_text(caption.text, hydro::IMPLIED_DIGITS).value;
        const std::string_view caption_text = trimmed(caption.text);
        if (!number || std::none_of(caption_text.begin(), caption_text.end(), is_digit)) {
            continue;
        }
        const bool blank = is_blank(value.field);
        const bool text =
            !value.value || std::any_of(value.field.begin(), value.field.end(), [](char c) {
                return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
            });
        const bool caption_has_point = caption_text.find('.') != std::string_view::npos;
        const bool whole_number = !blank && !text && !has_point(value) && !value.comma;
        if (!blank && !text && !(caption_has_point && whole_number)) {
            continue;
        }
        const Text what = blank  ? Text::line_blank
                          : text ? Text::line_text
                                 : Text::line_whole_number;
        findings.add(FindingId::out_of_step, value.line - 1, first_column(caption.text),
                     {Text::out_of_step,
                      {arg("number", quoted(caption_text)), arg("value", describe(value.what)),
                       arg("what", what)}},
                     Text::out_of_step_hint);
        return value.line - 1;
    }
    return static_cast<std::size_t>(-1);
}

} // namespace

FieldScan field_findings(const FileCheck& check, Findings& findings) {
    FieldScan scan;
    // Below the place where captions and values fall out of step, every
    // value is shifted: only the run's own stop is shown among them.
    scan.shifted_from = out_of_step(check, findings);
    for (const ValueRead& value : check.values) {
        if (value.line == 0) {
            continue;
        }
        const bool shifted = value.line >= scan.shifted_from;
        if (!value.value) {
            if (!shifted || stop_is(check, value)) {
                unreadable(check, value, findings);
            }
            continue;
        }
        if (shifted) {
            continue;
        }
        missing_point(check, value, findings);
        comma(value, findings);
        blanks_between_digits(value, findings);
        value_in_wrong_columns(check, value, findings);
        value_runs_past_column_12(check, value, findings);
    }
    return scan;
}

} // namespace check
