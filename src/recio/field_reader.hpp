// SPDX-License-Identifier: MIT
// The field reader: the value of one numeric field of an input record.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace recio {

struct Unit;

// Converts the text of a RealField with `d` implied fraction digits to a
// single-precision value; nullopt when the text is not a number.
//
// Blanks are ignored anywhere in the number ("1 2" reads as "12"); leading
// tabs, LFs, VTs, FFs and CRs are skipped too. Without a decimal point the
// last d digits are fractions, also with an exponent: with d = 6, "12" is
// 0.000012, "1E2" is 0.0001, "12." is 12. An exponent starts at E, D or Q
// (either case) or at a sign: "1.5+3" is 1500. An empty or blank text, or one
// without a nonzero digit, is +0.0. "Infinity" and "NaN" (either case) are
// read whole; a text that ends inside the word ("Inf") is +0.0. Values too
// large fail; values too small are a signed zero when the exponent is
// negative and fail otherwise.
//
// The value is exact to the rule, not to correct rounding: at most 27
// significant digits, accumulated in groups of nine, are scaled by the
// nearest double of a power of ten and then rounded to single precision
// (subnormal halves go up).
std::optional<float> convert_real_text(std::string_view text, int d);

struct FieldRead {
    float value;
    std::size_t columns; // columns taken, a comma that ended the field included
};

// Reads the RealField(w,d) that begins at the unit's position in its current
// record: at most w bytes, fewer at the end of the record or before a comma.
// An unreadable field ends the run with error 64.
FieldRead read_real_field(Unit& unit, int w, int d);

} // namespace recio
