// SPDX-License-Identifier: MIT
// Slips of format made in a correct hull whose meant values are known, and
// what the fixes must keep of them: a safe fix gives the meant file's
// results or changes none; no fix leaves a value that reads otherwise than
// both as written and as meant; no line mended holds a number split at
// column 12 or two points; checked again, a line mended has no finding on
// how its value is written. Shared by the fix harness and the fix tests.
#pragma once

#include "check/check.hpp"
#include "check/fixes.hpp"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fix_slips {

// A slip of one value's record, from the record as written.
enum class Slip : std::uint8_t {
    point_dropped,      // "4.10" -> "410"
    typed_over,         // typed over the template's "         0.0": blanks left
    typed_at_column_13, // columns 1 to 12 left blank, the number from column 13
    typed_after_zero,   // "         0.0" left, the number typed from column 13
    deleted_beside,     // the number deleted, a comment with a number beside it
    comma,              // the point typed as a comma
    blank_inside,       // a blank typed after the first digit
};

inline constexpr Slip SLIPS[] = {
    Slip::point_dropped,  Slip::typed_over, Slip::typed_at_column_13, Slip::typed_after_zero,
    Slip::deleted_beside, Slip::comma,      Slip::blank_inside};

// The record with the slip made in its columns 1 to 12 (its comment kept
// behind where it fits), or nullopt where the slip does not apply (or the
// field holds no one number).
inline std::optional<std::string> slipped(std::string_view record, Slip slip) {
    const std::string_view field = record.substr(0, std::min<std::size_t>(record.size(), 12));
    const std::size_t first = field.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t last = field.find_last_not_of(' ');
    const std::string number(field.substr(first, last + 1 - first));
    if (number.find(' ') != std::string::npos) {
        return std::nullopt; // no one number meant: blanks inside it
    }
    const std::string comment(record.size() > 12 ? record.substr(12) : std::string_view());
    const std::size_t point = number.find('.');
    switch (slip) {
    case Slip::point_dropped:
        if (point == std::string::npos || number.find_first_of("EeDd") != std::string::npos) {
            return std::nullopt;
        }
        return std::string(field.substr(0, first + point)) +
               std::string(field.substr(first + point + 1)) + " " + comment;
    case Slip::typed_over:
        return "         " + number + "  <- typed over";
    case Slip::typed_at_column_13:
        return std::string(12, ' ') + number;
    case Slip::typed_after_zero:
        return "         0.0" + number;
    case Slip::deleted_beside:
        return std::string(14, ' ') + "2.5 m from the stem";
    case Slip::comma: {
        if (point == std::string::npos || point + 1 >= number.size()) {
            return std::nullopt;
        }
        std::string text(field);
        text[first + point] = ',';
        return text + comment;
    }
    case Slip::blank_inside:
        if (number.size() < 2 || number.size() >= 12) {
            return std::nullopt;
        }
        return std::string(field.substr(0, first + 1)) + " " + number.substr(1) + comment;
    }
    return std::nullopt;
}

// The file with line `line` (from 1) replaced by `record`.
inline std::string with_line(std::string_view bytes, std::size_t line, std::string_view record) {
    std::size_t at = 0;
    for (std::size_t k = 1; k < line; ++k) {
        at = bytes.find('\n', at) + 1;
    }
    std::size_t end = bytes.find('\n', at);
    end = end == std::string_view::npos ? bytes.size() : end;
    if (end > at && bytes[end - 1] == '\r') {
        --end;
    }
    return std::string(bytes.substr(0, at)) + std::string(record) + std::string(bytes.substr(end));
}

// A number that runs on from column 12 into column 13.
inline bool split_at_column_12(std::string_view record) {
    const auto in_number = [](char c) { return (c >= '0' && c <= '9') || c == '.'; };
    return record.size() > 12 && in_number(record[11]) && in_number(record[12]);
}

inline bool same(const std::optional<float>& a, const std::optional<float>& b) {
    return a.has_value() == b.has_value() &&
           (!a || std::bit_cast<std::uint32_t>(*a) == std::bit_cast<std::uint32_t>(*b));
}

inline bool same_results(const check::FileCheck& a, const check::FileCheck& b) {
    if (a.results.has_value() != b.results.has_value()) {
        return false;
    }
    if (!a.results) {
        return true;
    }
    const auto& x = *a.results;
    const auto& y = *b.results;
    return same(x.waterplane_area, y.waterplane_area) && same(x.kb, y.kb) && same(x.bm, y.bm) &&
           same(x.gm, y.gm);
}

// The first property the fixes of `mistaken` break, or "" when they keep
// all of them; `meant` is the file the slips were made in. The unsafe
// fixes are held to them where the meant file has no warning but on how
// its values are written (a hull warned of is offered its guesses).
inline std::string broken_property(const std::string& mistaken, const std::string& meant,
                                   const check::Folder& folder) {
    const check::FileCheck as_written = check::check_file(mistaken, folder);
    const check::FileCheck as_meant = check::check_file(meant, folder);
    const bool guesses_held =
        std::none_of(as_meant.problems.begin(), as_meant.problems.end(), [](const auto& p) {
            return p.level() != check::Level::note &&
                   check::finding_kind(p.id).concern != check::Concern::field;
        });
    for (const bool unsafe : {false, true}) {
        if (unsafe && !guesses_held) {
            break;
        }
        const check::FixedFile fixed = check::fix_file(mistaken, folder, {}, unsafe);
        const check::FileCheck after = check::check_file(fixed.bytes, folder);
        const std::string kind = unsafe ? "with unsafe fixes: " : "safe fixes: ";
        if (!unsafe && !same_results(after, as_meant) && !same_results(after, as_written)) {
            return kind + "results neither the meant file's nor unchanged";
        }
        for (std::size_t k = 0; k < after.values.size(); ++k) {
            const check::ValueRead& value = after.values[k];
            if (k < as_written.values.size() && k < as_meant.values.size() &&
                value.line == as_meant.values[k].line &&
                !same(value.value, as_written.values[k].value) &&
                !same(value.value, as_meant.values[k].value)) {
                return kind + "line " + std::to_string(value.line) +
                       " reads neither as written nor as meant";
            }
            const std::string_view field = value.written();
            if (fixed.lines.contains(value.line) &&
                (split_at_column_12(value.record) ||
                 std::count(field.begin(), field.end(), '.') > 1)) {
                return kind + "line " + std::to_string(value.line) + " holds a split number";
            }
        }
        for (const check::Problem& problem : after.problems) {
            if (fixed.lines.contains(problem.line) &&
                check::finding_kind(problem.id).concern == check::Concern::field) {
                return kind + "line " + std::to_string(problem.line) + " still has " +
                       std::string(check::finding_kind(problem.id).name);
            }
        }
    }
    return "";
}

} // namespace fix_slips
