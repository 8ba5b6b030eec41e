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
    bool working = false;      // the particulars' Simpson table and formulas in the text
    bool csv = false;          // one spreadsheet row a file, sorted by draught, for the text
    bool data_only = false;    // the folder's files assumed to open and the report writable
    bool as_data_file = false; // each file's folder probed, whatever the file's name
    bool fix = false;          // mend each file in place
    bool unsafe_fixes = false; // the fixes that may be wrong too
    bool diff = false;         // show the fixes, change nothing
    bool lsp = false;          // serve as a language server on standard input and output
    // The picture's file name; empty: the data file's name with .svg for
    // .dat ("tervox.svg" for standard input).
    std::optional<std::string> svg;
    // The hydrostatic curves' picture over the files, against draught.
    std::optional<std::string> curves;
    // --link: each file as a link to the page, at this address (empty:
    // the address the program was built with).
    std::optional<std::string> link;
    Language language = Language::en; // the user's, or --lang's
    std::vector<std::string> files;
    CheckSettings settings;
};

// What the program answers without checking anything: the text for
// standard output or standard error, and the exit status.
struct Answer {
    std::string standard_output;
    std::string standard_error;
    int status = 0;
    Language language = Language::en; // the language it is in
};

// `language`: the user's language, as the system's settings give it;
// --lang=LANG (any language's code) overrides it, for the answers too,
// unless the terminal cannot show that language's texts (`shown` false):
// then everything is in English.
std::variant<Options, Answer> parse_options(const std::vector<std::string_view>& arguments,
                                            std::string_view version, Language language,
                                            bool shown = true);

// The language that locale settings name: the first language one of whose
// locales begins the setting (Japanese for "ja_JP.UTF-8" and "ja"),
// English for a setting no language's locales begin. The settings in their
// order of precedence (LC_ALL, LC_MESSAGES, LANG): the first one set and
// not empty decides.
Language language_of_locale(std::string_view lc_all, std::string_view lc_messages,
                            std::string_view lang);

} // namespace check
