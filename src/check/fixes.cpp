// SPDX-License-Identifier: MIT
#include "check/fixes.hpp"

#include "check/value_text.hpp"
#include "recio/field_reader.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace check {
namespace {

using hydro::IMPLIED_DIGITS;

// What tervox reads from columns 1 to 12 of a record, or nullopt.
std::optional<float> read_field(std::string_view record) {
    // Both edit builders below check their finished text through this reading, so an edit is
    // accepted by what the columns give when read, not by how they look.
    const recio::FieldText field = recio::take_field(record, 0, FIELD_COLUMNS);
    return recio::convert_real_text(field.text, IMPLIED_DIGITS).value;
}

// Stricter than ==: 0 and -0 differ here, and a NaN equals itself when its bits agree.
bool same_bits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// A byte that continues a number: a digit or its point.
bool in_number(char c) {
    return is_digit(c) || c == '.';
}

// The edit that makes `old` (a line's first bytes) `text`: only the bytes
// that change.
Edit changed_part(std::size_t line, std::string_view old, std::string_view text) {
    // With old "         45." and text "         48." the shared start gives low = 10 and the
    // shared point at the end brings high from 12 to 11, so the edit is column 11 to 11 with "8".
    std::size_t low = 0;
    while (low < old.size() && low < text.size() && old[low] == text[low]) {
        ++low;
    }
    // The ends are compared at equal indices, so `text` must not be shorter than `old`: the
    // surplus of `old` would stay on the line. When `text` is longer the loop does not run, and
    // the rest of it is written from low on.
    std::size_t high = text.size();
    while (high > low && high <= old.size() && old[high - 1] == text[high - 1]) {
        --high;
    }
    // A range whose last column is one less than its first is a pure insertion: "4" made "4."
    // gives columns 2 to 1 with ".".
    return Edit{line, low + 1, std::min(high, old.size()),
                std::string(text.substr(low, high - low))};
}

// An edit's bytes within its line, as offsets [low, high).
struct Span {
    std::size_t line;
    std::size_t low;
    std::size_t high;
};

Span span_of(const Edit& edit) {
    // Columns count from 1 and include the last, offsets count from 0 and exclude it: columns 11
    // to 11 become [10, 11), and an insertion has low == high.
    return {edit.line, edit.first_column - 1, edit.last_column};
}

bool meet(const Span& a, const Span& b) {
    // Equal starts are tested apart because two insertions at one place have empty spans, which
    // the overlap test misses. Spans that merely touch, such as [3, 5) and [5, 7), do not meet.
    return a.line == b.line &&
           (a.low == b.low || std::max(a.low, b.low) < std::min(a.high, b.high));
}

// Where each line starts, and where its bytes end before its line end.
struct Lines {
    // Offsets from the start of the file; line n stands at index n - 1.
    std::vector<std::size_t> start;
    std::vector<std::size_t> end;
};

Lines lines_of(std::string_view bytes) {
    Lines lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t feed = bytes.find('\n', at);
        const std::size_t stop = feed == std::string_view::npos ? bytes.size() : feed;
        lines.start.push_back(at);
        // A carriage return belongs to the line end only before a line feed. The test stop > at
        // keeps an empty first line from reading the byte before the file.
        lines.end.push_back(stop > at && feed != std::string_view::npos && bytes[stop - 1] == '\r'
                                ? stop - 1
                                : stop);
        // A line feed at the very end opens no further line: "a\n" has one line, and an empty file
        // has none.
        at = feed == std::string_view::npos ? bytes.size() : feed + 1;
    }
    return lines;
}

// The file's lines, each with its line end.
std::vector<std::string_view> split_lines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        const std::size_t feed = bytes.find('\n');
        const std::size_t length = feed == std::string_view::npos ? bytes.size() : feed + 1;
        // The line end stays in the view, so that unified_diff sees a changed or absent line end
        // as a changed line.
        lines.push_back(bytes.substr(0, length));
        bytes.remove_prefix(length);
    }
    return lines;
}

