// SPDX-License-Identifier: MIT
#include "check/options.hpp"

#include "check/output.hpp"

namespace check {
namespace {

constexpr std::string_view PROGRAM = "tervox-check";

constexpr std::string_view USAGE =
    "Usage: tervox-check [OPTION]... [FILE]...\n"
    "Reads each data FILE for tervox (tervox.dat in the current directory when none\n"
    "is given; - reads standard input) by exactly the rules tervox reads by. Shows\n"
    "the 50 values as tervox will use them and the results as its report will show\n"
    "them, predicts the run of tervox in the file's folder (with tervox.out there),\n"
    "and reports the mistakes that give wrong results silently, in the file's\n"
    "format and in what a ship can be, as\n"
    "FILE:LINE:COLUMN: error|warning|note: message [ID]. Writes no file but the\n"
    "picture.\n"
    "\n"
    "  --json           write one JSON document for scripts instead of the text\n"
    "  -q, --brief      show only the run's line and the problems of each file\n"
    "  --data-only      judge the data alone: predict the run as if tervox.out were\n"
    "                   beside each file and could be written\n"
    "  --disable=ID[,ID]...\n"
    "                   report no finding of these ids (man tervox-check lists\n"
    "                   them; a value's comment may hold\n"
    "                   'tervox-check: disable=ID' for that value alone)\n"
    "  --svg=PICTURE    also draw the waterplane of the data file into the SVG\n"
    "                   file PICTURE (one data file only)\n"
    "  --help           show this help and exit\n"
    "  --version        show the version and exit\n"
    "\n"
    "Exit status: 0 nothing found (notes at most), 1 warnings only, 2 tervox would\n"
    "stop with an error, 3 trouble (a bad option, a file that cannot be read or\n"
    "written).\n"
    "The manual: man tervox-check.\n";

Answer usage_error(const std::string& message) {
    return {{},
            std::string(PROGRAM) + ": " + message + "\nTry '" + std::string(PROGRAM) +
                " --help'.\n",
            TROUBLE};
}

// The ids of --disable=ID[,ID...]; an id that names no finding is an error.
std::optional<Answer> disable(std::string_view list, CheckSettings& settings) {
    while (true) {
        const std::size_t comma = list.find(',');
        const std::string_view name = list.substr(0, comma);
        const std::optional<FindingId> id = finding_named(name);
        if (!id) {
            return usage_error("option '--disable': no finding has the id '" + std::string(name) +
                               "'");
        }
        settings.disabled.insert(*id);
        if (comma == std::string_view::npos) {
            return std::nullopt;
        }
        list.remove_prefix(comma + 1);
    }
}

// The value of an option given as --name=VALUE or as --name VALUE.
std::optional<std::string_view> option_value(const std::vector<std::string_view>& arguments,
                                             std::size_t& i, std::string_view name) {
    const std::string_view argument = arguments[i];
    if (argument == name) {
        if (i + 1 == arguments.size()) {
            return std::nullopt;
        }
        return arguments[++i];
    }
    return argument.substr(name.size() + 1);
}

bool is_option(std::string_view argument, std::string_view name) {
    return argument == name || (argument.starts_with(name) && argument.size() > name.size() &&
                                argument[name.size()] == '=');
}

} // namespace

std::variant<Options, Answer> parse_options(const std::vector<std::string_view>& arguments,
                                            std::string_view version) {
    Options options;
    bool options_end = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (options_end || argument.empty() || argument == "-" || argument.front() != '-') {
            options.files.emplace_back(argument);
        } else if (argument == "--") {
            options_end = true;
        } else if (argument == "--help") {
            return Answer{std::string(USAGE), {}, CLEAN};
        } else if (argument == "--version") {
            return Answer{std::string(PROGRAM) + " " + std::string(version) + "\n", {}, CLEAN};
        } else if (argument == "--json") {
            options.json = true;
        } else if (argument == "--data-only") {
            options.data_only = true;
        } else if (argument == "--brief" || argument == "-q") {
            options.brief = true;
        } else if (is_option(argument, "--svg") || is_option(argument, "--disable")) {
            const bool svg = is_option(argument, "--svg");
            const std::string_view name = svg ? "--svg" : "--disable";
            const std::optional<std::string_view> value = option_value(arguments, i, name);
            if (!value) {
                return usage_error("option '" + std::string(name) + "' needs a value");
            }
            if (svg) {
                options.svg = std::string(*value);
            } else if (std::optional<Answer> wrong = disable(*value, options.settings)) {
                return *wrong;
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

} // namespace check
