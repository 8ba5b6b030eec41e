// SPDX-License-Identifier: MIT
// tervox-check [OPTION]... [FILE]...: explains data files for tervox, each
// under its own name, and predicts tervox's run on each in its folder.
#include "check/check.hpp"
#include "check/output.hpp"
#include "recio/platform.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace {

// The checker's exit statuses.
constexpr int CLEAN = 0;    // nothing found
constexpr int WARNINGS = 1; // warnings only: tervox runs, most likely not as meant
constexpr int STOPS = 2;    // tervox would stop with an error
constexpr int TROUBLE = 3;  // a bad option, or a file the checker cannot read or write

constexpr std::string_view PROGRAM = "tervox-check";
constexpr std::string_view STANDARD_INPUT_LABEL = "(standard input)";

constexpr std::string_view USAGE =
    "Usage: tervox-check [OPTION]... [FILE]...\n"
    "Reads each data FILE for tervox (tervox.dat in the current directory when none\n"
    "is given; - reads standard input) by exactly the rules tervox reads by. Shows\n"
    "the 50 values as tervox will use them and the results as its report will show\n"
    "them, predicts the run of tervox in the file's folder (with tervox.out there),\n"
    "and reports the mistakes that give wrong results silently, as\n"
    "FILE:LINE:COLUMN: error|warning: message. Writes no file but the picture.\n"
    "\n"
    "  --json        write one JSON document for scripts instead of the text\n"
    "  --svg=PICTURE also draw the waterplane of the data file, to scale, into the\n"
    "                SVG file PICTURE (one data file only)\n"
    "  --help        show this help and exit\n"
    "  --version     show the version and exit\n"
    "\n"
    "Exit status: 0 nothing found, 1 warnings only, 2 tervox would stop with an\n"
    "error, 3 trouble (a bad option, a file that cannot be read or written).\n"
    "The manual: man tervox-check.\n";

struct Options {
    bool json = false;
    std::optional<std::string> svg;
    std::vector<std::string> files;
};

int usage_error(const std::string& message) {
    std::cerr << PROGRAM << ": " << message << "\nTry '" << PROGRAM << " --help'.\n";
    return TROUBLE;
}

// The options, or the exit status of an answer (--help, --version, a bad option).
std::variant<Options, int> parse(int argc, char** argv) {
    Options options;
    bool options_end = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (options_end || argument.empty() || argument == "-" || argument.front() != '-') {
            options.files.emplace_back(argument);
        } else if (argument == "--") {
            options_end = true;
        } else if (argument == "--help") {
            std::cout << USAGE;
            return std::cout.flush() ? CLEAN : TROUBLE;
        } else if (argument == "--version") {
            std::cout << PROGRAM << " " << TERVOX_VERSION << "\n";
            return std::cout.flush() ? CLEAN : TROUBLE;
        } else if (argument == "--json") {
            options.json = true;
        } else if (argument == "--svg" || argument.rfind("--svg=", 0) == 0) {
            if (argument == "--svg") {
                if (i + 1 == argc) {
                    return usage_error("option '--svg' needs a file name");
                }
                options.svg = argv[++i];
            } else {
                options.svg = std::string(argument.substr(6));
            }
        } else {
            return usage_error("unknown option '" + std::string(argument) + "'");
        }
    }
    if (options.files.empty()) {
        options.files.emplace_back("tervox.dat");
    }
    if (options.svg && options.files.size() != 1) {
        return usage_error("option '--svg' draws one data file, not " +
                           std::to_string(options.files.size()));
    }
    return options;
}

std::optional<std::string> read_standard_input() {
    std::string bytes;
    char chunk[1 << 16];
    for (;;) {
        const recio::platform::ReadResult read =
            recio::platform::read_standard_input(chunk, sizeof chunk);
        if (read.error != 0) {
            return std::nullopt;
        }
        if (read.count == 0) {
            return bytes;
        }
        bytes.append(chunk, read.count);
    }
}

