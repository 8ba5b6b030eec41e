// SPDX-License-Identifier: MIT
// What the program needs from the operating system. Every system call of the
// program is made behind these functions; one implementation file per
// platform (platform_posix.cpp, ...) defines them, so a port touches nothing
// else. Error codes are the platform's own (errno values on POSIX).
#pragma once

#include "recio/diagnostics.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace recio::platform {

// An open file: a descriptor or a handle, held as an integer.
using FileHandle = std::intptr_t;

// --- Files -----------------------------------------------------------------

enum class Access : std::uint8_t { read_write, read_only };

struct OpenResult {
    FileHandle file = -1;
    std::int32_t error = 0; // 0 on success
};

// Opens an existing file, never creating it. Others may read it while it is
// open but not write it: an open that would break that rule, or a file that
// another program holds that way, fails. A directory is never opened. The
// file never takes the place of a closed standard stream.
OpenResult open_existing(const char* name, Access access);

// Opens an existing file for the checker's probe of a folder, which must
// never stand in a run's way: as open_existing does, but taking no lock and
// never waiting (a named pipe without a writer opens at once; a read then
// waits only for writers that are there, and sees the end without one).
OpenResult open_unlocked(const char* name, Access access);

// The error open_existing gives where another open of the same file holds
// it (its lock or share mode).
extern const std::int32_t HELD_ERROR;

// The lock of the kind tervox's open takes that another open of `file`
// holds, as far as the platform can tell without taking one (none where it
// cannot): for the probe, which predicts a run that would meet it.
enum class HeldLock : std::uint8_t { none, shared, exclusive };
HeldLock held_lock(FileHandle file);

// True when the two open files are one file (by two names, or by one).
bool same_file(FileHandle a, FileHandle b);

