// SPDX-License-Identifier: MIT
#include "recio/field_reader.hpp"

#include "recio/powers_of_ten.hpp"

#include <bit>
#include <cstdint>
#include <limits>

namespace recio {
namespace {

// Significant digits used; later ones only move the decimal exponent.
constexpr std::int64_t MAX_SIGNIFICANT_DIGITS = 27;
constexpr std::int64_t DIGITS_PER_GROUP = 9;
constexpr double GROUP_SCALE = 1e9;

// Exponents with more counted digits are out of range.
constexpr std::int64_t MAX_EXPONENT_DIGITS = 4;

// Limits on digits + decimal exponent, the order of magnitude of the number.
constexpr std::int64_t HIGHEST_MAGNITUDE = 39;
constexpr std::int64_t LOWEST_MAGNITUDE = -45;

// Below 10^-46 the power is formed in two steps, from 10^-66 or 10^-85.
constexpr std::int64_t LOWEST_DIRECT_POWER = -46;
constexpr std::int64_t LOWEST_FIRST_STEP_POWER = -66;
constexpr std::int64_t SECOND_STEP_POWER = -85;

// Rounding to single precision: the first double that would round to
// infinity, the least double that rounds to the smallest normal, and the
// largest double that is out of range below.
constexpr double SINGLE_OVERFLOW = 0x1p128 - 0x1p103;
constexpr double SINGLE_NORMAL_START = 0x1p-126 * (1.0 - 0x1p-25);
constexpr double SINGLE_UNDERFLOW = 0x1p-150;
constexpr double SUBNORMAL_UNIT = 0x1p-149;

constexpr std::uint32_t READ_NAN_BITS = 0x7FBFFFFF;

constexpr std::string_view INFINITY_WORD = "infinity";
constexpr std::string_view NAN_WORD = "nan";

double power_of_ten(std::int64_t k) {
    return POWERS_OF_TEN[static_cast<std::size_t>(k - LOWEST_POWER_OF_TEN)];
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

int digit_value(char c) {
    return c - '0';
}

Conversion failure_at(std::size_t offset) {
    return {std::nullopt, offset, false};
}

bool is_exponent_letter(char c) {
    switch (c) {
    case 'E':
    case 'e':
    case 'D':
    case 'd':
    case 'Q':
    case 'q':
        return true;
    default:
        return false;
    }
}

// Compares the text from `start` on with a special word, either case,
// blanks included: a text that ends inside the word is +0.0, a word
// followed by anything fails at the first byte after it.
Conversion special_word(std::string_view text, std::size_t start, std::string_view word,
                        float value) {
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (start + i == text.size()) {
            return {0.0f};
        }
        // Setting bit 5 maps an ASCII capital to its small letter and leaves
        // no other byte equal to a small letter.
        if (static_cast<char>(text[start + i] | 0x20) != word[i]) {
            return failure_at(start + i);
        }
    }
    if (text.size() != start + word.size()) {
        return failure_at(start + word.size());
    }
    return {value};
}

// The number formed by the significant digits, taken in groups of nine from
// the left: groups[0] and groups[1] hold nine digits when a later group is
// used; the last group holds 1 to 9.
double significand_value(const std::array<std::uint64_t, 3>& groups, std::int64_t digits) {
    if (digits <= DIGITS_PER_GROUP) {
        return static_cast<double>(groups[0]);
    }
    const std::int64_t last = digits <= 2 * DIGITS_PER_GROUP ? 1 : 2;
    const std::int64_t last_digits = digits - last * DIGITS_PER_GROUP;
    double leading = static_cast<double>(groups[0]);
    if (last == 2) {
        leading = leading * GROUP_SCALE + static_cast<double>(groups[1]);
    }
    return power_of_ten(last_digits) * leading +
           static_cast<double>(groups[static_cast<std::size_t>(last)]);
}

// 10^e as a double; below 10^-46 in two roundings.
double scale_for(std::int64_t e) {
    if (e >= LOWEST_DIRECT_POWER) {
        return power_of_ten(e);
    }
    if (e >= LOWEST_FIRST_STEP_POWER) {
        return power_of_ten(e - LOWEST_FIRST_STEP_POWER) * power_of_ten(LOWEST_FIRST_STEP_POWER);
    }
    return power_of_ten(e - SECOND_STEP_POWER) * power_of_ten(SECOND_STEP_POWER);
}

// Rounds a positive double to single precision; nullopt when out of range.
// Normal results round to nearest, ties to even; subnormal results to the
// nearest multiple of 2^-149 with halves going up.
std::optional<float> to_single(double x) {
    if (x >= SINGLE_OVERFLOW) {
        return std::nullopt;
    }
    if (x >= SINGLE_NORMAL_START) {
        return static_cast<float>(x);
    }
    if (x <= SINGLE_UNDERFLOW) {
        return std::nullopt;
    }
    // x * 2^149 is below 2^23, so adding one half is exact, and the
    // conversion to an integer (towards zero) is the floor of the sum: a
    // half goes up, as the rule for subnormals says.
    // NOLINTNEXTLINE(bugprone-incorrect-roundings)
    const auto units = static_cast<std::uint32_t>(x / SUBNORMAL_UNIT + 0.5);
    return static_cast<float>(static_cast<double>(units) * SUBNORMAL_UNIT);
}

} // namespace

Conversion convert_real_text(std::string_view text, int d) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    if (i == n) {
        return {0.0f};
    }
    const std::size_t number_start = i;

