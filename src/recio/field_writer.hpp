// SPDX-License-Identifier: MIT
// The field writer: the exact text of one numeric field of an output record.
#pragma once

#include <cstdint>

namespace recio {

// Writes the w-byte text of RealField(w,d) for a stored single-precision
// value into out[0] ... out[w - 1].
//
// Digits are those of the value's exact binary expansion, rounded at the
// d-th fraction digit with exact ties away from zero: 0.0625 with d = 3
// gives "0.063", 2.5 with d = 0 gives "3.", while 1.0005 (stored as
// 1.000499963...) gives "1.000". The number is right-aligned; a negative
// value that rounds to zero has no sign; a leading "0." loses its 0 when the
// field is one byte too narrow for it ("RealField(4,3)" of 0.5 is ".500");
// a value that does not fit gives w asterisks. Infinities and NaNs are
// written left-aligned as " Infinity", " -Infinity" and " NaN", subnormals as
// "0.000E+00" (d zeros), both as asterisks when d is 0 or they do not fit.
// Preconditions: w >= 1, d >= 0.
void format_real_field(float value, int w, int d, char* out);

// Writes the w-byte text of IntegerField(w) into out[0] ... out[w - 1]:
// right-aligned, a minus sign for negative values, asterisks when it does
// not fit. Precondition: w >= 1.
void format_integer_field(std::int32_t value, int w, char* out);

} // namespace recio