// What identifies a file's contents as they were read: the file itself
// (its device and number), its size and its time of last change.
struct FileStamp {
    bool known = false;
    std::uint64_t device = 0;
    std::uint64_t number = 0;
    std::uint64_t size = 0;
    std::int64_t modified_seconds = 0;
    std::int64_t modified_nanoseconds = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
FileStamp file_stamp(FileHandle file);

// The reasons for a failed open that the checker says in its own words in
// every language.
enum class CommonFailure : std::uint8_t { no_such_file, permission_denied, other };
CommonFailure common_failure(std::int32_t error);

// Why an open failed, in the five kinds the diagnostics distinguish.
enum class OpenFailure : std::uint8_t { not_found, access_denied, no_device, bad_name, other };
OpenFailure classify_open_error(std::int32_t error);

// True when an open for reading and writing failed only because writing is
// not allowed, so that an open for reading only may still succeed.
bool write_access_denied(std::int32_t error);

// Writes `name` made absolute against the current directory, and a NUL, into
// `out`; returns its length, or 0 when that fails or does not fit in
// `capacity` bytes (NUL included). Links are not resolved.
std::size_t absolute_name(std::string_view name, char* out, std::size_t capacity);

// Writes the absolute name that absolute_name(name) gives in a run whose
// current directory is `directory`, and a NUL, into `out` (with an empty
// `name`, the folder's own absolute name); returns its length, or 0 when
// the folder cannot be found or the name does not fit. The folder is named
// as it would be as the current directory (on POSIX without links, as
// getcwd names it), and a file may be opened by the name written. For the
// checker, which predicts a run in a data file's folder without moving.
std::size_t absolute_name_in(std::string_view directory, std::string_view name, char* out,
                             std::size_t capacity);

// Makes `path` the current directory, the one names are made absolute
// against. Returns 0 or the error code. (tervox itself never moves.)
std::int32_t change_directory(const char* path);

enum class FileKind : std::uint8_t { regular, pipe, other };

// A regular disk file, a pipe (named or not), or another kind (a device);
// `other` also when the platform cannot tell.
FileKind file_kind(FileHandle file);

// For a device (FileKind::other) open for writing: the error that every
// write to it gives, where the platform knows it without writing (the
// full device, /dev/full, refuses with "no space"); 0 when the device takes
// what is written, or may. For the checker, which writes nothing.
std::int32_t known_write_error(FileHandle file);

// For a pipe opened for reading and writing: gives up this process's own
// write end and keeps reading under the same handle, so that a read sees the
// end of the data once the other writers are gone. Returns 0 or the error.
std::int32_t stop_writing_pipe(FileHandle file);

// True when `file` is the process's standard input, output or error.
bool is_standard_stream(FileHandle file);

struct ReadResult {
    std::size_t count = 0;  // bytes read; 0 at the end of the file
    std::int32_t error = 0; // 0 on success
};

// One read of up to `count` bytes at the current position (retried when a
// signal interrupts it before any byte arrives).
ReadResult read_file(FileHandle file, char* destination, std::size_t count);

// True for the platform's error that means "end of file" on a read.
bool is_end_of_file_error(std::int32_t error);

// Writes all `count` bytes at the current position, continuing after partial
// writes. Returns 0 or the error code.
std::int32_t write_file(FileHandle file, const char* bytes, std::size_t count);

// Sets the end of the file at `size` bytes, which is the current position
// (the caller counts what it wrote). Returns 0 or the error code.
std::int32_t truncate_file(FileHandle file, std::uint64_t size);

// Returns 0 or the error code.
std::int32_t close_file(FileHandle file);

// Removes the file. Returns 0 or the error code.
std::int32_t remove_file(const char* name);

// Writes `bytes` as the file `name` at once, for the checker's picture: to a
// new file beside it (NAME.partN, or a shorter name in the same folder
// where that one is too long), renamed over it once complete, so that a
// failure leaves an older file whole and nothing beside it. Returns 0 or
// the error code.
std::int32_t write_at_once(const char* name, std::string_view bytes);

// Writes the platform's text for an error code, without a line end, into
// `out`; returns its length, or 0 when the platform has no text for it.
std::size_t error_text(std::int32_t error, char* out, std::size_t capacity);

// --- Replacing a file (the checker's --fix) ----------------------------------

enum class ReplaceOutcome : std::uint8_t {
    replaced,
    in_use,             // a run holds the file (tervox's own open would fail)
    held_by_fix,        // another replacement (another checker's --fix) holds it
    changed,            // the file is no longer the one read: it was not replaced
    owner_not_kept,     // the new file could not be given the file's owner and group
    attribute_not_kept, // nor one of its extended attributes (`attribute`)
    link,               // the name is a link, or one of several names of the file
    not_regular,        // a pipe, a device or a folder
    failed,             // the platform's error says why
};

struct ReplaceResult {
    ReplaceOutcome outcome = ReplaceOutcome::failed;
    std::int32_t error = 0; // for failed, owner_not_kept and attribute_not_kept
    std::string attribute;  // for attribute_not_kept: the attribute's name
};

// Replaces the bytes of the existing file `name` at once: they are written
// to a new file beside it (NAME.tervox-check-XXXXXX, or a shorter name in the
// same folder where that one is too long), which takes the old one's owner,
// group, permissions and extended attributes (its access control list
// among them) and is renamed over it, so that a reader sees the old bytes
// or the new ones and never a part. The file must still be the one that
// was read (`read`: its stamp when read, `was`: its bytes), looked at under
// the lock right before the rename; otherwise it is left as it is, with
// whatever was written into it since. Refused while a run holds the file
// (by the same lock or share mode as tervox's open, held until the rename),
// while another replacement holds it, for a file that cannot be opened for
// writing (read-only), for a name that is a link or one of several names of
// the file (replacing it would part it from the file the other names keep),
// and where the owner or an attribute cannot be kept.
ReplaceResult replace_file(const char* name, const FileStamp& read, std::string_view was,
                           std::string_view bytes);

// What a signal that ends the process (an interrupt, a hang-up, a request
// to end; on Windows the console's events) does while replace_file or
// write_at_once writes its new file: the new file is removed, `message` is
// written to standard error and the process ends with `status`. Outside
// those writes the signals do as they did. A write beyond the file-size
// limit there fails with an error instead of ending the process.
void set_stop_message(std::string_view message, std::uint32_t status);

// --- Room for a file's bytes (the checker's prediction of a run) ---------------

// What a write that makes the existing file `name` longer meets: the file's
// length, the file system's unit of allocation and the units free there, and
// the file-size limit of this process (which a run started beside it
// inherits). A run's write fails, with the error below, where it needs new
// units and none are free, or where it would end past the limit.
struct FileRoom {
    bool known = false;           // the platform told the length and the free units
    std::uint64_t size = 0;       // the file's length in bytes
    std::uint64_t unit_bytes = 0; // the unit of allocation, in bytes (never 0 when known)
    // Free units that any process may take, and free units counting those
    // kept for the system's administrator (equal where none are kept).
    std::uint64_t free_units = 0;
    std::uint64_t free_units_reserved_too = 0;
    // The longest file this process may write, in bytes, where it is limited.
    bool size_limited = false;
    std::uint64_t size_limit = 0;
    // The platform's errors of a write that finds no free unit, and of a
    // write past the file-size limit.
    std::int32_t no_space_error = 0;
    std::int32_t too_large_error = 0;
};
FileRoom file_room(const char* name);

// --- Process -----------------------------------------------------------------

// Makes a write that the system refuses (to a pipe without a reader, or
// beyond the file-size limit) fail with an error, which the run reports,
// instead of ending the process by a signal.
void report_refused_writes();

// One write to standard error; the bytes are not buffered and errors are
// ignored. Safe to call from a console-event handler.
void write_standard_error(const char* bytes, std::size_t count);

// Writes all `count` bytes to standard output (used only to answer --help
// and --version). Returns 0 or the error code.
std::int32_t write_standard_output(const char* bytes, std::size_t count);

// One read of up to `count` bytes of standard input, as bytes (never text
// translated), for the checker's `-`; 0 at its end. tervox never reads it.
ReadResult read_standard_input(char* destination, std::size_t count);

// The value of an environment variable, or nullptr when it is not set.
const char* environment_variable(const char* name);

// Ends the process at once with this status (the platform may keep only its
// low bits). Safe to call from a console-event handler.
[[noreturn]] void exit_process(std::uint32_t status);

// Waits for ever, touching nothing: for the end of the process that a
// console event on another thread has taken in hand.
[[noreturn]] void wait_for_end();

// How much of the status a process ends with its caller sees.
extern const StatusWidth EXIT_STATUS_WIDTH;

// The characters that separate a folder from a name in a file name.
extern const std::string_view NAME_SEPARATORS;

// Whether file names match whatever the case of their ASCII letters.
extern const bool NAMES_IGNORE_CASE;

// --- The user's language and the characters of the console ----------------------

// The language of the user's interface where the platform has one setting
// for it, named as a locale ("ja_JP", "en_US", ... on Windows); nullptr
// where the locale's variables name it (POSIX: LC_ALL, LC_MESSAGES, LANG).
const char* user_interface_language();

enum class TextStream : std::uint8_t { output, error };

// True when every character of the UTF-8 `text` can be written to `stream`
// as its reader reads characters: on POSIX in the character set of the
// locale's LC_CTYPE setting (named by LC_ALL, LC_CTYPE or LANG, and taken
// from the setting's name when the locale is not installed); on Windows by
// the console's wide characters, or in the console's code page when the
// stream is redirected.
bool text_fits(TextStream stream, std::string_view text);

// Writes the UTF-8 `text` to `stream` in that character set. Bytes that are
// not UTF-8 (a file's name in another encoding) pass as they are. Returns 0
// or the error code.
std::int32_t write_text(TextStream stream, std::string_view text);

// --- Console events ------------------------------------------------------------

enum class ConsoleEventKind : std::uint8_t { interrupt, break_key, console_closed, other };

struct ConsoleEvent {
    ConsoleEventKind kind;
    std::uint32_t platform_number; // the platform's number of the event
};

// Exit status of a run ended by an interrupt from the keyboard: what the
// platform's shells take to mean "interrupted", never success.
extern const std::uint32_t INTERRUPTED_EXIT_STATUS;

// Calls `handler` for each console control event. The handler may run in a
// signal handler or on another thread: it may use only functions marked safe
// above, lock-free atomics and plain computation. It ends the process, or
// returns when the run is already ending on the main thread.
void watch_console_events(void (*handler)(ConsoleEvent event));

// --- Floating point ------------------------------------------------------------

// IEEE 754 arithmetic with double-precision intermediates, rounding to
// nearest, all floating-point exceptions masked.
void prepare_floating_point();

} // namespace recio::platform
