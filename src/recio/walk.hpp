// SPDX-License-Identifier: MIT
// The layout walk: one write or read of a unit through a record layout.
#pragma once

#include "recio/layout.hpp"

#include <cstdint>
#include <initializer_list>

namespace recio {

// Writes one or more records of `unit` through `layout`, pairing the k-th
// field item with the k-th value. Every call starts a new record and writes
// at least one; each record is written when a NextRecordItem or the end of
// the call finishes it, holding the columns up to the last one that a text
// or field wrote (skipped columns count only when something follows them).
// When the values run out the walk stops at the next field item; when the
// layout ends with values left it starts again on a new record.
// A read-only unit ends the run with error 47 before anything is written;
// a layout without fields that has values left, with error 60.
// Precondition: each value has the type of the field it meets.
void write_layout(std::int32_t unit_number, RecordLayout layout,
                  std::initializer_list<FieldValue> values);

// Reads one or more records of `unit` through `layout` into `targets`. Every
// call starts with a new record, so with [NextRecordItem, RealField(12,6)]
// one call takes two records and reads columns 1 to 12 of the second.
// Precondition: the layout holds only NextRecordItem, SkipItem and RealField.
void read_layout(std::int32_t unit_number, RecordLayout layout,
                 std::initializer_list<float*> targets);

} // namespace recio
