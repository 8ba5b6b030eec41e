// SPDX-License-Identifier: MIT
// tervox-check [OPTION]... [FILE]...: explains data files for tervox, each
// under its own name, and predicts tervox's run on each in its folder.
#include "check/files.hpp"
#include "check/options.hpp"
#include "check/output.hpp"

#include <algorithm>
#include <exception>
#include <iostream>

namespace {

constexpr std::string_view STANDARD_INPUT_LABEL = "(standard input)";

// Checks one file and writes its view; returns its status.
int check_one(const check::Options& options, const std::string& name, bool first,
              std::optional<std::string>& picture) {
    const std::string label = name == "-" ? std::string(STANDARD_INPUT_LABEL) : name;
    const check::FileBytes file = check::read_bytes(name);
    std::optional<check::Folder> folder;
    std::string folder_name;
    if (file.failure.empty()) {
        if (name == "-") {
            folder = check::folder_of_standard_input();
        } else {
            const check::NameInFolder place = check::split_name(name);
            folder = check::probe_folder(place.directory, place.file, folder_name,
                                         options.data_only ? check::FolderFiles::assumed_writable
                                                           : check::FolderFiles::probed);
        }
    }
    std::string out;
    if (!folder) {
        std::cerr << "tervox-check: " << label << ": "
                  << (file.failure.empty() ? "cannot find its folder" : file.failure) << "\n";
        if (options.json) {
            check::append_json_unreadable(out, label, first);
        }
        std::cout << out;
        return check::TROUBLE;
    }
    const check::FileCheck checked = check::check_file(file.bytes, *folder, options.settings);
    const int status = check::exit_status_of(checked);
    const check::Checked view{label, folder_name, checked, status, options.data_only};
    if (options.json) {
        check::append_json_file(out, view, first);
    } else {
        if (!first) {
            out += '\n';
        }
        check::append_text(out, view, options.brief);
    }
    std::cout << out;
    if (options.svg) {
        picture = check::waterplane_svg(view);
    }
    return status;
}

int run(const check::Options& options) {
    int status = check::CLEAN;
    check::Tally tally;
    std::optional<std::string> picture;
    if (options.json) {
        std::cout << check::json_opening(TERVOX_VERSION);
    }
    bool first = true;
    for (const std::string& name : options.files) {
        const int file_status = check_one(options, name, first, picture);
        first = false;
        tally.count(file_status);
        status = std::max(status, file_status);
    }
    if (options.json) {
        std::cout << check::json_closing(status);
    } else if (options.files.size() > 1) {
        std::cout << "\n" << check::tally_line(tally);
    }
    if (picture && !check::write_bytes(*options.svg, *picture)) {
        std::cerr << "tervox-check: " << *options.svg << ": cannot write the picture\n";
        status = check::TROUBLE;
    }
    if (!std::cout.flush()) {
        return check::TROUBLE;
    }
    return status;
}

} // namespace

int main(int argc, char** argv) {
    try {
        const std::vector<std::string_view> arguments(argv + 1, argv + argc);
        const auto parsed = check::parse_options(arguments, TERVOX_VERSION);
        if (const auto* answer = std::get_if<check::Answer>(&parsed)) {
            std::cout << answer->standard_output;
            std::cerr << answer->standard_error;
            return std::cout.flush() ? answer->status : check::TROUBLE;
        }
        return run(std::get<check::Options>(parsed));
    } catch (const std::exception& failure) { // memory, or a file system that fails under it
        std::cerr << "tervox-check: " << failure.what() << "\n";
        return check::TROUBLE;
    }
}
