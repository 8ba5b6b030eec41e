// SPDX-License-Identifier: MIT
// The cores in a browser page: a WebAssembly module whose script puts a data
// file's bytes, its name, the folder it stands for and the code of the
// language to speak into the module's memory, checks it, and takes back
// tervox-check's JSON and waterplane picture and the report tervox would
// write, as bytes; and mends it as tervox-check --fix does, handing back the
// mended bytes.
// The page cannot see a folder: the run is predicted in a folder where
// tervox.out exists and can be written, under the name the person gives.
#include "check/check.hpp"
#include "check/fixes.hpp"
#include "check/output.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <utility>

namespace {

// What the script writes before a check. web/src/core.js numbers the
// inputs and outputs as these two enums do (INPUT, OUTPUT): keep them alike.
enum Input : std::uint32_t { data_bytes, file_label, folder_name, language_code, input_count };
// What a check leaves for the script.
enum Output : std::uint32_t { json, picture, report, fixed, output_count };

std::array<std::string, input_count> inputs;
std::array<std::string, output_count> outputs;

check::Folder folder_of_inputs(std::int32_t windows) {
    const char separator = windows != 0 ? '\\' : '/';
    const recio::StatusWidth width =
        windows != 0 ? recio::StatusWidth::whole : recio::StatusWidth::low_byte;
    return check::writable_folder(inputs[folder_name], separator, width);
}

std::string report_bytes(const check::RunPrediction& prediction) {
    std::string bytes;
    for (const std::string& line : prediction.report_lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

} // namespace

extern "C" {

// Room for `size` bytes of input `which`; returns where to write them.
__attribute__((export_name("tervox_input"))) char* tervox_input(std::uint32_t which,
                                                                std::uint32_t size) {
    if (which >= input_count) {
        return nullptr;
    }
    inputs[which].assign(size, '\0');
    return inputs[which].data();
}

// Checks the data bytes as the file `file_label` in `folder_name`, predicting
// tervox's run there on Windows (`windows` non-zero: its names and full
// exit statuses) or on Linux, and says what it finds in the language of
// the code `language_code` ("en", "ja", ...; English for an unknown or
// empty code). Returns tervox-check's exit status.
__attribute__((export_name("tervox_check"))) std::int32_t tervox_check(std::int32_t windows) {
    const check::Folder folder = folder_of_inputs(windows);
    const check::FileCheck checked = check::check_file(inputs[data_bytes], folder);
    const int status = check::exit_status_of(checked);
    const check::Language language =
        check::language_coded(inputs[language_code]).value_or(check::Language::en);
    const check::Checked view{
        inputs[file_label], inputs[folder_name], checked, status, true, language};
    outputs[json] = check::json_opening(TERVOX_VERSION, language);
    check::append_json_file(outputs[json], view, true);
    outputs[json] += check::json_closing(status);
    outputs[picture] = check::waterplane_svg(view);
    outputs[report] = report_bytes(checked.prediction);
    return status;
}

// Mends the data bytes, checked as tervox_check does, into output `fixed`.
// `problem` below 0: every safe fix, checked and mended again until none is
// left, as tervox-check --fix mends a file. Otherwise the fix of that
// problem (counted from 0, in the order of the check's JSON) alone, safe or
// unsafe, as a person applies one. Returns the fixes applied: 0 leaves the
// bytes as they are.
__attribute__((export_name("tervox_fix"))) std::int32_t tervox_fix(std::int32_t windows,
                                                                   std::int32_t problem) {
    const check::Folder folder = folder_of_inputs(windows);
    const std::string& bytes = inputs[data_bytes];
    if (problem < 0) {
        check::FixedFile mended = check::fix_file(bytes, folder, {}, false);
        outputs[fixed] = std::move(mended.bytes);
        return static_cast<std::int32_t>(mended.applied);
    }
    check::FileCheck checked = check::check_file(bytes, folder);
    const auto which = static_cast<std::size_t>(problem);
    if (which >= checked.problems.size()) {
        outputs[fixed] = bytes;
        return 0;
    }
    // The check with that problem alone: its edits are applied together.
    check::Problem chosen = std::move(checked.problems[which]);
    checked.problems.assign(1, std::move(chosen));
    std::size_t applied = 0;
    std::set<std::size_t> lines;
    outputs[fixed] = check::apply_fixes(bytes, checked, true, applied, lines);
    return static_cast<std::int32_t>(applied);
}

// Where output `which` of the last check lies, and its size in bytes.
__attribute__((export_name("tervox_output"))) const char* tervox_output(std::uint32_t which) {
    return which < output_count ? outputs[which].data() : nullptr;
}
__attribute__((export_name("tervox_output_size"))) std::uint32_t
tervox_output_size(std::uint32_t which) {
    return which < output_count ? static_cast<std::uint32_t>(outputs[which].size()) : 0;
}

} // extern "C"
