// SPDX-License-Identifier: MIT
// A platform in memory, for fuzzing whole reads and runs in one process:
// files are strings, reads can arrive line by line as from a pipe, and the
// end of a run is an exception instead of the end of the process.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace memory_platform {

// Thrown where the process would end.
struct RunEnded {
    std::uint32_t status;
};

struct MemoryFile {
    std::string content;
    std::size_t position = 0;
    std::int32_t open_error = 0;  // an open fails with this error (0: it opens)
    std::int32_t write_error = 0; // every write fails with this error, as on a full device
};

// Files by name as the program opens them (after its name resolution).
std::map<std::string, MemoryFile>& files();

// When true, a read returns at most up to the next line feed, as a pipe
// fed line by line does.
void deliver_line_by_line(bool on);

// What the run wrote to standard error.
std::string& standard_error();

// Empties the files, the error output and the settings.
void reset();

// The name under which open_old opens `name`.
std::string resolved(const std::string& name);

} // namespace memory_platform