// A file's name in a diff's header as git writes it, so that both patch -p1
// and git apply take it whole: after `side` ("a/" or "b/"), an absolute name
// without its leading separators (a/ is then the root). A name with a
// control character, a double quote, a backslash or a byte from 0x7F on
// stands in double quotes with C escapes (octal for the bytes that have no
// letter); and a name with a blank is followed by a tab, which ends it for
// patch.
std::string header_name(std::string_view name, std::string_view side) {
    // A name of separators alone gives npos, which min turns into the whole length; remove_prefix
    // must not be given more than that.
    name.remove_prefix(std::min(name.find_first_not_of('/'), name.size()));
    const bool quote = std::any_of(name.begin(), name.end(), [](char c) {
        // Where char is signed, bytes from 0x80 on are negative and would spoil the comparisons
        // here and the shifts below.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte >= 0x7F || c == '"' || c == '\\';
    });
    std::string out(side);
    if (!quote) {
        out += name;
    } else {
        constexpr std::string_view LETTERS = "abtnvfr"; // for the bytes 7 to 13
        // The opening quote goes before `side`, so that the prefix stands inside the quotes too.
        out.insert(out.begin(), '"');
        for (const char c : name) {
            const auto byte = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                out += '\\';
                out += c;
            } else if (byte >= 7 && byte <= 13) {
                out += '\\';
                // A tab, byte 9, takes LETTERS[2] and becomes \t.
                out += LETTERS[byte - 7];
            } else if (byte < 0x20 || byte >= 0x7F) {
                out += '\\';
                // Three octal digits in all cases, so that a digit that follows in the name is not
                // taken into the escape: 0xC3 becomes \303.
                out += static_cast<char>('0' + (byte >> 6));
                out += static_cast<char>('0' + ((byte >> 3) & 7));
                out += static_cast<char>('0' + (byte & 7));
            } else {
                out += c;
            }
        }
        out += '"';
    }
    return name.find(' ') == std::string_view::npos ? out : out + '\t';
}

void diff_line(std::string& out, char mark, std::string_view line) {
    out += mark;
    out += line;
    // The line feed added here ends the diff's own line, and the marker after it says that the
    // file has none.
    if (!line.ends_with('\n')) {
        out += "\n\\ No newline at end of file\n";
    }
}

// The bytes with the fixes applied in order, each whole or (when it meets
// one already taken) not at all.
std::string apply_in_order(std::string_view bytes, const std::vector<const Fix*>& fixes,
                           std::size_t& applied, std::set<std::size_t>& lines) {
    // Edits count lines and columns in `bytes` as passed in, so the offsets are found once, before
    // anything is replaced.
    const Lines where = lines_of(bytes);
    std::vector<std::pair<std::size_t, const Edit*>> taken; // by offset in the file
    std::vector<Span> spans;
    applied = 0;
    for (const Fix* fix : fixes) {
        const std::vector<Edit>& edits = fix->edits;
        // A fix is tested against the spans of fixes already taken, not against its own other
        // edits: those must not overlap one another. Of two fixes that meet, the earlier in the
        // list wins.
        const bool fits = std::all_of(edits.begin(), edits.end(), [&](const Edit& edit) {
            const Span span = span_of(edit);
            // An insertion, low == high, is admitted; a first column of 0 wraps to a huge low and
            // is refused. The next condition keeps an edit from reaching into the line end.
            return edit.line >= 1 && edit.line <= where.start.size() && span.low <= span.high &&
                   where.start[edit.line - 1] + span.high <= where.end[edit.line - 1] &&
                   std::none_of(spans.begin(), spans.end(),
                                [&](const Span& other) { return meet(span, other); });
        });
        // all_of is true for no edits, so an empty fix is refused here; otherwise it would count
        // as applied and keep fix_file going round.
        if (edits.empty() || !fits) {
            continue;
        }
        for (const Edit& edit : edits) {
            spans.push_back(span_of(edit));
            taken.emplace_back(where.start[edit.line - 1] + edit.first_column - 1, &edit);
            // Lines are added to what the caller's set already holds, which lets fix_file gather
            // them over its rounds.
            lines.insert(edit.line);
        }
        ++applied;
    }
    std::string out(bytes);
    // Replacing from the end of the file backwards leaves the offsets still to be used valid,
    // though a replacement may change the length.
    std::sort(taken.begin(), taken.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [offset, edit] : taken) {
        // For an insertion at columns 2 to 1 the length is 1 + 1 - 2 = 0, so nothing is removed.
        out.replace(offset, edit->last_column + 1 - edit->first_column, edit->text);
    }
    return out;
}

} // namespace

