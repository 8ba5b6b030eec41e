// SPDX-License-Identifier: MIT
#include "check/output.hpp"

#include <cstdio>
#include <string_view>

namespace check {
namespace {

constexpr int NAME_WIDTH = 30;
constexpr int TEXT_WIDTH = 16;

std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) {
        text.append(width - text.size(), ' ');
    }
    return text;
}

std::string position(const std::string& label, const Problem& problem) {
    if (problem.line == 0) {
        return label + ":";
    }
    return label + ":" + std::to_string(problem.line) + ":" + std::to_string(problem.column) + ":";
}

constexpr std::string_view RESULT_NAMES[] = {"waterplane area", "KB", "BM", "GM"};

} // namespace

void write_text(std::ostream& out, const Checked& checked) {
    const FileCheck& check = checked.check;
    out << checked.label << ": " << check.lines << " complete line" << (check.lines == 1 ? "" : "s")
        << "; tervox reads " << hydro::DATA_RECORDS << "\n";

    out << "  line  " << padded("value", NAME_WIDTH) << padded("columns 1-12", TEXT_WIDTH)
        << "tervox uses\n";
    for (const ValueRead& value : check.values) {
        const std::string number = value.line == 0 ? "-" : std::to_string(value.line);
        const std::string line =
            std::string(number.size() < 6 ? 6 - number.size() : 0, ' ') + number;
        std::string used = value.line == 0 ? "(not in the file)"
                           : value.value   ? shortest_decimal(*value.value)
                                           : "(unreadable)";
        std::string text;
        if (value.line != 0) {
            text = '`';
            text += printable(value.field);
            text += '`';
        }
        out << line << "  " << padded(describe(value.what), NAME_WIDTH) << padded(text, TEXT_WIDTH)
            << used << "\n";
    }

    if (check.results) {
        const hydro::HydrostaticResults& r = *check.results;
        const float values[] = {r.waterplane_area, r.kb, r.bm, r.gm};
        out << (check.prediction.stop ? "  results (the report will not show them: the run "
                                        "stops first):\n"
                                      : "  results, as the report will show them:\n");
        for (std::size_t k = 0; k < 4; ++k) {
            out << "    " << padded(std::string(RESULT_NAMES[k]), 16) << report_field(values[k], 9)
                << "\n";
        }
    } else {
        out << "  results: none, as a value is missing or unreadable\n";
    }

    out << "  tervox, run " << (checked.folder.empty() ? "on this data" : "in " + checked.folder)
        << ": " << run_summary(check.prediction) << "\n";
    std::string_view lines = check.prediction.standard_error;
    while (!lines.empty()) {
        const std::size_t end = lines.find('\n');
        out << "    " << lines.substr(0, end) << "\n";
        lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
    }

    for (const Problem& problem : check.problems) {
        const std::string where = position(checked.label, problem);
        out << where << " " << (problem.severity == Severity::error ? "error" : "warning") << ": "
            << problem.message << "\n";
        if (!problem.hint.empty()) {
            out << where << " note: " << problem.hint << "\n";
        }
    }
}

} // namespace check
