// SPDX-License-Identifier: MIT
// tervox-check [OPTION]... [FILE]...: explains data files for tervox, each
// under its own name, and predicts tervox's run on each in its folder.
#include "check/files.hpp"
#include "check/fixes.hpp"
#include "check/link.hpp"
#include "check/options.hpp"
#include "check/output.hpp"
#include "recio/platform.hpp"

#include <algorithm>
#include <exception>
#include <optional>

namespace {

using recio::platform::TextStream;

constexpr std::string_view STANDARD_INPUT_LABEL = "(standard input)";

// What could not be written to standard output: the first failure, said
// once at the end (as tervox and coreutils do), with exit status 3.
std::int32_t output_error = 0;

// Text for the terminal, in its character set.
void say(TextStream stream, std::string_view text) {
    const std::int32_t error = recio::platform::write_text(stream, text);
    if (stream == TextStream::output && error != 0 && output_error == 0) {
        output_error = error;
    }
}

std::string complaint(std::string_view about, const check::Message& message,
                      check::Language language) {
    return "tervox-check: " + std::string(about) + ": " + check::render(message, language) + "\n";
}

// The status of the run once its output is written: 3 when standard
// output failed, after a line that says why.
int ended(int status, check::Language language) {
    if (output_error == 0) {
        return status;
    }
    say(TextStream::error,
        "tervox-check: " +
            check::render({check::Text::main_output_unwritable,
                           {check::arg("reason", check::system_reason(output_error))}},
                          language) +
            "\n");
    return check::TROUBLE;
}

// The file could not be checked: the line on standard error and, in JSON,
// the file's object saying why.
int unchecked(const check::Options& options, const std::string& label, const check::Message& why,
              bool first) {
    say(TextStream::error, complaint(label, why, options.language));
    if (options.json) {
        std::string out;
        check::append_json_unreadable(out, label, check::render(why, options.language), first);
        say(TextStream::output, out);
    }
    return check::TROUBLE;
}

// The file's bytes as bytes: a diff goes to patch as the file holds them.
void say_bytes(std::string_view bytes) {
    const std::int32_t error = recio::platform::write_standard_output(bytes.data(), bytes.size());
    if (error != 0 && output_error == 0) {
        output_error = error;
    }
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
        say_bytes(diff);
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
    const std::string label = name == "-" ? std::string(STANDARD_INPUT_LABEL) : name;
    const check::FileBytes file = check::read_bytes(name);
    std::optional<check::Folder> folder;
    std::string folder_name;
    // tervox reads only tervox.dat: a file of any other name (hull.dat in a
    // folder of hulls) is judged as data, with its folder taken as one where
    // a run could write its report, unless --as-tervox-dat asks for the run.
    const bool data_only = options.data_only ||
                           (name != "-" && !options.as_data_file && !check::names_data_file(name));
    // A file the user may not read is one tervox cannot open either: its
    // open is predicted.
    if (file.failure.empty() || file.denied) {
        if (name == "-") {
            folder = check::folder_of_standard_input();
        } else {
            const check::NameInFolder place = check::split_name(name);
            folder = check::probe_folder(place.directory, place.file, folder_name,
                                         data_only ? check::FolderFiles::assumed_writable
                                                   : check::FolderFiles::probed);
        }
    }
    if (!folder || (!file.failure.empty() && !folder->data_open_error)) {
        return unchecked(options, label,
                         file.failure.empty() ? check::Message(check::Text::main_no_folder)
                                              : file.failure,
                         first);
    }
    std::string bytes = file.bytes;
    bool unmended = false; // --fix could not replace the file
    // A file read only up to the input limit is never mended: its end would be lost.
    if ((options.fix || options.diff) && file.failure.empty() && !file.cut) {
        if (const std::optional<int> done = mend(options, name, label, *folder, bytes, unmended)) {
            return *done;
        }
    }
    const check::FileCheck checked =
        file.failure.empty() ? check::check_file(bytes, *folder, options.settings, file.cut)
                             : check::check_unopened(*folder);
    const int status = unmended ? check::TROUBLE : check::exit_status_of(checked);
    const check::Checked view{label, folder_name, checked, status, data_only, options.language};
    std::string out;
    if (options.json) {
        check::append_json_file(out, view, first);
    } else {
        if (!first) {
            out += '\n';
        }
        check::append_text(out, view, options.brief, options.working);
    }
    say(TextStream::output, out);
    if (options.svg) {
        picture = check::waterplane_svg(view);
    }
    return status;
}

// The picture's file: the name given, or the data file's with .svg.
std::string picture_name(const check::Options& options) {
    if (!options.svg->empty()) {
        return *options.svg;
    }
    const std::string& data = options.files.front();
    if (data == "-") {
        return "tervox.svg";
    }
    constexpr std::size_t DAT = 4; // ".dat"
    const bool dat = data.size() > DAT && (data[data.size() - DAT] == '.') &&
                     (data[data.size() - 3] | 0x20) == 'd' &&
                     (data[data.size() - 2] | 0x20) == 'a' && (data[data.size() - 1] | 0x20) == 't';
    return (dat ? data.substr(0, data.size() - DAT) : data) + ".svg";
}

// --link: a line a file, the link to the page that opens its bytes.
int links(const check::Options& options) {
    const std::string base = options.link->empty() ? std::string(TERVOX_PAGE_URL) : *options.link;
    int status = check::CLEAN;
    for (const std::string& name : options.files) {
        const check::FileBytes file = check::read_bytes(name);
        const std::string label = name == "-" ? std::string(STANDARD_INPUT_LABEL) : name;
        if (!file.failure.empty() || file.cut) {
            say(TextStream::error,
                complaint(label,
                          file.failure.empty() ? check::Message(check::Text::main_link_too_large)
                                               : file.failure,
                          options.language));
            status = check::TROUBLE;
            continue;
        }
        say(TextStream::output, check::page_link(base, file.bytes, options.language) + "\n");
    }
    return ended(status, options.language);
}

int run(const check::Options& options) {
    if (options.link) {
        return links(options);
    }
    std::string picture_file;
    if (options.svg) {
        picture_file = picture_name(options);
        const check::Message refusal = check::picture_refusal(picture_file, options.files);
        if (!refusal.empty()) {
            say(TextStream::error,
                "tervox-check: " + check::render(refusal, options.language) + "\n");
            return check::TROUBLE;
        }
    }
    int status = check::CLEAN;
    check::Tally tally;
    std::optional<std::string> picture;
    if (options.diff) {
        for (const std::string& name : options.files) {
            status = std::max(status, check_one(options, name, true, picture));
        }
        return ended(status, options.language);
    }
    if (options.json) {
        say(TextStream::output, check::json_opening(TERVOX_VERSION, options.language));
    }
    bool first = true;
    for (const std::string& name : options.files) {
        int file_status = check::TROUBLE;
        try {
            file_status = check_one(options, name, first, picture);
        } catch (const std::exception& failure) { // memory, or a file system that fails under it
            const std::string label = name == "-" ? std::string(STANDARD_INPUT_LABEL) : name;
            unchecked(options, label,
                      {check::Text::file_system_reason, {check::arg("reason", failure.what())}},
                      first);
        }
        first = false;
        tally.count(file_status);
        status = std::max(status, file_status);
    }
    if (options.json) {
        say(TextStream::output, check::json_closing(status));
    } else if (options.files.size() > 1) {
        say(TextStream::output, "\n" + check::tally_line(tally, options.language));
    }
    if (picture) {
        const std::int32_t error = check::write_picture(picture_file, *picture);
        if (error != 0) {
            say(TextStream::error, complaint(picture_file,
                                             {check::Text::main_picture_unwritable,
                                              {check::arg("reason", check::system_reason(error))}},
                                             options.language));
            status = check::TROUBLE;
        }
    }
    return ended(status, options.language);
}

// The user's language: the interface's where the platform has one setting
// for it, else the locale's. (main speaks English where the terminal cannot
// show the language's characters.)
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

// Whether the terminal's character set has room for every text of the
// language. English is what is said where another language does not fit.
bool texts_fit(check::Language language) {
    if (language == check::Language::en) {
        return true;
    }
    std::string all;
    for (const std::string_view text : check::TEXTS[static_cast<std::size_t>(language)]) {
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
        // A language only where the terminal's character set holds it.
        const check::Language language =
            std::visit([](const auto& p) { return p.language; }, parsed);
        if (!texts_fit(language)) {
            parsed = check::parse_options(arguments, TERVOX_VERSION, check::Language::en, false);
        }
        if (const auto* answer = std::get_if<check::Answer>(&parsed)) {
            say(TextStream::output, answer->standard_output);
            say(TextStream::error, answer->standard_error);
            return ended(answer->status, answer->language);
        }
        return run(std::get<check::Options>(parsed));
    } catch (const std::exception& failure) { // memory, or a file system that fails under it
        say(TextStream::error, "tervox-check: " + std::string(failure.what()) + "\n");
        return check::TROUBLE;
    }
}
