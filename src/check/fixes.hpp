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

// A number that runs on past column 12: columns 1 to 12 end in a digit or
// a point and column 13 goes on with one, so that tervox reads it cut.
bool runs_past_field(const ValueRead& value);

// The first word right of column 12 of a value whose columns 1 to 12 are
// blank, when that word is a number: the column it starts at (from 1) and
// its text.
struct NumberBeside {
    std::size_t column = 0;
    std::string_view number;
    bool alone = false; // nothing but blanks follows it on the line
};
std::optional<NumberBeside> number_beside(const ValueRead& value);

// The edit that writes `number` (with its point) into the value's columns
// 1 to 12 in place of what stands there, its last column where the old
// number's was, every byte from column 13 on untouched. Nullopt when the
// number does not fit, when the columns would not read as `number`, or
// when the field's number is not all within them (it runs past column 12,
// or the field is blank beside a number): only the move of that number
// mends such a field.
std::optional<Edit> number_edit(const ValueRead& value, std::string_view number);

// The edit that moves a value's number into columns 1 to 12, right-aligned,
// and blanks columns 13 to `last_column` where it stood (all or part of
// it). Nullopt when the number does not fit or would not read as written.
std::optional<Edit> move_edit(const ValueRead& value, std::string_view number,
                              std::size_t last_column);

// The value written as tervox reads it, with its point, where that is
// shorter than the digits written ("3500000" -> "3.5"): the same number to
// the last bit, so that no result changes.
std::optional<Fix> as_read_fix(const ValueRead& value);

// The bytes with one fix applied (nullopt when its edits do not fit).
std::optional<std::string> apply_fix(std::string_view bytes, const Fix& fix);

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
