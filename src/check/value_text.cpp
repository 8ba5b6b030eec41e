// SPDX-License-Identifier: MIT
#include "check/value_text.hpp"

#include "recio/field_reader.hpp"
#include "recio/field_writer.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace check {

using hydro::DataValue;
using hydro::Quantity;

// Turns values into the words and figures the checker shows, and handles the raw text around them.
// Numbers share one path: a value becomes scientific text, that text becomes a Decimal of digits
// and exponent, and decimal_text lays it out plainly or with an exponent. Moving the point or
// halving therefore happens on decimal digits, with no binary rounding. Input bytes are made
// printable, or matched against full-width characters in UTF-8 and Shift_JIS. Padding counts
// terminal columns rather than bytes, and the functions keep no state between calls.
Message describe(const DataValue& value) {
    switch (value.quantity) {
    case Quantity::mean_draught:
        return Text::value_mean_draught;
    case Quantity::displacement:
        return Text::value_displacement;
    case Quantity::kg:
        return Text::value_kg;
    case Quantity::ordinate_spacing:
        return Text::value_ordinate_spacing;
    case Quantity::half_breadth:
        return {Text::value_half_breadth, {arg("station", std::string(value.station))}};
    case Quantity::multiplier:
        return {Text::value_multiplier, {arg("station", std::string(value.station))}};
    }
    // Reached only when `quantity` holds none of the enumerators; the result is then an empty
    // Message. Leaving out a default lets the compiler warn when a new enumerator has no case.
    return {};
}

// Only the two per-station quantities have a wording of their own for the table; the four
// particulars take the words of describe().
Message describe_in_table(const DataValue& value) {
    switch (value.quantity) {
    case Quantity::half_breadth:
        return {Text::table_half_breadth, {arg("station", std::string(value.station))}};
    case Quantity::multiplier:
        return {Text::table_multiplier, {arg("station", std::string(value.station))}};
    default:
        return describe(value);
    }
}

Text result_name(std::size_t k) {
    constexpr std::array<Text, 4> NAMES{Text::result_waterplane_area, Text::result_kb,
                                        Text::result_bm, Text::result_gm};
    // at() throws std::out_of_range for k above 3 instead of reading past the array.
    return NAMES.at(k);
}

