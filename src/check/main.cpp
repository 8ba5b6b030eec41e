// SPDX-License-Identifier: MIT
// tervox-check [OPTION]... [FILE]...: explains data files for tervox, each
// under its own name, and predicts tervox's run on each in its folder.
#include "check/files.hpp"
#include "check/fixes.hpp"
#include "check/options.hpp"
#include "check/output.hpp"
#include "recio/platform.hpp"

#include <algorithm>
#include <exception>
#include <optional>

namespace {

using recio::platform::TextStream;

// Text for the terminal, in its character set; false when it fails.
bool say(TextStream stream, std::string_view text) {
    return recio::platform::write_text(stream, text) == 0;
}

std::string complaint(std::string_view about, const check::Message& message,
                      check::Language language) {
    return "tervox-check: " + std::string(about) + ": " + check::render(message, language) + "\n";
}

// The file's bytes as bytes: a diff goes to patch as the file holds them.
bool say_bytes(std::string_view bytes) {
    return recio::platform::write_standard_output(bytes.data(), bytes.size()) == 0;
}

// --fix and --diff: the file mended as far as the fixes asked for go. With
// --diff the changes are shown and nothing is written (status 1 when there
// are changes); with --fix the file is replaced, said on standard error,
// and `bytes` becomes the mended file (`refused` tells when it cannot be
// replaced). Returns a status when the file is done with.
std::optional<int> mend(const check::Options& options, const std::string& name,
                        const std::string& label, const check::Folder& folder, std::string& bytes,
                        bool& refused) {
    const check::FixedFile fixed =
        check::fix_file(bytes, folder, options.settings, options.unsafe_fixes);
    if (options.diff) {
        const std::string diff = check::unified_diff(bytes, fixed.bytes, name);
        if (!say_bytes(diff)) {
            return check::TROUBLE;
        }
        return diff.empty() ? check::CLEAN : check::WARNINGS;
    }
    if (fixed.applied == 0) {
        return std::nullopt;
    }
    const check::Message why = check::replace_bytes(name, fixed.bytes);
    if (!why.empty()) {
        say(TextStream::error, complaint(label, why, options.language));
        refused = true;
        return std::nullopt;
    }
    say(TextStream::error,
        complaint(label,
                  fixed.applied == 1
                      ? check::Message(check::Text::main_fixed_one)
                      : check::Message(check::Text::main_fixed,
                                       {check::arg("count", std::to_string(fixed.applied))}),
                  options.language));
    bytes = fixed.bytes;
    return std::nullopt;
}

// Checks one file and writes its view; returns its status.
int check_one(const check::Options& options, const std::string& name, bool first,
              std::optional<std::string>& picture) {
    // Standard input in the user's language, but alike for scripts in JSON.
    const std::string label =
        name != "-" ? name
                    : check::render(check::Text::file_standard_input,
                                    options.json ? check::Language::en : options.language);
    const check::FileBytes file = check::read_bytes(name);
    std::optional<check::Folder> folder;
    std::string folder_name;
    // tervox reads only tervox.dat: a file of any other name (hull.dat in a
    // folder of hulls) is judged as data, with its folder taken as one where
    // a run could write its report, unless --as-tervox-dat asks for the run.
    const bool data_only = options.data_only ||
                           (name != "-" && !options.as_data_file && !check::names_data_file(name));
    if (file.failure.empty()) {
        if (name == "-") {
            folder = check::folder_of_standard_input();
        } else {
            const check::NameInFolder place = check::split_name(name);
            folder = check::probe_folder(place.directory, place.file, folder_name,
                                         data_only ? check::FolderFiles::assumed_writable
                                                   : check::FolderFiles::probed);
        }
    }
    std::string out;
    if (!folder) {
        say(TextStream::error,
            complaint(label,
                      file.failure.empty() ? check::Message(check::Text::main_no_folder)
                                           : file.failure,
                      options.language));
        if (options.json) {
            check::append_json_unreadable(out, label, first);
        }
        say(TextStream::output, out);
        return check::TROUBLE;
    }
    std::string bytes = file.bytes;
    bool unmended = false; // --fix could not replace the file
    if (options.fix || options.diff) {
        if (const std::optional<int> done = mend(options, name, label, *folder, bytes, unmended)) {
            return *done;
        }
    }
    const check::FileCheck checked = check::check_file(bytes, *folder, options.settings);
    const int status = unmended ? check::TROUBLE : check::exit_status_of(checked);
    const check::Checked view{label, folder_name, checked, status, data_only, options.language};
    if (options.json) {
        check::append_json_file(out, view, first);
    } else {
        if (!first) {
            out += '\n';
        }
        check::append_text(out, view, options.brief);
    }
    if (!say(TextStream::output, out)) {
        return check::TROUBLE;
    }
    if (options.svg) {
        picture = check::waterplane_svg(view);
    }
    return status;
}

int run(const check::Options& options) {
    int status = check::CLEAN;
    check::Tally tally;
    std::optional<std::string> picture;
    bool written = true;
    if (options.diff) {
        for (const std::string& name : options.files) {
            status = std::max(status, check_one(options, name, true, picture));
        }
        return status;
    }
    if (options.json) {
        written = say(TextStream::output, check::json_opening(TERVOX_VERSION, options.language));
    }
    bool first = true;
    for (const std::string& name : options.files) {
        const int file_status = check_one(options, name, first, picture);
        first = false;
        tally.count(file_status);
        status = std::max(status, file_status);
    }
    if (options.json) {
        written = say(TextStream::output, check::json_closing(status)) && written;
    } else if (options.files.size() > 1) {
        written =
            say(TextStream::output, "\n" + check::tally_line(tally, options.language)) && written;
    }
    if (picture && !check::write_bytes(*options.svg, *picture)) {
        say(TextStream::error,
            complaint(*options.svg, check::Text::main_picture_unwritable, options.language));
        status = check::TROUBLE;
    }
    return written ? status : check::TROUBLE;
}

// The user's language: the interface's where the platform has one setting
// for it, else the locale's. (main speaks English where the terminal cannot
// show Japanese.)
check::Language user_language() {
    using recio::platform::environment_variable;
    const auto setting = [](const char* name) {
        const char* value = environment_variable(name);
        return std::string_view(value != nullptr ? value : "");
    };
    const char* interface = recio::platform::user_interface_language();
    return interface != nullptr ? check::language_of_locale({}, {}, interface)
                                : check::language_of_locale(
                                      setting("LC_ALL"), setting("LC_MESSAGES"), setting("LANG"));
}

// Every Japanese text, to see whether the terminal's character set has
// room for them all.
bool japanese_fits() {
    std::string all;
    for (const std::string_view text :
         check::TEXTS[static_cast<std::size_t>(check::Language::ja)]) {
        all += text;
    }
    return recio::platform::text_fits(TextStream::output, all) &&
           recio::platform::text_fits(TextStream::error, all);
}

} // namespace

int main(int argc, char** argv) {
    try {
        const std::vector<std::string_view> arguments(argv + 1, argv + argc);
        auto parsed = check::parse_options(arguments, TERVOX_VERSION, user_language());
        // Japanese only where the terminal's character set holds it.
        const check::Language language =
            std::visit([](const auto& p) { return p.language; }, parsed);
        if (language == check::Language::ja && !japanese_fits()) {
            parsed = check::parse_options(arguments, TERVOX_VERSION, check::Language::en, false);
        }
        if (const auto* answer = std::get_if<check::Answer>(&parsed)) {
            const bool written = say(TextStream::output, answer->standard_output);
            say(TextStream::error, answer->standard_error);
            return written ? answer->status : check::TROUBLE;
        }
        return run(std::get<check::Options>(parsed));
    } catch (const std::exception& failure) { // memory, or a file system that fails under it
        say(TextStream::error, "tervox-check: " + std::string(failure.what()) + "\n");
        return check::TROUBLE;
    }
}
