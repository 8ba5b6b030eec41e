// SPDX-License-Identifier: MIT
// The CSV view: a row a file, its cells named as the JSON names them, so
// that the files of one hull at several draughts make a hydrostatic table
// in a spreadsheet.
#include "check/output.hpp"
#include "check/waterline.hpp"

#include <cmath>
#include <string_view>

namespace check {
namespace {

constexpr std::string_view ROW_END = "\r\n";
constexpr std::array<std::string_view, 4> RESULT_COLUMNS{"waterplane_area", "kb", "bm", "gm"};

// A field as RFC 4180 writes it: quoted, with its quotes doubled, where it
// holds a comma, a quote or a line end.
void append_field(std::string& out, std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += text;
        return;
    }
    out += '"';
    for (const char c : text) {
        if (c == '"') {
            out += '"';
        }
        out += c;
    }
    out += '"';
}

// A cell after the first: the comma, then the number, or nothing.
void append_cell(std::string& out, std::optional<double> value) {
    out += ',';
    if (value && std::isfinite(*value)) {
        append_shortest(out, *value);
    }
}

constexpr std::size_t CELLS =
    hydro::PARTICULARS + RESULT_COLUMNS.size() + hydro::PARTICULARS_MEMBERS.size();

} // namespace

std::string csv_header() {
    std::string out = "file";
    for (std::size_t k = 0; k < hydro::PARTICULARS; ++k) {
        out += ',';
        out += quantity_name(hydro::DATA_FILE_VALUES[k].quantity);
    }
    for (const std::string_view name : RESULT_COLUMNS) {
        out += ',';
        out += name;
    }
    for (const hydro::ParticularsMember& member : hydro::PARTICULARS_MEMBERS) {
        out += ',';
        out += member.name;
    }
    out += ROW_END;
    return out;
}

std::string csv_row(const Checked& checked) {
    const FileCheck& check = checked.check;
    std::string out;
    append_field(out, checked.label);
    // A file that tervox cannot open has no values.
    for (std::size_t k = 0; k < hydro::PARTICULARS; ++k) {
        const std::optional<float> value =
            k < check.values.size() ? check.values[k].value : std::nullopt;
        append_cell(out, value ? std::optional<double>(*value) : std::nullopt);
    }
    const std::optional<hydro::WaterlineFigures> figures = waterline_of(check);
    if (check.results) {
        const hydro::HydrostaticResults& r = *check.results;
        for (const float value : {r.waterplane_area, r.kb, r.bm, r.gm}) {
            append_cell(out, value);
        }
    } else {
        out.append(RESULT_COLUMNS.size(), ',');
    }
    for (const hydro::ParticularsMember& member : hydro::PARTICULARS_MEMBERS) {
        append_cell(out, figures ? figures->particulars.*member.figure : std::nullopt);
    }
    out += ROW_END;
    return out;
}

std::string csv_unreadable_row(std::string_view label) {
    std::string out;
    append_field(out, label);
    out.append(CELLS, ',');
    out += ROW_END;
    return out;
}

std::optional<double> csv_draught(const FileCheck& check) {
    if (check.values.empty()) {
        return std::nullopt;
    }
    const std::optional<float>& draught = check.values[0].value;
    if (!draught || !std::isfinite(*draught)) {
        return std::nullopt;
    }
    return *draught;
}

} // namespace check