namespace {

// A decimal number as digits: d1.d2d3... times ten to the `exponent`.
struct Decimal {
    bool negative = false;
    std::string digits; // no leading zero, no trailing zeros
    int exponent = 0;
};

// Digits and decimal exponent of a text "-d.ddde+XX", trailing zeros dropped.
Decimal decimal_of_scientific(std::string_view text) {
    Decimal d;
    // The text must hold an exponent and end in a null character, because atoi below reads on from
    // the `e` without a length. "-4.100e+03" gives negative, digits "41", exponent 3.
    const std::size_t e = text.find_first_of("eE");
    d.negative = text.front() == '-';
    for (const char c : text.substr(0, e)) {
        if (is_digit(c)) {
            d.digits += c;
        }
    }
    // One digit stays even if it is 0, so that front() is valid on the result.
    while (d.digits.size() > 1 && d.digits.back() == '0') {
        d.digits.pop_back();
    }
    d.exponent = std::atoi(text.data() + e + 1);
    return d;
}

// The fewest significant digits that tervox reads back as the value.
Decimal shortest_digits(float value) {
    char scientific[32];
    // Precision counts the digits after the point, so this tries 1 to 9 significant digits, and 9
    // are enough to tell any two floats apart. If no attempt reads back equal, the 9-digit text is
    // left in the buffer and used.
    for (int precision = 0; precision < 9; ++precision) {
        // The last byte of the buffer is held back for the null character that to_chars does not
        // write and decimal_of_scientific needs.
        const auto written = std::to_chars(scientific, scientific + sizeof scientific - 1, value,
                                           std::chars_format::scientific, precision);
        *written.ptr = '\0';
        const std::optional<float> back =
            recio::convert_real_text(
                {scientific, static_cast<std::size_t>(written.ptr - scientific)}, 0)
                .value;
        // Comparing bits asks for the very same float, with no tolerance.
        if (back && std::bit_cast<std::uint32_t>(*back) == std::bit_cast<std::uint32_t>(value)) {
            break;
        }
    }
    return decimal_of_scientific(scientific);
}

// Plain digits for exponents from `lowest_fixed` up to 14 (0.000012, 4100,
// 1234568000), "1.5E30" beyond.
std::string decimal_text(const Decimal& d, int lowest_fixed) {
    constexpr int HIGHEST_FIXED = 15;
    std::string out = d.negative ? "-" : "";
    if (d.exponent < lowest_fixed || d.exponent >= HIGHEST_FIXED) {
        // Appended piece by piece: GCC 12 sees a false overlap in chains of +.
        out += d.digits.front();
        // A single digit is written without a point: "1E30", but "1.5E30" for two.
        if (d.digits.size() > 1) {
            out += '.';
            out.append(d.digits, 1);
        }
        out += 'E';
        out += std::to_string(d.exponent);
        return out;
    }
    if (d.exponent < 0) {
        out += "0.";
        // The exponent counts from the first digit, so one zero fewer than its size follows the
        // point: digits "12" with exponent -5 take four zeros and give 0.000012.
        out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
        out += d.digits;
        return out;
    }
    // The number of digits before the point. Digits "41" with exponent 3 need 4, so two zeros are
    // added for 4100; digits "133" with exponent 1 need 2 and are split as 13.3.
    const auto whole = static_cast<std::size_t>(d.exponent) + 1;
    if (d.digits.size() <= whole) {
        out += d.digits;
        out.append(whole - d.digits.size(), '0');
        return out;
    }
    out.append(d.digits, 0, whole);
    out += '.';
    out.append(d.digits, whole);
    return out;
}

// Half of a decimal, exactly: 13.3 -> 6.65.
Decimal halved(const Decimal& d) {
    Decimal half{d.negative, {}, d.exponent};
    // Long division by two from the left. For 13.3 the digits 1, 3, 3 give 0, 6, 6 with 1 left
    // over, the 5 below makes that "0665", and dropping the leading zero leaves "665" with
    // exponent 0, which is 6.65.
    int carry = 0;
    for (const char c : d.digits) {
        const int place = carry * 10 + (c - '0');
        half.digits += static_cast<char>('0' + place / 2);
        carry = place % 2;
    }
    // A remainder of 1 is ten halves in the next place, so a single 5 finishes the division
    // exactly.
    if (carry != 0) {
        half.digits += '5';
    }
    // Happens only when the first digit was 1. The next digit is then at least 5, so there is
    // never a second zero to drop, and the exponent falls by one to keep the value.
    if (half.digits.front() == '0' && half.digits.size() > 1) {
        half.digits.erase(0, 1);
        --half.exponent;
    }
    return half;
}

// The smallest exponent shown in plain digits: 0.000001 is written out, while a tenth of it
// becomes "1E-7".
constexpr int LOWEST_FIXED = -6;

} // namespace

std::string shortest_decimal(float value) {
    // NaN, the infinities and zero are settled before shortest_digits: the texts of the first two
    // have no exponent to parse, and zero needs its sign looked at.
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-Infinity" : "Infinity";
    }
    // Negative zero compares equal to 0.0f, so only signbit can tell the two apart.
    if (value == 0.0f) {
        return std::signbit(value) ? "-0" : "0";
    }
    return decimal_text(shortest_digits(value), LOWEST_FIXED);
}

std::string moved_point(float value, int places, bool halve) {
    // Zero and the values that are not finite have no point to move and are shown as they are.
    if (!std::isfinite(value) || value == 0.0f) {
        return shortest_decimal(value);
    }
    Decimal d = shortest_digits(value);
    // Adding to the exponent multiplies by a power of ten without touching the digits. For 123.4
    // moved -1 and halved, the exponent goes from 2 to 1, and halving "1234" gives "617" with
    // exponent 0: 6.17.
    d.exponent += places;
    return decimal_text(halve ? halved(d) : d, LOWEST_FIXED);
}

std::string printable(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        // Through unsigned char, bytes from 0x80 up stay positive whatever the sign of char, so
        // they pass the range test below and print as two hex digits.
        const auto code = static_cast<unsigned char>(c);
        // Doubling the backslash keeps a literal "\t" in the record distinct from an escaped tab.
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
    // The string is given its full size first because the formatter writes straight into its
    // storage. `width` must not be negative: the cast would turn it into an enormous length.
    std::string text(static_cast<std::size_t>(width), ' ');
    recio::format_real_field(value, width, 3, text.data());
    return text;
}

