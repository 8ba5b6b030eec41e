// SPDX-License-Identifier: MIT
// The checker's one door to the file system: a data file's bytes, and the
// folder a run of tervox would meet beside it, probed by tervox's own open
// without its locks (a run beside never meets the probe) and closed at
// once; the fixed data file and the picture, each written at once. The
// process's current directory is never changed.
#pragma once

#include "check/check.hpp"
#include "recio/platform.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace check {

// A file's bytes ("-": standard input), at most INPUT_LIMIT of them, or
// the reason it cannot be read.
struct FileBytes {
    std::string bytes;
    Message failure;                  // empty when the bytes were read
    bool cut = false;                 // the file goes on past INPUT_LIMIT
    bool denied = false;              // the failure: the user may not read it
    recio::platform::FileStamp stamp; // the file as it was when read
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
// tervox.out beside it, opened as a run opens them but without its locks,
// so that a run beside never meets the probe: the data file stays open
// while the report is opened, and the lock a run would meet (the data
// file's, where the report is linked to it, or one another program holds)
// is predicted without being taken. Returns nullopt when the
// directory cannot be found; `absolute` receives its absolute name, or the
// name as given when the absolute name is longer than the system gives
// (tervox then shows its files by their bare names).
std::optional<Folder> probe_folder(const std::string& directory, const std::string& data_file,
                                   std::string& absolute, FolderFiles files = FolderFiles::probed);

// Replaces the bytes of the data file `name`, as `read` gave them, at once,
// keeping its owner, group, permissions and extended attributes (written
// beside it and renamed over it); refused while a run of tervox or another
// tervox-check's fix holds it, for a name that is a link, where those cannot
// be kept, and where the file is no longer the one read (an edit made
// meanwhile is kept). Returns why it was not replaced, or an empty message.
Message replace_bytes(const std::string& name, const FileBytes& read, const std::string& bytes);

// Why the picture may not be written to `name`, or an empty message: it
// must not end in .dat or .out, must not be one of the `checked` files or
// the tervox.out beside one, and where it exists it must begin as an SVG
// picture does (one that tervox-check wrote before).
Message picture_refusal(const std::string& name, const std::vector<std::string>& checked);

// Writes `bytes` as the file `name`: to a new file beside it, renamed over
// it once complete, so that a failure leaves an older picture whole.
// Returns 0 or the platform's error code.
std::int32_t write_picture(const std::string& name, const std::string& bytes);

// The platform's text for an error code.
std::string system_reason(std::int32_t error);

} // namespace check