std::string field_number(std::string_view number) {
    const std::string_view text = trimmed(number);
    if (text.find('.') != std::string_view::npos) {
        return std::string(text);
    }
    // The point must go before the exponent, not at the end: "15D3" becomes "15.D3". A text that
    // begins with one of these letters has no digits to split off and gets its point at the end.
    const std::size_t exponent = text.find_first_of("EeDd");
    if (exponent != std::string_view::npos && exponent > 0) {
        return std::string(text.substr(0, exponent)) + "." + std::string(text.substr(exponent));
    }
    return std::string(text) + ".";
}

bool runs_past_field(const ValueRead& value) {
    // The size tests come before the two bytes are looked at: index FIELD_COLUMNS is the first
    // column after the field and exists only in a longer record.
    const std::string_view written = value.written();
    return !value.comma && written.size() == FIELD_COLUMNS && value.record.size() > FIELD_COLUMNS &&
           in_number(written.back()) && in_number(value.record[FIELD_COLUMNS]);
}

std::optional<NumberBeside> number_beside(const ValueRead& value) {
    if (value.comma || !is_blank(value.written()) || value.record.size() <= FIELD_COLUMNS) {
        return std::nullopt;
    }
    const std::string_view rest = std::string_view(value.record).substr(FIELD_COLUMNS);
    const std::size_t start = rest.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t end = std::min(rest.find(' ', start), rest.size());
    const std::string_view token = rest.substr(start, end - start);
    // A word without a digit is refused whatever the conversion makes of it. The converted value
    // itself is dropped: the question is just whether the word reads as a number.
    if (std::none_of(token.begin(), token.end(), is_digit) ||
        !recio::convert_real_text(token, 0).value) {
        return std::nullopt;
    }
    // Index 0 of `rest` is column 13, so a word at start = 2 begins in column 15. The number is a
    // view into the record and lasts no longer than that text.
    return NumberBeside{FIELD_COLUMNS + start + 1, token, is_blank(rest.substr(end))};
}

std::optional<Edit> number_edit(const ValueRead& value, std::string_view number) {
    if (value.line == 0 || value.comma || number.empty() || number.size() > FIELD_COLUMNS ||
        runs_past_field(value) || number_beside(value)) {
        return std::nullopt;
    }
    // What the number reads as on its own; the finished field has to give the same.
    const std::optional<float> meant = recio::convert_real_text(number, IMPLIED_DIGITS).value;
    if (!meant) {
        return std::nullopt;
    }
    const std::string_view old = value.written();
    std::string field(old);
    const std::size_t first = old.find_first_not_of(' ');
    std::size_t end = FIELD_COLUMNS; // a blank field: the number right-aligned
    if (first != std::string_view::npos) {
        const std::size_t last = old.find_last_not_of(' ');
        std::fill(field.begin() + static_cast<std::ptrdiff_t>(first),
                  field.begin() + static_cast<std::ptrdiff_t>(last) + 1, ' ');
        // The new number ends where the old one did, unless it is too long to fit to the left of
        // that: "3500000" in columns 4 to 10 becomes "3.5" in columns 8 to 10, while "4" in column
        // 1 becomes "4." in columns 1 and 2.
        end = std::max(last + 1, number.size());
    }
    // A record may end before column 12, so the field is lengthened to take the number; it is not
    // shortened, as changed_part requires.
    field.resize(std::max(field.size(), end), ' ');
    field.replace(end - number.size(), number.size(), number);
    // A number written up to column 12 must not run on into the comment.
    if (field.size() == FIELD_COLUMNS && field.back() != ' ' &&
        value.record.size() > FIELD_COLUMNS && in_number(value.record[FIELD_COLUMNS])) {
        return std::nullopt;
    }
    const std::optional<float> read = read_field(field);
    // A field equal to the old one gives no edit: it would change nothing, yet count as an applied
    // fix in each round of fix_file.
    if (!read || !same_bits(*read, *meant) || field == old) {
        return std::nullopt;
    }
    return changed_part(value.line, old, field);
}