std::string figure(double value, int digits) {
    char text[40];
    if (!std::isfinite(value) || value == 0.0) {
        // Handled apart because "inf" and "nan" have no exponent for decimal_of_scientific to
        // read.
        std::snprintf(text, sizeof text, "%g", value);
        return text;
    }
    // %e counts the digits after the point, hence one fewer. `digits` must be at least 1, and at
    // most 32 for the longest text to fit the buffer. Rounding happens here, so 999.6 to 3 digits
    // becomes "1.00e+03" and is shown as 1000.
    std::snprintf(text, sizeof text, "%.*e", digits - 1, value);
    // Rounded to its digits; below 0.0001 with an exponent, as %g writes it.
    constexpr int LOWEST_PLAIN = -4;
    return decimal_text(decimal_of_scientific(text), LOWEST_PLAIN);
}

std::string quoted(std::string_view text) {
    return "`" + printable(text) + "`";
}

namespace {

// Encodes code points up to U+FFFF, in one to three bytes; the codes passed here go no higher than
// U+FF5A. U+FF11 becomes EF BC 91.
std::string utf8_of(std::uint32_t code) {
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0U | (code >> 6U));
        out += static_cast<char>(0x80U | (code & 0x3FU));
    } else {
        out += static_cast<char>(0xE0U | (code >> 12U));
        out += static_cast<char>(0x80U | ((code >> 6U) & 0x3FU));
        out += static_cast<char>(0x80U | (code & 0x3FU));
    }
    return out;
}

constexpr std::uint32_t IDEOGRAPHIC_SPACE = 0x3000;
constexpr std::uint32_t MINUS_SIGN = 0x2212;
constexpr std::uint32_t FULL_WIDTH_OFFSET = 0xFEE0; // U+FF01 is '!' + this

// The ASCII character a full-width form or the minus sign stands for, or 0
// for any other character.
char ascii_of(std::uint32_t code) {
    // The blank and the minus sign lie outside the block U+FF01 to U+FF5E, so the fixed offset
    // does not fit them and they are tested first.
    if (code == IDEOGRAPHIC_SPACE) {
        return ' ';
    }
    if (code == MINUS_SIGN) {
        return '-';
    }
    if (code < 0xFF01 || code > 0xFF5E) {
        return 0;
    }
    // U+FF11 less the offset is 0x31, the digit 1. Other punctuation of the block, such as the
    // full-width exclamation mark, gives 0 below.
    const auto c = static_cast<char>(code - FULL_WIDTH_OFFSET);
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    return is_digit(c) || letter || c == '.' || c == ',' || c == '+' || c == '-' ? c : '\0';
}

// The Shift_JIS pair of a full-width form as its code point, or 0: row
// 0x81 holds the blank and the punctuation, row 0x82 the digits (0x824F
// on) and the letters (0x8260 on, 0x8281 on).
std::uint32_t shift_jis_code(unsigned char lead, unsigned char trail) {
    if (lead == 0x81) {
        switch (trail) {
        case 0x40:
            return IDEOGRAPHIC_SPACE;
        case 0x43:
            return 0xFF0C; // ，
        case 0x44:
            return 0xFF0E; // ．
        case 0x7B:
            return 0xFF0B; // ＋
        case 0x7C:
            return MINUS_SIGN; // − (JIS maps the pair to U+2212)
        default:
            return 0;
        }
    }
    if (lead != 0x82) {
        return 0;
    }
    // Each run is contiguous in both codes, so the distance from its first character carries over:
    // trail 0x50 is one past 0x4F and gives U+FF11.
    if (trail >= 0x4F && trail <= 0x58) {
        return 0xFF10U + (trail - 0x4FU); // ０ to ９
    }
    if (trail >= 0x60 && trail <= 0x79) {
        return 0xFF21U + (trail - 0x60U); // Ａ to Ｚ
    }
    if (trail >= 0x81 && trail <= 0x9A) {
        return 0xFF41U + (trail - 0x81U); // ａ to ｚ
    }
    return 0;
}

} // namespace