    bool negative = false;
    bool signed_number = false;
    if (text[i] == '+' || text[i] == '-') {
        negative = text[i] == '-';
        signed_number = true;
        ++i;
    }

    // Mantissa.
    bool any_digit = false;
    bool has_point = false;
    std::int64_t significant = 0;     // m
    std::int64_t fraction_digits = 0; // F
    std::array<std::uint64_t, 3> groups{};
    bool exponent_follows = false;
    for (; i < n; ++i) {
        const char c = text[i];
        if (c == ' ') {
            continue;
        }
        if (is_digit(c)) {
            any_digit = true;
            if (has_point) {
                ++fraction_digits;
            }
            if (significant > 0 || c != '0') {
                if (significant < MAX_SIGNIFICANT_DIGITS) {
                    std::uint64_t& group =
                        groups[static_cast<std::size_t>(significant / DIGITS_PER_GROUP)];
                    group = group * 10 + static_cast<std::uint64_t>(digit_value(c));
                }
                ++significant;
            }
            continue;
        }
        if (c == '.') {
            if (has_point) {
                return failure_at(i);
            }
            has_point = true;
            continue;
        }
        if (c == '+' || c == '-') {
            exponent_follows = true; // the sign is the exponent's first byte
            break;
        }
        if (is_exponent_letter(c)) {
            exponent_follows = true;
            ++i;
            break;
        }
        if ((c == 'I' || c == 'i') && !any_digit && !has_point) {
            const float infinity = std::numeric_limits<float>::infinity();
            return special_word(text, i, INFINITY_WORD, negative ? -infinity : infinity);
        }
        if ((c == 'N' || c == 'n') && !any_digit && !has_point && !signed_number) {
            return special_word(text, i, NAN_WORD, std::bit_cast<float>(READ_NAN_BITS));
        }
        return failure_at(i);
    }

    // Exponent. One with no digit at all (a lone letter or sign) counts as none.
    bool exponent_negative = false;
    bool exponent_sign_seen = false;
    bool exponent_digit_seen = false;
    std::int64_t exponent_digits = 0; // S, leading zeros not counted
    std::int64_t exponent_value = 0;  // E
    for (; exponent_follows && i < n; ++i) {
        const char c = text[i];
        if (c == ' ') {
            continue;
        }
        if (is_digit(c)) {
            exponent_digit_seen = true;
            if (exponent_digits > 0 || c != '0') {
                if (++exponent_digits <= MAX_EXPONENT_DIGITS) {
                    exponent_value = exponent_value * 10 + digit_value(c);
                }
            }
            continue;
        }
        if ((c == '+' || c == '-') && !exponent_sign_seen && exponent_digits == 0) {
            exponent_sign_seen = true;
            exponent_negative = c == '-';
            continue;
        }
        return failure_at(i);
    }
    if (!exponent_digit_seen) {
        exponent_negative = false;
    }

    if (significant == 0) {
        return {0.0f};
    }

    // Too small with a negative exponent is a zero of the number's sign;
    // otherwise the number as a whole fails.
    const auto out_of_range = [&]() -> Conversion {
        if (exponent_negative) {
            return {negative ? -0.0f : 0.0f};
        }
        return {std::nullopt, number_start, true};
    };

    if (exponent_digits > MAX_EXPONENT_DIGITS) {
        return out_of_range();
    }
    std::int64_t e = (exponent_negative ? -exponent_value : exponent_value) -
                     (has_point ? fraction_digits : static_cast<std::int64_t>(d));
    if (significant + e > HIGHEST_MAGNITUDE || significant + e < LOWEST_MAGNITUDE) {
        return out_of_range();
    }
    if (significant > MAX_SIGNIFICANT_DIGITS) {
        e += significant - MAX_SIGNIFICANT_DIGITS;
        significant = MAX_SIGNIFICANT_DIGITS;
    }

    const double x = scale_for(e) * significand_value(groups, significant);
    const std::optional<float> rounded = to_single(x);
    if (!rounded) {
        return out_of_range();
    }
    return {negative ? -*rounded : *rounded};
}

FieldText take_field(std::string_view record, std::size_t position, int w) {
    const std::size_t width = static_cast<std::size_t>(w);
    std::size_t taken = 0;
    bool comma = false;
    for (std::size_t column = position; column < record.size() && taken < width; ++column) {
        if (record[column] == ',') {
            comma = true;
            break;
        }
        ++taken;
    }
    const std::string_view text =
        taken == 0 ? std::string_view{} : std::string_view{record.data() + position, taken};
    return {text, taken + (comma ? 1u : 0u), comma};
}

} // namespace recio
