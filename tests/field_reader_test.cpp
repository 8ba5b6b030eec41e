// SPDX-License-Identifier: MIT
#include "recio/field_reader.hpp"
#include "recio/powers_of_ten.hpp"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace {

using recio::convert_real_text;

std::uint32_t bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

constexpr std::uint32_t FAILS = 0xFFFFFFFFu; // no float reads as this NaN pattern
constexpr std::uint32_t PLUS_ZERO = 0x00000000u;
constexpr std::uint32_t MINUS_ZERO = 0x80000000u;
constexpr std::uint32_t READ_NAN = 0x7FBFFFFFu;

struct ConversionCase {
    std::string text;
    std::uint32_t expected; // bit pattern, or FAILS
    int d = 6;              // the program's fields have six implied digits
};

std::ostream& operator<<(std::ostream& out, const ConversionCase& c) {
    return out << '"' << c.text << "\" d=" << c.d;
}

class Conversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(Conversion, GivesTheExpectedBits) {
    const ConversionCase& c = GetParam();
    const std::optional<float> value = convert_real_text(c.text, c.d).value;
    if (c.expected == FAILS) {
        EXPECT_FALSE(value.has_value()) << "read as " << *value;
    } else {
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(bits(*value), c.expected) << "read as " << *value;
    }
}

// Without a decimal point the last six digits are fractions, also with an
// exponent; blanks are ignored anywhere.
// clang-format off
INSTANTIATE_TEST_SUITE_P(ImpliedDecimals, Conversion, ::testing::Values(
    ConversionCase{"12",           bits(12e-6f)},
    ConversionCase{"12.",          bits(12.0f)},
    ConversionCase{"12.0",         bits(12.0f)},
    ConversionCase{"1500000",      bits(1.5f)},
    ConversionCase{"   1500000",   bits(1.5f)},
    ConversionCase{"1 2",          bits(12e-6f)},
    ConversionCase{"1E2",          bits(1e-4f)},
    ConversionCase{"1.E2",         bits(100.0f)},
    ConversionCase{"1E00005",      bits(0.1f)},
    ConversionCase{"123456789012", bits(123456.789f)},
    ConversionCase{"12",           bits(12.0f), 0}));

INSTANTIATE_TEST_SUITE_P(SignsAndExponents, Conversion, ::testing::Values(
    ConversionCase{"  -1.5",       bits(-1.5f)},
    ConversionCase{"+ 1.5",        bits(1.5f)},
    ConversionCase{"1.5E2",        bits(150.0f)},
    ConversionCase{"1.5e2",        bits(150.0f)},
    ConversionCase{"1.5D2",        bits(150.0f)},
    ConversionCase{"1.5q2",        bits(150.0f)},
    ConversionCase{"1.5 E 2",      bits(150.0f)},
    ConversionCase{"1.5d-2",       bits(0.015f)},
    ConversionCase{"1.5+3",        bits(1500.0f)},   // a sign starts the exponent
    ConversionCase{"1.5-3",        bits(0.0015f)},
    ConversionCase{"1.5E0-3",      bits(0.0015f)},   // a leading 0 may stand before the sign
    ConversionCase{"1.5E",         bits(1.5f)},
    ConversionCase{"1.5E+",        bits(1.5f)},
    ConversionCase{"1.5         ", bits(1.5f)},
    ConversionCase{"\t1.5",        bits(1.5f)},      // leading control blanks are skipped
    ConversionCase{"12.345678",    bits(12.345678f)},
    ConversionCase{"12.345678901", bits(12.345678901f)},
    ConversionCase{"0.1",          bits(0.1f)}));

// No significant digit: +0.0 whatever else the text holds.
INSTANTIATE_TEST_SUITE_P(Zeros, Conversion, ::testing::Values(
    ConversionCase{"",       PLUS_ZERO},
    ConversionCase{"   ",    PLUS_ZERO},
    ConversionCase{"-",      PLUS_ZERO},
    ConversionCase{".",      PLUS_ZERO},
    ConversionCase{"-.",     PLUS_ZERO},
    ConversionCase{"E5",     PLUS_ZERO},
    ConversionCase{"+-1",    PLUS_ZERO},
    ConversionCase{"-0.0",   PLUS_ZERO},
    ConversionCase{"\r\n\t", PLUS_ZERO}));

// Too small is a signed zero when the exponent is negative; too large fails.
INSTANTIATE_TEST_SUITE_P(Range, Conversion, ::testing::Values(
    ConversionCase{"1E-50",        PLUS_ZERO},
    ConversionCase{"1E-10000",     PLUS_ZERO},
    ConversionCase{"-1E-50",       MINUS_ZERO},
    ConversionCase{"1.4E-45",      0x00000001u},  // the smallest subnormal
    ConversionCase{"3.4028235E38", bits(std::numeric_limits<float>::max())},
    ConversionCase{"3.4028236E38", FAILS},
    ConversionCase{"1E50",         FAILS},
    ConversionCase{"1E+10000",     FAILS},
    ConversionCase{"1E+0046",      FAILS},        // 10^40 is above the range
    // 2.5 * 2^-149 exactly in double: a subnormal half goes up, to 3 units.
    ConversionCase{"3.5032461608120427E-45", 0x00000003u},
    // Powers below 10^-66, and from 10^-66 to 10^-47, are formed in two steps.
    ConversionCase{"123456789012345678901234567E-70", 0x00000009u, 0},
    ConversionCase{"1234567E-50", 0x00000009u, 0},
    // Digits after the 27th only move the exponent.
    ConversionCase{"1234567890123456789012345678901234", 0x767379C0u, 0}));