// A file's bytes, or the reason it cannot be read.
struct FileBytes {
    std::string bytes;
    std::string failure; // empty when the bytes were read
};

FileBytes read_bytes(const std::string& name) {
    if (name == "-") {
        if (std::optional<std::string> bytes = read_standard_input()) {
            return {std::move(*bytes), {}};
        }
        return {{}, "cannot read standard input"};
    }
    std::error_code error;
    if (std::filesystem::is_directory(name, error)) {
        return {{}, "Is a directory"};
    }
    errno = 0;
    std::ifstream in(name, std::ios::binary);
    if (!in) {
        const int code = errno;
        return {{}, code != 0 ? std::strerror(code) : "cannot be opened"};
    }
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        return {{}, "read error"};
    }
    return {std::move(bytes), {}};
}

struct FileOutcome {
    int status = CLEAN;
    std::optional<check::FileCheck> check;
    std::string label;
    std::string folder;
};

FileOutcome check_one(const std::string& name) {
    FileOutcome outcome;
    outcome.label = name == "-" ? std::string(STANDARD_INPUT_LABEL) : name;
    const FileBytes file = read_bytes(name);
    if (!file.failure.empty()) {
        std::cerr << PROGRAM << ": " << outcome.label << ": " << file.failure << "\n";
        outcome.status = TROUBLE;
        return outcome;
    }
    std::optional<check::Folder> folder;
    if (name == "-") {
        folder = check::folder_of_standard_input();
    } else {
        const std::filesystem::path path(name);
        const std::filesystem::path directory =
            path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
        folder = check::probe_folder(directory.string(), path.filename().string());
        std::error_code error;
        outcome.folder = std::filesystem::weakly_canonical(directory, error).string();
        if (!folder) {
            std::cerr << PROGRAM << ": " << name << ": cannot enter its folder\n";
            outcome.status = TROUBLE;
            return outcome;
        }
    }
    outcome.check = check::check_file(file.bytes, *folder);
    outcome.status = outcome.check->has_errors()     ? STOPS
                     : outcome.check->has_warnings() ? WARNINGS
                                                     : CLEAN;
    return outcome;
}

int run(const Options& options) {
    int status = CLEAN;
    nlohmann::ordered_json files = nlohmann::ordered_json::array();
    std::optional<std::string> picture;
    for (const std::string& name : options.files) {
        const FileOutcome outcome = check_one(name);
        status = std::max(status, outcome.status);
        if (!outcome.check) {
            if (options.json) {
                files.push_back({{"file", outcome.label}, {"unreadable", true}});
            }
            continue;
        }
        const check::Checked checked{outcome.label, outcome.folder, *outcome.check};
        if (options.json) {
            nlohmann::ordered_json file = check::to_json(checked);
            file["exit_status"] = outcome.status;
            files.push_back(std::move(file));
        } else {
            check::write_text(std::cout, checked);
        }
        if (options.svg) {
            picture = check::waterplane_svg(checked);
        }
    }
    if (options.json) {
        const nlohmann::ordered_json document = {
            {"tervox_check", TERVOX_VERSION}, {"files", files}, {"exit_status", status}};
        std::cout << document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
                  << "\n";
    }
    if (picture) {
        std::ofstream out(*options.svg, std::ios::binary);
        out << *picture;
        if (!out.flush()) {
            std::cerr << PROGRAM << ": " << *options.svg << ": cannot write the picture\n";
            status = TROUBLE;
        }
    }
    if (!std::cout.flush()) {
        return TROUBLE;
    }
    return status;
}

} // namespace

int main(int argc, char** argv) {
    try {
        const std::variant<Options, int> parsed = parse(argc, argv);
        if (parsed.index() == 1) {
            return std::get<1>(parsed);
        }
        return run(std::get<0>(parsed));
    } catch (const std::exception& failure) { // memory, or a file system that fails under it
        std::cerr << PROGRAM << ": " << failure.what() << "\n";
        return TROUBLE;
    }
}
