// SPDX-License-Identifier: MIT
// An independent way to the report's field texts, RealField(9,3) and
// RealField(14,3): the digits come from the C library's exact decimal
// expansion of the value (glibc prints every digit of a binary value), are
// rounded as a digit string with ties away from zero, and are placed by the
// width rules. It shares no code with the field writer.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace testing_support {

// What a value shows before it is placed in a field: a number (sign,
// integer digits, point, three digits, without the leading 0) to be
// right-aligned, or the left-aligned text of an infinity or NaN.
struct ReferenceText {
    enum Kind { number, special, subnormal } kind;
    std::string text;
};

inline ReferenceText reference_text_3(float value) {
    const bool negative = std::signbit(value);
    if (std::isnan(value)) {
        return {ReferenceText::special, " NaN"};
    }
    if (std::isinf(value)) {
        return {ReferenceText::special, negative ? " -Infinity" : " Infinity"};
    }
    if (std::fpclassify(value) == FP_SUBNORMAL) {
        return {ReferenceText::subnormal, "0.000E+00"};
    }
    // Every float at or above 2^-11 has at most 34 fraction digits, so 40
    // places are its exact expansion; anything smaller rounds to 0.000, and
    // anything at or above 2^34 fits no field of the report.
    const double magnitude = std::fabs(static_cast<double>(value));
    if (magnitude >= 0x1p34) {
        return {ReferenceText::number, std::string(20, '9')};
    }
    std::string integer_digits;
    std::string fraction = "000";
    if (magnitude >= 0x1p-11) {
        char text[64];
        std::snprintf(text, sizeof text, "%.40f", magnitude);
        const std::string expansion = text;
        const std::size_t point = expansion.find('.');
        integer_digits = expansion.substr(0, point);
        fraction = expansion.substr(point + 1, 3);
        if (expansion[point + 4] >= '5') { // a half or more goes up: ties away from zero
            std::string digits = integer_digits + fraction;
            std::size_t i = digits.size();
            while (i > 0 && digits[i - 1] == '9') {
                digits[--i] = '0';
            }
            if (i == 0) {
                digits.insert(digits.begin(), '1');
            } else {
                ++digits[i - 1];
            }
            integer_digits = digits.substr(0, digits.size() - 3);
            fraction = digits.substr(digits.size() - 3);
        }
        if (integer_digits == "0") {
            integer_digits.clear();
        }
    }
    const bool zero = integer_digits.empty() && fraction == "000";
    std::string number = negative && !zero ? "-" : "";
    number.append(integer_digits).append(".").append(fraction);
    return {ReferenceText::number, number};
}

// Places the text in a field of w columns (w of 4 or more).
inline std::string reference_field(const ReferenceText& reference, int w) {
    const std::size_t width = static_cast<std::size_t>(w);
    std::string text = reference.text;
    if (reference.kind == ReferenceText::special) {
        return text.size() > width ? std::string(width, '*')
                                   : text + std::string(width - text.size(), ' ');
    }
    if (reference.kind == ReferenceText::subnormal && text.size() > width) {
        text.erase(0, 1); // 0.000E+00 loses its 0 first
    }
    if (text.size() > width) {
        return std::string(width, '*');
    }
    if (reference.kind == ReferenceText::number && text.size() < width) {
        const std::size_t point = text.find('.');
        if (point == 0 || (point == 1 && text[0] == '-')) {
            text.insert(text.begin() + static_cast<std::ptrdiff_t>(point), '0');
        }
    }
    return std::string(width - text.size(), ' ') + text;
}

// The text of RealField(w, 3) for `value`, for w of 4 or more.
inline std::string reference_field_3(float value, int w) {
    return reference_field(reference_text_3(value), w);
}

} // namespace testing_support
