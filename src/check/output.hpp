// SPDX-License-Identifier: MIT
// tervox-check's three ways of showing a file's check: a text for people,
// a JSON document for scripts, and an SVG picture of the waterplane.
#pragma once

#include "check/check.hpp"

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

namespace check {

// Where a file was checked: the name the user gave, and the folder a run
// was predicted in (empty for standard input).
struct Checked {
    std::string label;
    std::string folder;
    const FileCheck& check;
};

// The table of the 50 values, the results as the report shows them, the
// prediction of the run and every problem as LABEL:LINE:COLUMN: severity:
// message, each followed by a note with its hint.
void write_text(std::ostream& out, const Checked& checked);

// The same content as one JSON object (the man page lists its members).
nlohmann::ordered_json to_json(const Checked& checked);

// A self-contained SVG picture of the waterplane, to scale: the
// half-breadths mirrored about the centreline over the stations, with the
// stations marked and numbered, the four results, the file's name and a
// legend.
std::string waterplane_svg(const Checked& checked);

} // namespace check
