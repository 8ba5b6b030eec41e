// SPDX-License-Identifier: MIT
// The run's two files, in the order a run opens them, and which open stops
// the run. The run opens its data file first and its report second; the
// first open that fails stops the run with its own failure, and no file
// after it is opened. A folder without tervox.dat stops at the data file
// (error 29, unit 5) whatever tervox.out is like, and tervox.out is never
// opened; a folder with tervox.dat but without tervox.out stops at the
// report (error 29, unit 9).
#pragma once

#include "hydro/data_file.hpp"
#include "recio/units.hpp" // the unit numbers

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace hydro {

// A file the run opens: its unit and the name it opens it by.
struct RunFile {
    std::int32_t unit = 0;
    std::string_view name;
};

// The run's files, in the order it opens them.
inline constexpr std::array RUN_FILES{RunFile{recio::DATA_UNIT, DATA_FILE_NAME},
                                      RunFile{recio::REPORT_UNIT, REPORT_FILE_NAME}};

// The open that stops a run: its file, and how the open failed.
template <typename Failure>
struct OpenStop {
    RunFile file;
    Failure failure;
};

// Opens the run's files in the order of RUN_FILES through `open(file)`,
// which returns how that open failed (an empty optional: the file opened),
// and stops at the first that fails: the files after it are not opened.
// Returns that open with its failure, or nothing when every file opened.
template <typename Open>
constexpr auto open_in_run_order(Open&& open) {
    using Failure = typename decltype(open(RUN_FILES.front()))::value_type;
    for (const RunFile& file : RUN_FILES) {
        if (const auto failure = open(file)) {
            return std::optional<OpenStop<Failure>>{OpenStop<Failure>{file, *failure}};
        }
    }
    return std::optional<OpenStop<Failure>>{};
}

} // namespace hydro
