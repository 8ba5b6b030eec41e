// SPDX-License-Identifier: MIT
// The checker's one door to the file system: a data file's bytes, and the
// folder a run of tervox would meet beside it, probed by tervox's own open
// (with its share locks) and closed at once. Nothing is written or created,
// and the process's current directory is never changed.
#pragma once

#include "check/check.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace check {

// A file's bytes ("-": standard input), or the reason it cannot be read.
struct FileBytes {
    std::string bytes;
    Message failure; // empty when the bytes were read
};
FileBytes read_bytes(const std::string& name);

// The folder of a data file that is not in a folder (standard input): the
// current directory, where both files open.
Folder folder_of_standard_input();

// A file name split into its folder ("." when it names none) and its name
// within it, at the last separator of the platform's names.
struct NameInFolder {
    std::string directory;
    std::string file;
};
NameInFolder split_name(const std::string& name);

// Whether `name` names a file that tervox reads: one called tervox.dat,
// in whatever folder. tervox reads no other.
bool names_data_file(const std::string& name);

// How the files beside a data file are taken: as they are found, or as if
// both opened and the report could be written (the data judged alone, as
// where hull files are kept without a report beside each).
enum class FolderFiles : std::uint8_t { probed, assumed_writable };

// The files that a run in `directory` meets: `data_file` (the name within
// it of the file checked, which tervox would read as tervox.dat) and
// tervox.out beside it. Returns nullopt when the directory cannot be found;
// `absolute` receives its absolute name.
std::optional<Folder> probe_folder(const std::string& directory, const std::string& data_file,
                                   std::string& absolute, FolderFiles files = FolderFiles::probed);

// Replaces the bytes of the data file `name` at once, keeping its
// permissions (written beside it and renamed over it); refused while a run
// of tervox holds it and for a name that is a link. Returns why it was not
// replaced, or an empty message.
Message replace_bytes(const std::string& name, const std::string& bytes);

// Writes `bytes` to the file `name`; false when that fails.
bool write_bytes(const std::string& name, const std::string& bytes);

} // namespace check
