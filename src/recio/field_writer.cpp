// SPDX-License-Identifier: MIT
#include "recio/field_writer.hpp"

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace recio {
namespace {

// A single-precision value is M * 2^E with M < 2^24 and -149 <= E <= 104, so
// its exact expansion has at most 149 fraction digits; digits asked for
// beyond these are zeros and need no arithmetic.
constexpr int MAX_EXACT_FRACTION_DIGITS = 149;

constexpr std::uint32_t SIGN_BIT = 0x80000000u;
constexpr std::uint32_t EXPONENT_MASK = 0x7F800000u;
constexpr std::uint32_t FRACTION_MASK = 0x007FFFFFu;
constexpr std::uint32_t IMPLICIT_BIT = 0x00800000u;
constexpr int EXPONENT_SHIFT = 23;
constexpr int EXPONENT_BIAS = 150; // value = significand * 2^(biased exponent - 150)

constexpr std::uint32_t LIMB_DECIMAL_BASE = 1000000000u; // 10^9
constexpr int LIMB_DECIMAL_DIGITS = 9;

// A natural number in 32-bit limbs, least significant first, large enough
// for 2^24 * 10^149 * 2^104 < 2^623 and the spare limb a shift writes.
struct BigNatural {
    static constexpr int LIMBS = 22;
    std::array<std::uint32_t, LIMBS> limb{};
    int size = 0;

    explicit BigNatural(std::uint32_t value) {
        if (value != 0) {
            limb[0] = value;
            size = 1;
        }
    }

    void multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (int i = 0; i < size; ++i) {
            const std::uint64_t product = std::uint64_t{limb[at(i)]} * factor + carry;
            limb[at(i)] = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) {
            limb[at(size++)] = static_cast<std::uint32_t>(carry);
        }
    }

    void shift_left(int bits) {
        if (size == 0) {
            return;
        }
        const int whole = bits / 32;
        const int part = bits % 32;
        limb[at(size + whole)] = 0;
        for (int i = size - 1; i >= 0; --i) {
            const std::uint32_t value = limb[at(i)];
            if (part != 0) {
                limb[at(i + whole + 1)] |= value >> (32 - part);
            }
            limb[at(i + whole)] = part != 0 ? value << part : value;
        }
        for (int i = 0; i < whole; ++i) {
            limb[at(i)] = 0;
        }
        size += whole + 1;
        trim();
    }

    bool bit(int index) const {
        const int i = index / 32;
        return i < size && ((limb[at(i)] >> (index % 32)) & 1u) != 0;
    }

    void shift_right(int bits) {
        const int whole = bits / 32;
        const int part = bits % 32;
        if (whole >= size) {
            size = 0;
            return;
        }
        for (int i = 0; i + whole < size; ++i) {
            std::uint32_t value = limb[at(i + whole)] >> part;
            if (part != 0 && i + whole + 1 < size) {
                value |= limb[at(i + whole + 1)] << (32 - part);
            }
            limb[at(i)] = value;
        }
        size -= whole;
        trim();
    }

    void add_one() {
        for (int i = 0; i < size; ++i) {
            if (++limb[at(i)] != 0) {
                return;
            }
        }
        limb[at(size++)] = 1;
    }

    // Divides by `divisor` in place and returns the remainder.
    std::uint32_t divide(std::uint32_t divisor) {
        std::uint64_t remainder = 0;
        for (int i = size - 1; i >= 0; --i) {
            const std::uint64_t current = (remainder << 32) | limb[at(i)];
            limb[at(i)] = static_cast<std::uint32_t>(current / divisor);
            remainder = current % divisor;
        }
        trim();
        return static_cast<std::uint32_t>(remainder);
    }

private:
    static std::size_t at(int i) { return static_cast<std::size_t>(i); }

    void trim() {
        while (size > 0 && limb[at(size - 1)] == 0) {
            --size;
        }
    }
};

constexpr std::array<std::uint64_t, 20> POWERS_OF_TEN_64 = [] {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t& entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}();

// The decimal digits of a natural number, most significant first, no
// leading zeros; zero has no digits. 2^623 has 188 digits.
struct Digits {
    std::array<char, 192> text{};
    std::size_t size = 0;

    std::string_view view() const { return {text.data(), size}; }
};

Digits digits_of(std::uint64_t value) {
    Digits digits;
    std::array<char, 20> reversed{};
    std::size_t count = 0;
    for (; value != 0; value /= 10) {
        reversed[count++] = static_cast<char>('0' + value % 10);
    }
    while (count > 0) {
        digits.text[digits.size++] = reversed[--count];
    }
    return digits;
}

Digits digits_of(BigNatural value) {
    std::array<std::uint32_t, 24> chunks{}; // base 10^9, least significant first
    std::size_t count = 0;
    while (value.size != 0) {
        chunks[count++] = value.divide(LIMB_DECIMAL_BASE);
    }
    Digits digits;
    if (count == 0) {
        return digits;
    }
    digits = digits_of(std::uint64_t{chunks[--count]});
    while (count > 0) {
        std::uint32_t chunk = chunks[--count];
        for (int i = LIMB_DECIMAL_DIGITS - 1; i >= 0; --i) {
            digits.text[digits.size + static_cast<std::size_t>(i)] =
                static_cast<char>('0' + chunk % 10);
            chunk /= 10;
        }
        digits.size += LIMB_DECIMAL_DIGITS;
    }
    return digits;
}

// The digits of R = |value| * 10^places rounded to an integer, exact ties
// away from zero, for |value| = significand * 2^exponent.
// Precondition: 0 <= places <= MAX_EXACT_FRACTION_DIGITS.
Digits rounded_digits(std::uint32_t significand, int exponent, int places) {
    // Small cases in 64 bits: 2^24 * 10^12 < 2^64.
    if (exponent < 0 && places <= 12) {
        const std::uint64_t scaled =
            significand * POWERS_OF_TEN_64[static_cast<std::size_t>(places)];
        const int shift = -exponent;
        if (shift > 64) {
            return {}; // below 2^-65 of a unit: rounds to 0
        }
        if (shift == 64) {
            return digits_of(scaled >> 63);
        }
        // Adding the bit just below the cut rounds halves, and only halves, up.
        return digits_of((scaled >> shift) + ((scaled >> (shift - 1)) & 1u));
    }
    if (exponent >= 0 && exponent <= 40 && places < 20) {
        const std::uint64_t whole = std::uint64_t{significand} << exponent;
        const std::uint64_t power = POWERS_OF_TEN_64[static_cast<std::size_t>(places)];
        if (whole <= UINT64_MAX / power) {
            return digits_of(whole * power);
        }
    }

    BigNatural scaled(significand);
    for (int left = places; left > 0; left -= LIMB_DECIMAL_DIGITS) {
        scaled.multiply(static_cast<std::uint32_t>(POWERS_OF_TEN_64[static_cast<std::size_t>(
            left < LIMB_DECIMAL_DIGITS ? left : LIMB_DECIMAL_DIGITS)]));
    }
    if (exponent >= 0) {
        scaled.shift_left(exponent);
    } else {
        const bool round_up = scaled.bit(-exponent - 1);
        scaled.shift_right(-exponent);
        if (round_up) {
            scaled.add_one();
        }
    }
    return digits_of(scaled);
}

// The w bytes of a field as it is filled from the left.
struct FieldOut {
    char* out;
    std::size_t size = 0;

    void put(char c) { out[size++] = c; }
    void put(std::string_view text) {
        std::memcpy(out + size, text.data(), text.size());
        size += text.size();
    }
    void fill(char c, std::size_t count) {
        std::memset(out + size, c, count);
        size += count;
    }
};

void asterisks(int w, char* out) {
    std::memset(out, '*', static_cast<std::size_t>(w));
}

// True when a value of magnitude `magnitude` certainly has w or more integer
// digits, and so can never fit in w columns with its point: a shortcut past
// the exact digits of values far too wide (a float is below 10^39).
bool certainly_too_wide(float magnitude, int w) {
    constexpr int WIDEST_CHECKED = 39;
    if (w > WIDEST_CHECKED) {
        return false;
    }
    // 2 * 10^(w-1) as a double is above 10^(w-1) whatever its rounding.
    double threshold = 2.0;
    for (int i = 1; i < w; ++i) {
        threshold *= 10.0;
    }
    return static_cast<double>(magnitude) >= threshold;
}

// Rule F: zero and normal values.
void fixed_text(bool negative, std::uint32_t significand, int exponent, int w, int d, char* out) {
    const int places = d < MAX_EXACT_FRACTION_DIGITS ? d : MAX_EXACT_FRACTION_DIGITS;
    const Digits rounded = rounded_digits(significand, exponent, places);
    const std::size_t fraction = static_cast<std::size_t>(places);
    const std::size_t integer_digits = rounded.size > fraction ? rounded.size - fraction : 0;
    const bool sign = negative && rounded.size != 0;

    // Length without the optional leading 0; 64 bits, as d may be huge.
    std::uint64_t length = (sign ? 1u : 0u) + integer_digits + 1u + static_cast<std::uint64_t>(d);
    const std::uint64_t width = static_cast<std::uint64_t>(w);
    if (length > width) {
        asterisks(w, out);
        return;
    }
    const bool leading_zero = integer_digits == 0 && length < width;
    if (leading_zero) {
        ++length;
    }

    FieldOut text{out};
    text.fill(' ', static_cast<std::size_t>(width - length));
    if (sign) {
        text.put('-');
    }
    if (leading_zero) {
        text.put('0');
    }
    const std::string_view digits = rounded.view();
    text.put({digits.data(), integer_digits});
    text.put('.');
    // cppcheck-suppress knownConditionTrueFalse ; true for small values with d > 0
    if (rounded.size < fraction) {
        text.fill('0', fraction - rounded.size);
    }
    text.put({digits.data() + integer_digits, digits.size() - integer_digits});
    text.fill('0', static_cast<std::size_t>(d - places));
}

// Rule S: infinities and NaNs, left-aligned.
void special_text(bool negative, bool nan, int w, int d, char* out) {
    const std::string_view word = nan ? " NaN" : negative ? " -Infinity" : " Infinity";
    if (d == 0 || word.size() > static_cast<std::size_t>(w)) {
        asterisks(w, out);
        return;
    }
    FieldOut text{out};
    text.put(word);
    text.fill(' ', static_cast<std::size_t>(w) - word.size());
}

// Rule D: subnormal values, shown as an unsigned zero in exponent form.
void subnormal_text(int w, int d, char* out) {
    const std::uint64_t width = static_cast<std::uint64_t>(w);
    const std::uint64_t length = static_cast<std::uint64_t>(d) + 5; // ".", d zeros, "E+00"
    if (d == 0 || length > width) {
        asterisks(w, out);
        return;
    }
    FieldOut text{out};
    if (length < width) {
        text.fill(' ', static_cast<std::size_t>(width - length - 1));
        text.put('0');
    }
    text.put('.');
    text.fill('0', static_cast<std::size_t>(d));
    text.put("E+00");
}

} // namespace

