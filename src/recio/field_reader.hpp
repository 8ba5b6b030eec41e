// SPDX-License-Identifier: MIT
// The field reader: the value of one numeric field of an input record.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace recio {

// Converts the text of a RealField with `d` implied fraction digits to a
// single-precision value; its value is nullopt when the text is not a
// number.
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
//
// A failure names the byte that makes the text unreadable: "1.5\t" fails
// at the tab (offset 3), "1.5.2" at the second point, "Infinity " at the
// blank after the word; a number too large fails as a whole, at its start.
struct Conversion {
    std::optional<float> value; // nullopt when the text is not a number
    std::size_t failed_at = 0;  // then: the offset of the failing byte in the text
    bool out_of_range = false;  // then: the number is too large, not a byte wrong
};
Conversion convert_real_text(std::string_view text, int d);

// The text of the RealField(w,d) that begins at offset `position` (column
// position + 1) of a record: at most w bytes, fewer at the end of the
// record or before a comma, which ends the field and is taken with it.
// Nothing behind the w-th byte is examined. With w = 12, "1.5,2.5" gives
// "1.5" and 4 columns; a position at or past the end gives an empty text.
struct FieldText {
    std::string_view text;
    std::size_t columns = 0; // columns taken, a comma that ended the field included
    bool comma = false;      // a comma ended the field
};
FieldText take_field(std::string_view record, std::size_t position, int w);

} // namespace recio
