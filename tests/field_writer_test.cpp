// SPDX-License-Identifier: MIT
#include "recio/field_writer.hpp"
#include "support/field_text.hpp"

#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

using testing_support::format_real_field_text;

constexpr float INF = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
// The cases below expect this value in the form 0.000E+00, while the smallest normal float,
// 2^-126, prints as a plain 0.000. The switch in form therefore lies between subnormal and normal,
// not at some small decimal value.
constexpr float SMALLEST_SUBNORMAL = 0x1p-149f;
constexpr float FLOAT_MAX = std::numeric_limits<float>::max();

// Lets a case fix the sign and payload of a NaN exactly, which a decimal literal cannot express.
float from_bits(std::uint32_t bits) {
    return std::bit_cast<float>(bits);
}

// One expected field: w is the total width and d the number of digits after the point, so {9, 3,
// 1.5f} takes four blanks and the five characters of 1.500.
struct RealCase {
    int w;
    int d;
    float value;
    const char* text;
};

// GoogleTest finds this by argument-dependent lookup and uses it to name a failing case. The bits
// are printed because the decimal form does not tell one NaN from another. The stream is set back
// to decimal so that later numbers are not shown in hex.
std::ostream& operator<<(std::ostream& out, const RealCase& c) {
    return out << "RealField(" << c.w << "," << c.d << ") of " << c.value << " (bits 0x" << std::hex
               << std::bit_cast<std::uint32_t>(c.value) << std::dec << ")";
}

class FormatRealField : public ::testing::TestWithParam<RealCase> {};

// The field's w columns, and not a byte past them.
TEST_P(FormatRealField, RoundsTheExactStoredValue) {
    const RealCase& c = GetParam();
    std::string out(static_cast<std::size_t>(c.w) + 1, '#');
    recio::format_real_field(c.value, c.w, c.d, out.data());
    EXPECT_EQ(out, std::string(c.text) + '#');
}

// Rule F: digits of the exact stored value, exact ties away from zero, right
// alignment, no sign on a value that rounds to zero, asterisks when too wide.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Report9_3, FormatRealField, ::testing::Values(
    RealCase{9, 3, 1.5f,        "    1.500"},
    RealCase{9, 3, 0.0f,        "    0.000"},
    RealCase{9, 3, -0.0f,       "    0.000"},
    RealCase{9, 3, -0.0004f,    "    0.000"},  // -0.000399999989...
    RealCase{9, 3, -0.0005f,    "   -0.001"},  // -0.000500000023...
    RealCase{9, 3, 0.0625f,     "    0.063"},  // exact tie goes away from zero
    RealCase{9, 3, -0.0625f,    "   -0.063"},
    RealCase{9, 3, 1.0005f,     "    1.000"},  // stored 1.000499963...
    RealCase{9, 3, 3.1f,        "    3.100"},  // stored 3.099999904...
    RealCase{9, 3, 9.9995f,     "   10.000"},  // stored 9.999500274..., a carry into a new digit
    RealCase{9, 3, 123.456f,    "  123.456"},
    RealCase{9, 3, 12345.678f,  "12345.678"},  // stored 12345.677734375
    RealCase{9, 3, 99999.99f,   "99999.992"},  // stored 99999.9921875
    RealCase{9, 3, 100000.0f,   "*********"},
    RealCase{9, 3, -9999.999f,  "-9999.999"},  // stored -9999.9990234375
    RealCase{9, 3, -10000.0f,   "*********"},
    RealCase{9, 3, INF,         " Infinity"},
    RealCase{9, 3, -INF,        "*********"},
    RealCase{9, 3, NaN,         " NaN     "},
    RealCase{9, 3, from_bits(0xFFC00000u), " NaN     "},  // a NaN never shows its sign
    RealCase{9, 3, from_bits(0x7F800001u), " NaN     "},  // signalling
    RealCase{9, 3, SMALLEST_SUBNORMAL,     "0.000E+00"},
    RealCase{9, 3, -0x1.fffffcp-127f,      "0.000E+00"}));  // largest negative subnormal

INSTANTIATE_TEST_SUITE_P(Report14_3, FormatRealField, ::testing::Values(
    RealCase{14, 3, 0.1f,           "         0.100"},
    RealCase{14, 3, 5.25f,          "         5.250"},
    RealCase{14, 3, -1.5f,          "        -1.500"},
    RealCase{14, 3, 0.0005f,        "         0.001"},  // stored 0.000500000023...
    RealCase{14, 3, 1234567.875f,   "   1234567.875"},
    RealCase{14, 3, 16777217.0f,    "  16777216.000"},
    RealCase{14, 3, 123456789.0f,   " 123456792.000"},
    RealCase{14, 3, 1234567890.0f,  "1234567936.000"},
    RealCase{14, 3, 1.0e10f,        "**************"},
    RealCase{14, 3, -999999936.0f,  "-999999936.000"},
    RealCase{14, 3, -1.0e9f,        "**************"},
    RealCase{14, 3, FLOAT_MAX,      "**************"},
    RealCase{14, 3, INF,            " Infinity     "},
    RealCase{14, 3, -INF,           " -Infinity    "},
    RealCase{14, 3, NaN,            " NaN          "},
    RealCase{14, 3, SMALLEST_SUBNORMAL, "     0.000E+00"},
    RealCase{14, 3, 0x1p-126f,      "         0.000"}));  // the smallest normal is rule F