std::optional<Edit> move_edit(const ValueRead& value, std::string_view number,
                              std::size_t last_column) {
    // The range must reach past the field and end within the record, so that the substr and the
    // index below stay inside it.
    if (value.line == 0 || number.empty() || number.size() > FIELD_COLUMNS ||
        last_column <= FIELD_COLUMNS || last_column > value.record.size()) {
        return std::nullopt;
    }
    const std::optional<float> meant = recio::convert_real_text(number, IMPLIED_DIGITS).value;
    const std::string_view old = std::string_view(value.record).substr(0, last_column);
    // All of columns 1 to last_column is overwritten, so the caller must pass the number that
    // stood there. "4." with last_column 16 gives ten blanks, "4." and four blanks, the same
    // length as before, so that later columns keep their places.
    std::string line(FIELD_COLUMNS - number.size(), ' ');
    line += number;
    line.resize(last_column, ' ');
    const std::optional<float> read = read_field(line);
    if (!meant || !read || !same_bits(*read, *meant) ||
        (last_column < value.record.size() && value.record[last_column] != ' ')) {
        return std::nullopt;
    }
    return changed_part(value.line, old, line);
}

std::optional<Fix> as_read_fix(const ValueRead& value) {
    if (!value.value) {
        return std::nullopt;
    }
    const std::string number = field_number(shortest_decimal(*value.value));
    const std::optional<float> again = recio::convert_real_text(number, IMPLIED_DIGITS).value;
    // The text must be strictly shorter, so a field already mended is not offered again: "3.5" for
    // "3500000" passes, 3 against 7, but not for "3.5". The bits are compared because the fix is
    // marked safe and may not alter a result.
    if (number.size() >= trimmed(value.field).size() || !again ||
        !same_bits(*again, *value.value)) {
        return std::nullopt;
    }
    return number_fix(value, number, Applicability::safe);
}

std::optional<Fix> number_fix(const ValueRead& value, std::string_view number,
                              Applicability applicability) {
    std::optional<Edit> edit = number_edit(value, number);
    if (!edit) {
        return std::nullopt;
    }
    return Fix{applicability, {std::move(*edit)}};
}

std::optional<Fix> swap_fix(const ValueRead& a, const ValueRead& b) {
    // Both edits are made from the values as they were read, so neither sees the other's result.
    // As one Fix they are applied together or not at all; one alone would leave the same number in
    // both places.
    std::optional<Edit> to_a = number_edit(a, trimmed(b.field));
    std::optional<Edit> to_b = number_edit(b, trimmed(a.field));
    if (!to_a || !to_b) {
        return std::nullopt;
    }
    return Fix{Applicability::unsafe, {std::move(*to_a), std::move(*to_b)}};
}

std::string apply_fixes(std::string_view bytes, const FileCheck& check, bool unsafe,
                        std::size_t& applied, std::set<std::size_t>& lines) {
    std::vector<const Fix*> fixes;
    // The order of the problems decides which of two fixes that meet is taken. The pointers lead
    // into `check`, which outlives the call below.
    for (const Problem& problem : check.problems) {
        if (problem.fix && (problem.fix->applicability == Applicability::safe || unsafe)) {
            fixes.push_back(&*problem.fix);
        }
    }
    return apply_in_order(bytes, fixes, applied, lines);
}

