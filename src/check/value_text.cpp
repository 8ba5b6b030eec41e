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
    return {};
}

Text result_name(std::size_t k) {
    constexpr std::array<Text, 4> NAMES{Text::result_waterplane_area, Text::result_kb,
                                        Text::result_bm, Text::result_gm};
    return NAMES.at(k);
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
        // Appended piece by piece: GCC 12 sees a false overlap in chains of +.
        out += digits.front();
        if (digits.size() > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += 'E';
        out += std::to_string(exponent);
        return out;
    }
    if (exponent < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
        return out;
    }
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole) {
        out += digits;
        out.append(whole - digits.size(), '0');
        return out;
    }
    out.append(digits, 0, whole);
    out += '.';
    out.append(digits, whole);
    return out;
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

std::string figure(double value, int digits) {
    char text[40];
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    std::string out = text;
    const std::size_t e = out.find('e');
    if (e == std::string::npos) {
        return out;
    }
    // 2.5e-06 -> 2.5E-6, as the values are shown
    const int exponent = std::atoi(out.c_str() + e + 1);
    out.resize(e);
    out += 'E';
    out += std::to_string(exponent);
    return out;
}

std::string quoted(std::string_view text) {
    return "`" + printable(text) + "`";
}

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

bool is_blank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

std::size_t first_column(std::string_view text) {
    const std::size_t at = text.find_first_not_of(' ');
    return at == std::string_view::npos ? 1 : at + 1;
}

} // namespace check
