// SPDX-License-Identifier: MIT
// The run tervox would make with a data file, made in memory: the file's
// records cut by tervox's line rules through a record buffer that grows as
// tervox's does, the values read by its layout walk in the order of its run,
// the report lines written by its field writer, and its diagnostic and exit
// status where it would stop. It reads on past that place, so that every
// value can be shown and checked.
#pragma once

#include "check/check.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace check {

// Reads `bytes` as the run in `folder` would: fills the values, the line
// count, how the data ended, the values as stored, the results (when every
// value is readable) and the prediction.
// `cut`: the bytes are the start of a longer file (check_file).
void run_in_memory(std::string_view bytes, const Folder& folder, FileCheck& check,
                   bool cut = false);

// The prediction for a run that stops at `stop` in `folder` (none: a
// complete run): its exit status and standard error.
void predict(const std::optional<RunStop>& stop, const Folder& folder, RunPrediction& prediction);

// The prediction in words: "complete report, exit status 0", or "stops at
// line 62 with error 64 after writing 15 report lines; exit status 64".
Message run_summary(const RunPrediction& prediction);

// An exit status as a shell shows it: in decimal up to 255, as 0xC0000040
// (a Windows status) above.
std::string exit_status_text(std::uint32_t status);

} // namespace check