std::optional<std::string> apply_fix(std::string_view bytes, const Fix& fix) {
    std::size_t applied = 0;
    std::set<std::size_t> lines;
    // Applicability is not looked at here: an unsafe fix is applied as well, so the choice is the
    // caller's.
    std::string out = apply_in_order(bytes, {&fix}, applied, lines);
    if (applied == 0) {
        return std::nullopt;
    }
    return out;
}

FixedFile fix_file(std::string_view bytes, const Folder& folder, const CheckSettings& settings,
                   bool unsafe) {
    // Each round mends a field at most once; a field takes at most a move
    // into its columns, a point and its figure.
    constexpr int ROUNDS = 8;
    FixedFile fixed{std::string(bytes), 0, {}};
    for (int round = 0; round < ROUNDS; ++round) {
        // The edits hold for the bytes they were found in, so the file is checked afresh after
        // each round.
        const FileCheck check = check_file(fixed.bytes, folder, settings);
        std::size_t applied = 0;
        std::string next = apply_fixes(fixed.bytes, check, unsafe, applied, fixed.lines);
        // This also ends the loop when fixes are offered but none of them fits.
        if (applied == 0) {
            break;
        }
        // A field mended in two rounds counts twice here, but its line stands once in the set.
        fixed.applied += applied;
        fixed.bytes = std::move(next);
    }
    return fixed;
}

std::string unified_diff(std::string_view before, std::string_view after, std::string_view name) {
    const std::vector<std::string_view> a = split_lines(before);
    const std::vector<std::string_view> b = split_lines(after);
    const std::size_t count = std::max(a.size(), b.size());
    // Lines are compared by their index, with no search for moved ones: this suits edits within
    // lines. A line inserted near the top would show nearly all that follows as changed, in a diff
    // that is long but still right.
    const auto changed = [&](std::size_t i) {
        return i >= a.size() || i >= b.size() || a[i] != b[i];
    };
    constexpr std::size_t CONTEXT = 3;
    std::string out;
    std::size_t i = 0;
    while (i < count) {
        if (!changed(i)) {
            ++i;
            continue;
        }
        // A hunk: from CONTEXT lines above the first change to CONTEXT
        // lines below the last one that is not further away than that.
        const std::size_t start = i > CONTEXT ? i - CONTEXT : 0;
        std::size_t last = i;
        // With changes at indices 10 and 16 one hunk takes both. With 10 and 17 the first hunk
        // ends before index 14 and the second starts there, so hunks may touch but do not overlap.
        for (std::size_t j = i + 1; j < count && j <= last + 2 * CONTEXT; ++j) {
            if (changed(j)) {
                last = j;
            }
        }
        const std::size_t end = std::min(count, last + 1 + CONTEXT);
        // The counts differ when one side has run out of lines; min keeps the subtraction from
        // wrapping below zero.
        const std::size_t old_lines = std::min(end, a.size()) - std::min(start, a.size());
        const std::size_t new_lines = std::min(end, b.size()) - std::min(start, b.size());
        // The headers come with the first hunk, so equal texts give an empty string.
        if (out.empty()) {
            out = "--- " + header_name(name, "a/") + "\n+++ " + header_name(name, "b/") + "\n";
        }
        // A side without lines is numbered by the line before the hunk: an empty file that gains
        // two lines gives "-0,0 +1,2".
        out += "@@ -" + std::to_string(old_lines == 0 ? start : start + 1) + "," +
               std::to_string(old_lines) + " +" +
               std::to_string(new_lines == 0 ? start : start + 1) + "," +
               std::to_string(new_lines) + " @@\n";
        for (std::size_t k = start; k < end; ++k) {
            // An unchanged index lies within both files, so a[k] is there to be read; a changed
            // one may lie past the end of either, hence the two size tests.
            if (!changed(k)) {
                diff_line(out, ' ', a[k]);
                continue;
            }
            if (k < a.size()) {
                diff_line(out, '-', a[k]);
            }
            if (k < b.size()) {
                diff_line(out, '+', b[k]);
            }
        }
        i = end;
    }
    return out;
}

} // namespace check