INSTANTIATE_TEST_SUITE_P(SpecialWords, Conversion, ::testing::Values(
    ConversionCase{"Infinity",    bits(std::numeric_limits<float>::infinity())},
    ConversionCase{"infinity",    bits(std::numeric_limits<float>::infinity())},
    ConversionCase{" Infinity",   bits(std::numeric_limits<float>::infinity())},
    ConversionCase{"-Infinity",   bits(-std::numeric_limits<float>::infinity())},
    ConversionCase{"- iNfInItY",  bits(-std::numeric_limits<float>::infinity())},
    ConversionCase{"Inf",         PLUS_ZERO},  // the text ends inside the word
    ConversionCase{"I",           PLUS_ZERO},
    ConversionCase{"Na",          PLUS_ZERO},
    ConversionCase{"NaN",         READ_NAN},
    ConversionCase{"nan",         READ_NAN},
    ConversionCase{"Infinity  ",  FAILS},
    ConversionCase{"Infinite",    FAILS},
    ConversionCase{"-NaN",        FAILS},
    ConversionCase{"0Infinity",   FAILS},
    ConversionCase{".NaN",        FAILS}));

INSTANTIATE_TEST_SUITE_P(Unreadable, Conversion, ::testing::Values(
    ConversionCase{"1.5\t",       FAILS},
    ConversionCase{"1.5\r",       FAILS},
    ConversionCase{"1.5.",        FAILS},
    ConversionCase{"1.5E2.",      FAILS},
    ConversionCase{"1.5E5-",      FAILS},
    ConversionCase{"1.5E+-5",     FAILS},
    ConversionCase{"1_5",         FAILS},
    ConversionCase{"abc",         FAILS},
    ConversionCase{"1,5",         FAILS},  // a comma never reaches the conversion
    ConversionCase{"\x1A" "1.5",  FAILS},
    ConversionCase{"\x82\xA0" "1.5", FAILS}));
// clang-format on

// A failure names the byte that makes the field unreadable, so that a user
// can be shown the column; a number too large fails as a whole.
struct FailureCase {
    std::string text;
    std::size_t failed_at;
    bool out_of_range = false;
};

std::ostream& operator<<(std::ostream& out, const FailureCase& c) {
    return out << '"' << c.text << '"';
}

class ConversionFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ConversionFailure, NamesTheFailingByte) {
    const recio::Conversion conversion = convert_real_text(GetParam().text, 6);
    ASSERT_FALSE(conversion.value.has_value());
    EXPECT_EQ(conversion.failed_at, GetParam().failed_at);
    EXPECT_EQ(conversion.out_of_range, GetParam().out_of_range);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Bytes, ConversionFailure, ::testing::Values(
    FailureCase{"  1.5\t",       5},  // a tab after the number has begun
    FailureCase{"1.5.2",         3},  // a second point
    FailureCase{"1.5E2.",        5},  // a point in the exponent
    FailureCase{"1.5E5-",        5},  // a sign after an exponent digit
    FailureCase{"6x",            1},  // a letter
    FailureCase{"\x82\xA0" "1.5", 0}, // a Shift_JIS byte
    FailureCase{"Infinity  ",    8},  // the first byte after the word
    FailureCase{"Infinite",      7},  // the byte that differs from the word
    FailureCase{"-NaN",          1},  // NaN takes no sign
    FailureCase{"  1E50",        2, true},
    FailureCase{"3.4028236E38",  0, true}));
// clang-format on

// The field of a record: at most w bytes from the position, fewer at the end
// of the record; a comma ends it and is taken with it.
TEST(TakeField, StopsAtItsWidthTheRecordsEndOrAComma) {
    struct Case {
        std::string_view record;
        std::size_t position;
        std::string_view text;
        std::size_t columns;
        bool comma;
    };
    for (const Case& c : {Case{"123456789012345", 0, "123456789012", 12, false},
                          Case{"1.5", 0, "1.5", 3, false}, Case{"1.5,2.5", 0, "1.5", 4, true},
                          Case{",1.5", 0, "", 1, true}, Case{"1.5", 3, "", 0, false},
                          Case{"1.5", 7, "", 0, false}, Case{"  6,0", 0, "  6", 4, true}}) {
        const recio::FieldText field = recio::take_field(c.record, c.position, 12);
        EXPECT_EQ(field.text, c.text) << c.record;
        EXPECT_EQ(field.columns, c.columns) << c.record;
        EXPECT_EQ(field.comma, c.comma) << c.record;
    }
}

// The table is the double nearest to each power, here checked against the
// C library's correctly rounded decimal conversion.
TEST(PowersOfTen, AreTheNearestDoubles) {
    for (int k = recio::LOWEST_POWER_OF_TEN; k <= recio::HIGHEST_POWER_OF_TEN; ++k) {
        const std::string text = "1e" + std::to_string(k);
        EXPECT_EQ(recio::POWERS_OF_TEN[static_cast<std::size_t>(k - recio::LOWEST_POWER_OF_TEN)],
                  std::strtod(text.c_str(), nullptr))
            << text;
    }
}

} // namespace
