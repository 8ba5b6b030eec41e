// SPDX-License-Identifier: MIT
// tervox-check's three ways of showing a file's check: a text for people,
// a JSON document for scripts, and an SVG picture of the waterplane. Each
// writes into a string, so that the same views serve any front end.
#pragma once

#include "check/check.hpp"

#include <cstddef>
#include <string>

namespace check {

// Where a file was checked: the name the user gave, and the folder a run
// was predicted in (empty for standard input).
struct Checked {
    std::string label;
    std::string folder;
    const FileCheck& check;
    int exit_status = 0;         // the checker's status for this file
    bool folder_assumed = false; // its files assumed to open, not probed
    Language language = Language::en;
};

// The table of the 50 values, the results as the report shows them, the
// waterline's particulars, the prediction of the run and every problem as
// LABEL:LINE:COLUMN: level: message [id], each followed by a note with its
// hint. Findings of one id on three or more values in a row become one
// line that lists their lines.
// Brief: the run's line and the problems only. Working (not brief): each
// file's Simpson table and formulas under its particulars.
void append_text(std::string& out, const Checked& checked, bool brief, bool working = false);

// The checker's exit statuses.
inline constexpr int CLEAN = 0;    // nothing found (notes at most)
inline constexpr int WARNINGS = 1; // warnings only: tervox runs, most likely not as meant
inline constexpr int STOPS = 2;    // tervox would stop with an error
inline constexpr int TROUBLE = 3;  // a bad option, or a file the checker cannot read or write

// The status of one checked file: STOPS where tervox would stop (a run that
// stops is an error whatever findings are shown) or an error is found,
// WARNINGS where the worst finding is a warning, CLEAN otherwise.
inline int exit_status_of(const FileCheck& check) {
    return check.has(Level::error) || check.prediction.stop ? STOPS
           : check.has(Level::warning)                      ? WARNINGS
                                                            : CLEAN;
}

// The closing line over several files: "29 files: 14 clean, 11 with
// warnings, 4 would stop" (and ", 1 unreadable").
struct Tally {
    std::size_t clean = 0;
    std::size_t warnings = 0;
    std::size_t stops = 0;
    std::size_t unreadable = 0;
    void count(int status);
};
std::string tally_line(const Tally& tally, Language language);

// The JSON document, streamed: its opening, one object a file (separated
// by the writer's commas), and its closing with the overall status. The
// man page lists the members.
std::string json_opening(std::string_view version, Language language);
void append_json_file(std::string& out, const Checked& checked, bool first);
// A file that could not be checked: its name, why, and exit status 3.
void append_json_unreadable(std::string& out, std::string_view label, std::string_view reason,
                            bool first);
std::string json_closing(int exit_status);

// A self-contained SVG picture of the waterplane: the half-breadths
// mirrored about the centreline over the stations, to scale (or, when the
// half-breadths are out of all proportion to the length, with the breadth
// scaled apart and said so), with the stations marked and numbered, the
// four results, the file's name and a legend.
std::string waterplane_svg(const Checked& checked);

} // namespace check
