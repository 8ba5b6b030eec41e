// SPDX-License-Identifier: MIT
// The report's two real fields against an independent reference: a few
// million random bit patterns and every boundary the rules name.
#include "support/field_text.hpp"
#include "support/reference_field.hpp"

#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

namespace {

using testing_support::format_real_field_text;
using testing_support::reference_field_3;

// Formats each value at both widths with three decimals and compares the text with the
// reference's, so one value can add two to the count.
std::size_t differences(const std::vector<float>& values) {
    std::size_t count = 0;
    for (const float value : values) {
        for (const int w : {9, 14}) {
            const std::string expected = reference_field_3(value, w);
            const std::string actual = format_real_field_text(value, w, 3);
            // The count goes up only when the texts differ, because && skips its right side
            // otherwise. It goes on past 10, so the caller sees the full total while only the
            // first ten mismatches are printed.
            if (actual != expected && ++count <= 10) {
                ADD_FAILURE() << "bits 0x" << std::hex << std::bit_cast<std::uint32_t>(value)
                              << std::dec << " w=" << w << ": \"" << actual << "\", expected \""
                              << expected << "\"";
            }
        }
    }
    return count;
}

// Values next to a boundary: the boundary and its float neighbours.
void add_with_neighbours(std::vector<float>& values, float boundary) {
    values.push_back(boundary);
    // Stepping up from the largest float gives infinity, and infinity steps up to itself, so the
    // extremes need no special case. From 0.0 or -0.0 the two steps give the smallest subnormals
    // of either sign.
    values.push_back(std::nextafter(boundary, std::numeric_limits<float>::infinity()));
    values.push_back(std::nextafter(boundary, -std::numeric_limits<float>::infinity()));
}

TEST(FormatRealFieldSample, BoundariesMatchTheReference) {
    std::vector<float> values;
    // Ties at the third decimal: k/16 and k/8 are exact, with a 5 at the 4th place.
    for (int k = -4096; k <= 4096; ++k) {
        // Odd k gives the exact ties: 1/16 is 0.0625, halfway between 0.062 and 0.063.
        add_with_neighbours(values, static_cast<float>(k) / 16.0f);
        // Even k lands beside a tie that float cannot hold: k = 16 gives 1.0005f, stored just
        // below the tie, while its upper neighbour lies just above it.
        add_with_neighbours(values, static_cast<float>(k) * 0.0625f + 0.0005f);
    }
    // Some limits are where a width runs out: 100000.000 and -10000.000 need 10 columns,
    // 10000000000.000 needs 15. 99999.9995f is itself stored as 100000, so its lower neighbour,
    // 99999.9921875, is the last value that fits in 9.
    for (const float boundary : {99999.9995f,
                                 -9999.9995f,
                                 100000.0f,
                                 -10000.0f,
                                 1e10f,
                                 -1e9f,
                                 9999999999.9995f,
                                 0.0005f,
                                 -0.0005f,
                                 0.00049f,
                                 0x1p-11f,
                                 0x1p-126f,
                                 0x1p-149f,
                                 -0x1p-149f,
                                 0x1.fffffep-127f,
                                 0.0f,
                                 -0.0f,
                                 std::numeric_limits<float>::max(),
                                 -std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity()}) {
        add_with_neighbours(values, boundary);
    }
    // NaNs go in by bit pattern, without neighbours, since nextafter of a NaN is again a NaN. The
    // patterns vary the sign bit and the payload.
    for (const std::uint32_t bits : {0x7FC00000u, 0xFFC00000u, 0x7F800001u, 0xFFFFFFFFu}) {
        values.push_back(std::bit_cast<float>(bits));
    }
    EXPECT_EQ(differences(values), 0u);
}

TEST(FormatRealFieldSample, RandomBitPatternsMatchTheReference) {
    // The fixed seed repeats the same patterns on every run, so a mismatch can be reproduced.
    std::mt19937 random(20261213);
    std::vector<float> values;
    for (int i = 0; i < 3'000'000; ++i) {
        values.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(random())));
    }
    EXPECT_EQ(differences(values), 0u);
}

// Random patterns from the range where digits are expanded, not skipped.
TEST(FormatRealFieldSample, RandomReportSizedValuesMatchTheReference) {
    std::mt19937 random(1729);
    // Both bounds are included: magnitudes run from 2^-12, about 0.00024 and so rounding to zero,
    // to just under 2^35, about 3.4e10 and too wide for 14 columns.
    std::uniform_int_distribution<std::uint32_t> exponent(127 - 12, 127 + 34);
    std::vector<float> values;
    for (int i = 0; i < 2'000'000; ++i) {
        // The mask keeps the random sign and 23 fraction bits and clears the exponent, which the
        // drawn one then fills; 127 there gives a magnitude from 1 up to 2.
        const std::uint32_t bits =
            (static_cast<std::uint32_t>(random()) & 0x807FFFFFu) | (exponent(random) << 23);
        values.push_back(std::bit_cast<float>(bits));
    }
    EXPECT_EQ(differences(values), 0u);
}

} // namespace
