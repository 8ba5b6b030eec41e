// SPDX-License-Identifier: MIT
// tervox-check's command line: its options, parsed without touching
// anything, and the answers to --help, --version and a bad invocation.
#pragma once

#include "check/check.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace check {

struct Options {
    bool json = false;
    bool brief = false;
    bool data_only = false; // the folder's files assumed to open and the report writable
    std::optional<std::string> svg;
    std::vector<std::string> files;
    CheckSettings settings;
};

// What the program answers without checking anything: the text for
// standard output or standard error, and the exit status.
struct Answer {
    std::string standard_output;
    std::string standard_error;
    int status = 0;
};

std::variant<Options, Answer> parse_options(const std::vector<std::string_view>& arguments,
                                            std::string_view version);

} // namespace check