std::optional<FullWidthChar> full_width_at(std::string_view bytes) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    // The lead bytes accepted here, 0xE0 to 0xEF, never match the Shift_JIS leads 0x81 and 0x82,
    // so the two tests cannot both succeed. Those two are continuation bytes in UTF-8, so `bytes`
    // must start at a character and not inside one.
    if (bytes.size() >= 3 && byte(0) >= 0xE0 && byte(0) < 0xF0 && (byte(1) & 0xC0U) == 0x80 &&
        (byte(2) & 0xC0U) == 0x80) {
        const std::uint32_t code =
            ((byte(0) & 0x0FU) << 12U) | ((byte(1) & 0x3FU) << 6U) | (byte(2) & 0x3FU);
        if (const char ascii = ascii_of(code); ascii != 0) {
            return FullWidthChar{3, ascii, false, std::string(bytes.substr(0, 3))};
        }
    }
    if (bytes.size() >= 2) {
        const std::uint32_t code = shift_jis_code(byte(0), byte(1));
        if (code != 0) {
            // Each code shift_jis_code returns, other than 0, has an ASCII counterpart in
            // ascii_of, so `ascii` is never 0 here.
            return FullWidthChar{2, ascii_of(code), true, utf8_of(code)};
        }
    }
    return std::nullopt;
}

Message line_list(const std::vector<std::size_t>& lines,
                  const std::vector<std::size_t>& value_lines) {
    constexpr std::size_t RANGE_FROM = 3;
    const auto next_value = [&](std::size_t line, std::size_t after) {
        const auto at = std::find(value_lines.begin(), value_lines.end(), line);
        return at != value_lines.end() && at + 1 != value_lines.end() && *(at + 1) == after;
    };
    Message list;
    for (std::size_t i = 0; i < lines.size();) {
        std::size_t last = i;
        while (last + 1 < lines.size() && next_value(lines[last], lines[last + 1])) {
            ++last;
        }
        Message item = last - i + 1 >= RANGE_FROM
                           ? Message(Text::list_range, {arg("first", std::to_string(lines[i])),
                                                        arg("last", std::to_string(lines[last]))})
                           : Message(Text::list_item, {arg("item", std::to_string(lines[i]))});
        // A run of one or two puts out its first line only and moves on by one, so the second line
        // gets its own item on the next pass. With values on each even line, 60, 64, 66, 68 gives
        // the item 60 and the range 64 to 68.
        i = last - i + 1 >= RANGE_FROM ? last + 1 : i + 1;
        // The list so far becomes an argument of the next message, so the separator comes from the
        // text of each language. No lines give an empty Message.
        list = list.empty() ? std::move(item)
                            : Message(Text::list_next,
                                      {arg("list", std::move(list)), arg("item", std::move(item))});
    }
    return list;
}

// Strips only the blank character, so a tab stays. The result is a view into the caller's text and
// must not outlive it.
std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// An empty text counts as blank; a tab does not.
bool is_blank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

std::size_t first_column(std::string_view text) {
    const std::size_t at = text.find_first_not_of(' ');
    // A text that is empty or all blanks gives column 1.
    return at == std::string_view::npos ? 1 : at + 1;
}

std::size_t display_width(std::string_view text) {
    std::size_t width = 0;
    for (std::size_t i = 0; i < text.size();) {
        // The lead byte decides how many bytes the character takes. A stray continuation byte
        // falls through all three tests and counts as one character of one column.
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        std::uint32_t code = lead;
        if (lead >= 0xF0) {
            length = 4;
            code = lead & 0x07U;
        } else if (lead >= 0xE0) {
            length = 3;
            code = lead & 0x0FU;
        } else if (lead >= 0xC0) {
            length = 2;
            code = lead & 0x1FU;
        }
        // Stops at the end of the text, so a character cut short is not read past it.
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
            code = (code << 6U) | (static_cast<unsigned char>(text[i + k]) & 0x3FU);
        }
        // With these ranges "水線半幅 No.7" takes 13 columns: 8 for the four kanji and 5 for the rest.
        // Characters of four bytes lie above all the ranges and count as one column.
        const bool wide =
            (code >= 0x1100 && code <= 0x115F) || (code >= 0x2E80 && code <= 0xA4CF) ||
            (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0xF900 && code <= 0xFAFF) ||
            (code >= 0xFE30 && code <= 0xFE4F) || (code >= 0xFF00 && code <= 0xFF60) ||
            (code >= 0xFFE0 && code <= 0xFFE6);
        width += wide ? 2 : 1;
        i += length;
    }
    return width;
}

void append_padded(std::string& out, std::string_view text, std::size_t width) {
    out += text;
    const std::size_t columns = display_width(text);
    // A text as wide as `width` or wider is neither cut nor followed by a blank, so callers that
    // need a gap must allow for it in `width`.
    if (columns < width) {
        out.append(width - columns, ' ');
    }
}

} // namespace check
