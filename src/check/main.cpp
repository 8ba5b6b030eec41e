// SPDX-License-Identifier: MIT
// tervox-check [OPTION]... [FILE]...: explains data files for tervox, each
// under its own name, and predicts tervox's run on each in its folder.
#include "check/files.hpp"
#include "check/fixes.hpp"
#include "check/link.hpp"
#include "check/lsp.hpp"
#include "check/options.hpp"
#include "check/output.hpp"
#include "recio/platform.hpp"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

namespace {

using recio::platform::TextStream;

// The name standard input goes by: in the language's words in the text,
// and one name for scripts in JSON.
std::string label_of(const check::Options& options, const std::string& name) {
    if (name != "-") {
        return name;
    }
    return options.json ? std::string("(standard input)")
                        : check::render(check::Text::file_standard_input, options.language);
}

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

// What is kept of each file until every file is checked: its CSV row with
// the draught it sorts by, and its point of the hydrostatic curves.
struct Gathered {
    std::vector<std::pair<std::optional<double>, std::string>> rows;
    std::vector<check::CurvePoint> points;
};

// The file could not be checked: the line on standard error and, in JSON,
// the file's object saying why; in CSV, its row with its name alone.
int unchecked(const check::Options& options, const std::string& label, const check::Message& why,
              bool first, Gathered& gathered) {
    say(TextStream::error, complaint(label, why, options.language));
    if (options.csv) {
        gathered.rows.emplace_back(std::nullopt, check::csv_unreadable_row(label));
    }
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

// What is said where a signal ends the run while `file` is being written
// (the new file is removed, and `file` stays as it was).
void prepare_stop(std::string_view file, check::Language language) {
    const std::string message = complaint(file, check::Text::main_stopped, language);
    recio::platform::set_stop_message(message, check::TROUBLE);
}

// --fix and --diff: the file mended as far as the fixes asked for go. With
// --diff the changes are shown and nothing is written (status 1 when there
// are changes); with --fix the file is replaced, said on standard error,
// and `bytes` becomes the mended file (`refused` tells when it cannot be
// replaced). Returns a status when the file is done with.
std::optional<int> mend(const check::Options& options, const std::string& name,
                        const std::string& label, const check::Folder& folder,
                        const check::FileBytes& read, std::string& bytes, bool& refused) {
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
    prepare_stop(label, options.language);
    const check::Message why = check::replace_bytes(name, read, fixed.bytes);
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
              std::optional<std::string>& picture, Gathered& gathered) {
    const std::string label = label_of(options, name);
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
                         first, gathered);
    }
    std::string bytes = file.bytes;
    bool unmended = false; // --fix could not replace the file
    // A file read only up to the input limit is never mended: its end would be lost.
    if ((options.fix || options.diff) && file.failure.empty() && !file.cut) {
        if (const std::optional<int> done =
                mend(options, name, label, *folder, file, bytes, unmended)) {
            return *done;
        }
    }
    const check::FileCheck checked =
        file.failure.empty() ? check::check_file(bytes, *folder, options.settings, file.cut)
                             : check::check_unopened(*folder);
    const int status = unmended ? check::TROUBLE : check::exit_status_of(checked);
    const check::Checked view{label, folder_name, checked, status, data_only, options.language};
    if (options.curves) {
        if (std::optional<check::CurvePoint> point = check::curve_point(checked)) {
            gathered.points.push_back(*point);
        }
    }
    if (options.csv) {
        gathered.rows.emplace_back(check::csv_draught(checked), check::csv_row(view));
    } else {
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
    }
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

// Writes a picture; false, after a line that says why, where it cannot be.
bool written(const check::Options& options, const std::string& file, const std::string& picture) {
    prepare_stop(file, options.language);
    const std::int32_t error = check::write_picture(file, picture);
    if (error != 0) {
        say(TextStream::error, complaint(file,
                                         {check::Text::main_picture_unwritable,
                                          {check::arg("reason", check::system_reason(error))}},
                                         options.language));
    }
    return error == 0;
}

// The CSV: its header, then the rows by draught, those whose draught does
// not read last, each in the order given among its equals.
void say_csv(Gathered& gathered) {
    std::stable_sort(gathered.rows.begin(), gathered.rows.end(), [](const auto& a, const auto& b) {
        return a.first && (!b.first || *a.first < *b.first);
    });
    std::string out = check::csv_header();
    for (const auto& row : gathered.rows) {
        out += row.second;
    }
    say(TextStream::output, out);
}

// The hydrostatic curves, where two files or more have a point; otherwise
// a line that says so, and no picture. False where none is written.
bool draw_curves(const check::Options& options, Gathered& gathered) {
    if (gathered.points.size() < 2) {
        say(TextStream::error,
            "tervox-check: " +
                check::render({check::Text::curves_too_few,
                               {check::arg("file", *options.curves),
                                check::arg("count", std::to_string(gathered.points.size()))}},
                              options.language) +
                "\n");
        return false;
    }
    std::stable_sort(gathered.points.begin(), gathered.points.end(),
                     [](const auto& a, const auto& b) { return a.draught < b.draught; });
    return written(options, *options.curves, check::curves_svg(gathered.points, options.language));
}

// --lsp: the language server, its messages read from standard input and
// its answers written to standard output until the client says exit (status
// 0 after shutdown, 1 without) or standard input ends (1).
int serve(const check::Options& options) {
    check::lsp::Disk disk;
    disk.read = [](const std::string& path, bool& cut) -> std::optional<std::string> {
        check::FileBytes file = check::read_bytes(path);
        if (!file.failure.empty()) {
            return std::nullopt;
        }
        cut = file.cut;
        return std::move(file.bytes);
    };
    disk.folder = [](const std::string& path, bool predict) -> std::optional<check::Folder> {
        if (path.empty()) {
            return check::folder_of_standard_input();
        }
        const check::NameInFolder place = check::split_name(path);
        std::string absolute;
        const bool probed = predict && check::names_data_file(path);
        std::optional<check::Folder> folder = check::probe_folder(
            place.directory, place.file, absolute,
            probed ? check::FolderFiles::probed : check::FolderFiles::assumed_writable);
        return folder ? folder : check::folder_of_standard_input();
    };
    check::lsp::Server server(std::move(disk), options.language, TERVOX_VERSION);
    check::lsp::Reader reader;
    constexpr std::size_t CHUNK = std::size_t{64} << 10;
    std::string chunk(CHUNK, '\0');
    const auto answer = [](const std::string& body) {
        const std::string framed = check::lsp::framed(body);
        return recio::platform::write_standard_output(framed.data(), framed.size()) == 0;
    };
    while (true) {
        const recio::platform::ReadResult read =
            recio::platform::read_standard_input(chunk.data(), chunk.size());
        if (read.error != 0 || read.count == 0) {
            return 1;
        }
        reader.feed(std::string_view(chunk.data(), read.count));
        while (const std::optional<check::lsp::Reader::Frame> frame = reader.next()) {
            const std::vector<std::string> out =
                frame->malformed ? std::vector{check::lsp::Server::malformed_answer()}
                                 : server.handle(frame->body);
            for (const std::string& body : out) {
                if (!answer(body)) {
                    return 1;
                }
            }
            if (server.ended()) {
                return server.exit_status();
            }
        }
    }
}

// --link: a line a file, the link to the page that opens its bytes.
int links(const check::Options& options) {
    const std::string base = options.link->empty() ? std::string(TERVOX_PAGE_URL) : *options.link;
    int status = check::CLEAN;
    for (const std::string& name : options.files) {
        const check::FileBytes file = check::read_bytes(name);
        const std::string label = label_of(options, name);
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
    if (options.lsp) {
        return serve(options);
    }
    std::string picture_file;
    if (options.svg) {
        picture_file = picture_name(options);
    }
    for (const std::optional<std::string>& file :
         {options.svg ? std::optional<std::string>(picture_file) : std::nullopt, options.curves}) {
        const check::Message refusal =
            file ? check::picture_refusal(*file, options.files) : check::Message();
        if (!refusal.empty()) {
            say(TextStream::error,
                "tervox-check: " + check::render(refusal, options.language) + "\n");
            return check::TROUBLE;
        }
    }
    int status = check::CLEAN;
    check::Tally tally;
    std::optional<std::string> picture;
    Gathered gathered;
    if (options.diff) {
        for (const std::string& name : options.files) {
            status = std::max(status, check_one(options, name, true, picture, gathered));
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
            file_status = check_one(options, name, first, picture, gathered);
        } catch (const std::exception& failure) { // memory, or a file system that fails under it
            const std::string label = label_of(options, name);
            unchecked(options, label,
                      {check::Text::file_system_reason, {check::arg("reason", failure.what())}},
                      first, gathered);
        }
        first = false;
        tally.count(file_status);
        status = std::max(status, file_status);
    }
    if (options.csv) {
        say_csv(gathered);
    } else if (options.json) {
        say(TextStream::output, check::json_closing(status));
    } else if (options.files.size() > 1) {
        say(TextStream::output, "\n" + check::tally_line(tally, options.language));
    }
    if (picture && !written(options, picture_file, *picture)) {
        status = check::TROUBLE;
    }
    if (options.curves && !draw_curves(options, gathered)) {
        status = check::TROUBLE;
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