// Widths at the edge: the leading 0 goes first, then the field overflows.
INSTANTIATE_TEST_SUITE_P(OtherWidths, FormatRealField, ::testing::Values(
    RealCase{4, 3, 0.5f,    ".500"},
    RealCase{5, 3, 0.5f,    "0.500"},
    RealCase{4, 3, -0.5f,   "****"},
    RealCase{5, 3, -0.5f,   "-.500"},
    RealCase{6, 3, -0.5f,   "-0.500"},
    RealCase{1, 0, 0.0f,    "."},
    RealCase{2, 0, 0.4f,    "0."},
    RealCase{6, 0, 2.5f,    "    3."},
    RealCase{6, 0, -2.5f,   "   -3."},
    RealCase{6, 0, -0.4f,   "    0."},  // rounds to zero: no sign
    RealCase{6, 2, 0.125f,  "  0.13"},
    RealCase{3, 1, 0.04f,   "0.0"},     // stored 0.0399999991...
    RealCase{2, 1, 0.04f,   ".0"},
    RealCase{14, 12, 0.1f,  "0.100000001490"},
    RealCase{8, 3, INF,     "********"},
    RealCase{4, 3, NaN,     " NaN"},
    RealCase{3, 3, NaN,     "***"},
    RealCase{9, 0, INF,     "*********"},
    RealCase{8, 3, SMALLEST_SUBNORMAL, ".000E+00"},
    RealCase{7, 3, SMALLEST_SUBNORMAL, "*******"},
    RealCase{9, 0, SMALLEST_SUBNORMAL, "*********"},
    RealCase{41, 0, FLOAT_MAX, " 340282346638528859811704183484516925440."},
    RealCase{39, 0, FLOAT_MAX, "***************************************"}));
// clang-format on

// Every digit of the exact expansion, however many: 2^-126 has 126 fraction
// digits; digits asked for beyond those are zeros.
TEST(FormatRealField, ShowsTheWholeExactExpansion) {
    const std::string smallest_normal = format_real_field_text(0x1p-126f, 130, 128);
    EXPECT_EQ(smallest_normal.substr(0, 40), "0.00000000000000000000000000000000000001");
    EXPECT_EQ(smallest_normal.substr(smallest_normal.size() - 12), "172851562500");
    EXPECT_EQ(format_real_field_text(0x1p-24f, 40, 30), "        0.000000059604644775390625000000");
    // A tie far down the expansion: 2^-24 to 23 places ends in ...25 -> ...3.
    EXPECT_EQ(format_real_field_text(0x1p-24f, 30, 23), "     0.00000005960464477539063");
    EXPECT_EQ(format_real_field_text(1.0f, 200, 190), "        1." + std::string(190, '0'));
}

// Like RealCase without decimals: w is the full width, and text is the whole field with its
// leading blanks.
struct IntegerCase {
    int w;
    std::int32_t value;
    const char* text;
};

std::ostream& operator<<(std::ostream& out, const IntegerCase& c) {
    return out << "IntegerField(" << c.w << ") of " << c.value;
}

class FormatIntegerField : public ::testing::TestWithParam<IntegerCase> {};

// The field's w columns, and not a byte past them.
TEST_P(FormatIntegerField, IsRightAligned) {
    const IntegerCase& c = GetParam();
    std::string out(static_cast<std::size_t>(c.w) + 1, '#');
    recio::format_integer_field(c.value, c.w, out.data());
    EXPECT_EQ(out, std::string(c.text) + '#');
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Widths, FormatIntegerField, ::testing::Values(
    IntegerCase{15, 2,    "              2"},
    IntegerCase{15, 20,   "             20"},
    IntegerCase{15, 0,    "              0"},
    IntegerCase{15, -5,   "             -5"},
    IntegerCase{15, std::numeric_limits<std::int32_t>::min(), "    -2147483648"},
    IntegerCase{15, std::numeric_limits<std::int32_t>::max(), "     2147483647"},
    IntegerCase{3, -99,   "-99"},
    IntegerCase{3, 1000,  "***"},
    IntegerCase{1, -1,    "*"},
    IntegerCase{1, 0,     "0"}));
// clang-format on

} // namespace
