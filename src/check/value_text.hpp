// SPDX-License-Identifier: MIT
// Values in words and figures, as the checker shows them: what a value is,
// the shortest decimal tervox reads back, a record's bytes made printable,
// and a value as the report's field shows it.
#pragma once

#include "check/message.hpp"
#include "hydro/data_file.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace check {

// What a value is, in words: "mean draught T", "half-breadth, station 1 1/2",
// "multiplier, station 7"; in Japanese by the report's captions.
Message describe(const hydro::DataValue& value);

// The same as a row of the table of values names it: "half-breadth,
// station 7"; in Japanese as under the report's heading, "水線半幅 No.7".
Message describe_in_table(const hydro::DataValue& value);

// The name of result k in report order (waterplane area, KB, BM, GM).
Text result_name(std::size_t k);

// The shortest decimal that tervox reads back as `value` ("4", "0.000012",
// "1.5E30"; "NaN", "Infinity", "-Infinity"), written as one would write it
// in columns 1 to 12 but without the decimal point a whole number needs.
// Negative zero, which only a negative number too small gives, is "-0".
std::string shortest_decimal(float value);

// A value the checker suggests for one written with its decimal point out
// of place, or as a full breadth: the digits of `value` as they read, the
// point moved `places` to the right (to the left when negative), halved
// when `halve`. Exact in decimal, never the binary value's noise: 0.66
// moved one place is 6.6, 13.3 halved is 6.65, 123.4 moved -1 and halved
// (a twentieth) is 6.17.
std::string moved_point(float value, int places, bool halve = false);

// A figure the checker worked out (a ratio, a length), to `digits`
// significant digits without trailing zeros, in plain digits up to
// 10^15: 0.714, 133, 1320, 2.5E-6.
std::string figure(double value, int digits = 3);

// A record's bytes for a terminal or a JSON string: printable ASCII as it
// is, a backslash doubled, every other byte as \t, \r or \xNN.
std::string printable(std::string_view bytes);

// The report's text of a value in a field of `width` columns, 3 decimals.
std::string report_field(float value, int width);

// "`text`", the text made printable.
std::string quoted(std::string_view text);

// A full-width form at the start of `bytes`, as a Japanese input method
// types it in place of an ASCII character: the digits, letters, point,
// comma, signs (also the minus sign U+2212) and the full-width blank, in
// UTF-8 (3 bytes) or Shift_JIS (2 bytes). Nullopt for any other bytes.
struct FullWidthChar {
    std::size_t bytes = 0; // its length in the file
    char ascii = 0;        // the ASCII character it stands for
    bool shift_jis = false;
    std::string utf8; // the character itself, in UTF-8 for the terminal
};
std::optional<FullWidthChar> full_width_at(std::string_view bytes);

// Lines of a file, ascending, in words: each line, and three or more on
// values one after another (`value_lines`: the line of each value in file
// order, each under its caption line) as a range: "60, 64 to 100"; in
// Japanese "60、64-100".
Message line_list(const std::vector<std::size_t>& lines,
                  const std::vector<std::size_t>& value_lines);

// The columns a UTF-8 text takes on a terminal: two for the wide
// characters of East Asian scripts (kana, kanji, full-width forms), one for
// any other character.
std::size_t display_width(std::string_view text);

// The text, then blanks to `width` columns.
void append_padded(std::string& out, std::string_view text, std::size_t width);

// The text without its leading and trailing blanks.
std::string_view trimmed(std::string_view text);

bool is_blank(std::string_view text);

constexpr bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The column (from 1) of the first byte of a field text that is not blank.
std::size_t first_column(std::string_view text);

} // namespace check
