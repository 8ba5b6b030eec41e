// SPDX-License-Identifier: MIT
// The hull data file: every value stands in columns 1 to 12 of a record of
// its own, below one record the program never looks at (free for a caption).
// Columns 13 on are free for comments.
//
//  records   1-8    mean draught, displacement, KG, ordinate spacing
//  record    9      skipped
//  records  10-55   half-breadths of stations 1, 1 1/2, 2 ... 20, 20 1/2, 21
//  record   56      skipped
//  records  57-102  multipliers, in the same station order
#pragma once

#include "recio/layout.hpp"

#include <array>
#include <string_view>

namespace hydro {

inline constexpr std::string_view DATA_FILE_NAME = "tervox.dat";
inline constexpr std::string_view REPORT_FILE_NAME = "tervox.out";

// A number without a decimal point has six implied fraction digits.
inline constexpr std::array VALUE_LINE{recio::NextRecordItem, recio::RealField(12, 6)};

} // namespace hydro
