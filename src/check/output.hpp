// SPDX-License-Identifier: MIT
// tervox-check's ways of showing a file's check: a text for people, a JSON
// document for scripts, a CSV row for a spreadsheet, an SVG picture of the
// waterplane, and over several files the hydrostatic curves. Each writes
// into a string, so that the same views serve any front end.
#pragma once

#include "check/check.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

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

// A number as the JSON writes it: the double's shortest decimal that reads
// back as the same double. `value` is finite.
void append_shortest(std::string& out, double value);

// A value's quantity as the JSON names it: "mean_draught", "kg", ...
const char* quantity_name(hydro::Quantity quantity);

// The CSV, one row a file for a spreadsheet (RFC 4180: fields separated by
// commas, rows ended by CR LF, a field with a comma, a quote or a line end
// quoted and its quotes doubled). Its columns: file; the four ship values
// as read (mean_draught, displacement, kg, ordinate_spacing); tervox's four
// results (waterplane_area, kb, bm, gm); the particulars by their JSON
// names. Numbers as the JSON writes them; a cell is empty where the value
// does not read, is NaN or infinite, or the figure cannot be formed.
std::string csv_header();
std::string csv_row(const Checked& checked);
// A file that could not be checked: its name and every other cell empty.
std::string csv_unreadable_row(std::string_view label);
// The draught a file's row sorts by: its mean draught where it reads as a
// finite number.
std::optional<double> csv_draught(const FileCheck& check);

// The hydrostatic curves: the figures of one file at its draught, each
// absent where it cannot be formed, in the order of CURVES.
inline constexpr std::size_t CURVE_COUNT = 8;
struct CurvePoint {
    double draught = 0.0;
    std::array<std::optional<double>, CURVE_COUNT> figures;
};
// A file's point: none without results or without a finite draught.
std::optional<CurvePoint> curve_point(const FileCheck& check);
// The curves' names as the JSON names their figures, in order: the
// displacement, A, TPC, KB, KM, BM, the LCF from station 1, MCT 1 cm.
extern const std::array<std::string_view, CURVE_COUNT> CURVE_NAMES;
// A self-contained SVG sheet of the curves against draught, one small
// panel a figure, with the draught up the side and the figure's own scale
// along the bottom, each point at a file's draught. `points` in draught
// order, two or more.
std::string curves_svg(const std::vector<CurvePoint>& points, Language language);

// A self-contained SVG picture of the waterplane: the half-breadths
// mirrored about the centreline over the stations, to scale (or, when the
// half-breadths are out of all proportion to the length, with the breadth
// scaled apart and said so), with the stations marked and numbered,
// station 11 and the centre of flotation marked, the four results, the
// file's name and a legend.
std::string waterplane_svg(const Checked& checked);

} // namespace check