void format_real_field(float value, int w, int d, char* out) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    const bool negative = (bits & SIGN_BIT) != 0;
    const std::uint32_t biased_exponent = (bits & EXPONENT_MASK) >> EXPONENT_SHIFT;
    const std::uint32_t fraction = bits & FRACTION_MASK;

    if (biased_exponent == (EXPONENT_MASK >> EXPONENT_SHIFT)) {
        special_text(negative, fraction != 0, w, d, out);
    } else if (biased_exponent == 0 && fraction != 0) {
        subnormal_text(w, d, out);
    } else if (biased_exponent == 0) {
        fixed_text(negative, 0, 0, w, d, out);
    } else if (d >= w || certainly_too_wide(std::fabs(value), w)) {
        asterisks(w, out); // the point and d digits, or the integer digits, fill w
    } else {
        fixed_text(negative, fraction | IMPLICIT_BIT,
                   static_cast<int>(biased_exponent) - EXPONENT_BIAS, w, d, out);
    }
}

void format_integer_field(std::int32_t value, int w, char* out) {
    const bool negative = value < 0;
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(std::int64_t{value})
                                             : static_cast<std::uint64_t>(value);
    Digits digits = digits_of(magnitude);
    if (digits.size == 0) {
        digits.text[digits.size++] = '0';
    }
    const std::size_t length = digits.size + (negative ? 1u : 0u);
    const std::size_t width = static_cast<std::size_t>(w);
    if (length > width) {
        asterisks(w, out);
        return;
    }
    FieldOut text{out};
    text.fill(' ', width - length);
    if (negative) {
        text.put('-');
    }
    text.put(digits.view());
}

} // namespace recio
