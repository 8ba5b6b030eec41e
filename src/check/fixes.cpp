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

constexpr std::size_t FIELD_COLUMNS = 12;
constexpr int IMPLIED_DIGITS = 6;

// What tervox reads from columns 1 to 12 of a record, or nullopt.
std::optional<float> read_field(std::string_view record) {
    const recio::FieldText field = recio::take_field(record, 0, FIELD_COLUMNS);
    return recio::convert_real_text(field.text, IMPLIED_DIGITS).value;
}

bool same_bits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// An edit's bytes within its line, as offsets [low, high).
struct Span {
    std::size_t line;
    std::size_t low;
    std::size_t high;
};

Span span_of(const Edit& edit) {
    return {edit.line, edit.first_column - 1, edit.last_column};
}

bool meet(const Span& a, const Span& b) {
    return a.line == b.line &&
           (a.low == b.low || std::max(a.low, b.low) < std::min(a.high, b.high));
}

// Where each line starts, and where its bytes end before its line end.
struct Lines {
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
        lines.end.push_back(stop > at && feed != std::string_view::npos && bytes[stop - 1] == '\r'
                                ? stop - 1
                                : stop);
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
    name.remove_prefix(std::min(name.find_first_not_of('/'), name.size()));
    const bool quote = std::any_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte >= 0x7F || c == '"' || c == '\\';
    });
    std::string out(side);
    if (!quote) {
        out += name;
    } else {
        constexpr std::string_view LETTERS = "abtnvfr"; // for the bytes 7 to 13
        out.insert(out.begin(), '"');
        for (const char c : name) {
            const auto byte = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                out += '\\';
                out += c;
            } else if (byte >= 7 && byte <= 13) {
                out += '\\';
                out += LETTERS[byte - 7];
            } else if (byte < 0x20 || byte >= 0x7F) {
                out += '\\';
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
    if (!line.ends_with('\n')) {
        out += "\n\\ No newline at end of file\n";
    }
}

} // namespace

std::string field_number(std::string_view number) {
    const std::string_view text = trimmed(number);
    if (text.find('.') != std::string_view::npos) {
        return std::string(text);
    }
    const std::size_t exponent = text.find_first_of("EeDd");
    if (exponent != std::string_view::npos && exponent > 0) {
        return std::string(text.substr(0, exponent)) + "." + std::string(text.substr(exponent));
    }
    return std::string(text) + ".";
}

std::optional<Edit> number_edit(const ValueRead& value, std::string_view number) {
    if (value.line == 0 || value.comma || number.empty() || number.size() > FIELD_COLUMNS) {
        return std::nullopt;
    }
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
        end = std::max(last + 1, number.size());
    }
    field.resize(std::max(field.size(), end), ' ');
    field.replace(end - number.size(), number.size(), number);
    const std::optional<float> read = read_field(field);
    if (!read || !same_bits(*read, *meant) || field == old) {
        return std::nullopt;
    }
    // Only the bytes that change.
    std::size_t low = 0;
    while (low < old.size() && old[low] == field[low]) {
        ++low;
    }
    std::size_t high = field.size();
    while (high > low && high <= old.size() && old[high - 1] == field[high - 1]) {
        --high;
    }
    return Edit{value.line, low + 1, std::min(high, old.size()), field.substr(low, high - low)};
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
    std::optional<Edit> to_a = number_edit(a, trimmed(b.field));
    std::optional<Edit> to_b = number_edit(b, trimmed(a.field));
    if (!to_a || !to_b) {
        return std::nullopt;
    }
    return Fix{Applicability::unsafe, {std::move(*to_a), std::move(*to_b)}};
}

std::string apply_fixes(std::string_view bytes, const FileCheck& check, bool unsafe,
                        std::size_t& applied, std::set<std::size_t>& lines) {
    const Lines where = lines_of(bytes);
    std::vector<std::pair<std::size_t, const Edit*>> taken; // by offset in the file
    std::vector<Span> spans;
    applied = 0;
    for (const Problem& problem : check.problems) {
        if (!problem.fix || (problem.fix->applicability == Applicability::unsafe && !unsafe)) {
            continue;
        }
        const std::vector<Edit>& edits = problem.fix->edits;
        const bool fits = std::all_of(edits.begin(), edits.end(), [&](const Edit& edit) {
            const Span span = span_of(edit);
            return edit.line >= 1 && edit.line <= where.start.size() && span.low <= span.high &&
                   where.start[edit.line - 1] + span.high <= where.end[edit.line - 1] &&
                   std::none_of(spans.begin(), spans.end(),
                                [&](const Span& other) { return meet(span, other); });
        });
        if (edits.empty() || !fits) {
            continue;
        }
        for (const Edit& edit : edits) {
            spans.push_back(span_of(edit));
            taken.emplace_back(where.start[edit.line - 1] + edit.first_column - 1, &edit);
            lines.insert(edit.line);
        }
        ++applied;
    }
    std::string out(bytes);
    std::sort(taken.begin(), taken.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [offset, edit] : taken) {
        out.replace(offset, edit->last_column + 1 - edit->first_column, edit->text);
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
        const FileCheck check = check_file(fixed.bytes, folder, settings);
        std::size_t applied = 0;
        std::string next = apply_fixes(fixed.bytes, check, unsafe, applied, fixed.lines);
        if (applied == 0) {
            break;
        }
        fixed.applied += applied;
        fixed.bytes = std::move(next);
    }
    return fixed;
}

std::string unified_diff(std::string_view before, std::string_view after, std::string_view name) {
    const std::vector<std::string_view> a = split_lines(before);
    const std::vector<std::string_view> b = split_lines(after);
    const std::size_t count = std::max(a.size(), b.size());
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
        for (std::size_t j = i + 1; j < count && j <= last + 2 * CONTEXT; ++j) {
            if (changed(j)) {
                last = j;
            }
        }
        const std::size_t end = std::min(count, last + 1 + CONTEXT);
        const std::size_t old_lines = std::min(end, a.size()) - std::min(start, a.size());
        const std::size_t new_lines = std::min(end, b.size()) - std::min(start, b.size());
        if (out.empty()) {
            out = "--- " + header_name(name, "a/") + "\n+++ " + header_name(name, "b/") + "\n";
        }
        out += "@@ -" + std::to_string(old_lines == 0 ? start : start + 1) + "," +
               std::to_string(old_lines) + " +" +
               std::to_string(new_lines == 0 ? start : start + 1) + "," +
               std::to_string(new_lines) + " @@\n";
        for (std::size_t k = start; k < end; ++k) {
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
