// SPDX-License-Identifier: MIT
// In-process helpers for tests of the record layer on real files.
#pragma once

#include "recio/layout.hpp"
#include "recio/units.hpp"
#include "recio/walk.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <initializer_list>
#include <string>

namespace testing_support {

// What one write_layout call puts into an empty report file.
inline std::string written_by(recio::RecordLayout layout,
                              std::initializer_list<recio::FieldValue> values) {
    TempDir dir;
    const std::string path = dir.file("report");
    write_file(path, "");
    recio::open_old(recio::REPORT_UNIT, path);
    recio::write_layout(recio::REPORT_UNIT, layout, values);
    recio::close_all_units();
    return read_file(path);
}

// The status a failing statement ends the process with: the catalog error
// number, which is what a POSIX exit status keeps of the code.
inline auto exits_with_error(int number) {
    return ::testing::ExitedWithCode(number);
}

} // namespace testing_support
