// SPDX-License-Identifier: MIT
// Mending a data file: the edits that put a number into a value's columns 1
// to 12, the fixes of a check applied to the file's bytes, the file fixed
// until no fix is left, and the changes as a unified diff. Pure: the bytes
// are in memory, and writing them back is the caller's (files.hpp).
#pragma once

#include "check/check.hpp"
#include "check/edit.hpp"

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace check {

// A number as columns 1 to 12 must hold it: with a decimal point, so that
// no digit is taken for a fraction ("4" -> "4.", "1E2" -> "1.E2").
std::string field_number(std::string_view number);

// The edit that writes `number` (with its point) into the value's columns
// 1 to 12 in place of what stands there, its last column where the old
// number's was, every byte from column 13 on untouched. Nullopt when the
// number does not fit, or when the columns would not read as `number`.
std::optional<Edit> number_edit(const ValueRead& value, std::string_view number);

// A fix of one such edit.
std::optional<Fix> number_fix(const ValueRead& value, std::string_view number,
                              Applicability applicability);

// The two values' numbers written each in the other's columns (an
// unsafe fix): two values entered in each other's places.
std::optional<Fix> swap_fix(const ValueRead& a, const ValueRead& b);

// The bytes with the fixes applied: the fixes of `check` that `unsafe`
// admits, in order, each whole or (when it meets one already taken) not at
// all. `lines` receives the lines mended.
std::string apply_fixes(std::string_view bytes, const FileCheck& check, bool unsafe,
                        std::size_t& applied, std::set<std::size_t>& lines);

struct FixedFile {
    std::string bytes;           // the file mended
    std::size_t applied = 0;     // the fixes applied
    std::set<std::size_t> lines; // the lines they mended
};

// The file checked and mended again until no fix is left (a fix can show
// another: a number moved into its columns may lack its point).
FixedFile fix_file(std::string_view bytes, const Folder& folder, const CheckSettings& settings,
                   bool unsafe);

// The changes from `before` to `after` as a unified diff of `name` that
// patch -p1 and git apply apply, byte for byte: line ends as they are, and
// a last line without its line end marked so. The headers name the file as
// git does: a/NAME and b/NAME, quoted where the name needs it.
std::string unified_diff(std::string_view before, std::string_view after, std::string_view name);

} // namespace check
