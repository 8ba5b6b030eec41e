// SPDX-License-Identifier: MIT
#include "check/output.hpp"
#include "check/prediction.hpp"
#include "check/value_text.hpp"
#include "hydro/report_layouts.hpp"

#include <string_view>

namespace check {
namespace {

constexpr std::size_t NAME_WIDTH = 30;
constexpr std::size_t TEXT_WIDTH = 16;
constexpr std::size_t LINE_NUMBER_WIDTH = 6;
constexpr std::size_t RESULT_NAME_WIDTH = 16;
// Findings of one id on this many values in a row are shown as one.
constexpr std::size_t GROUPED = 3;
constexpr std::size_t LINES_LISTED = 6;

void append_padded(std::string& out, std::string_view text, std::size_t width) {
    out += text;
    if (text.size() < width) {
        out.append(width - text.size(), ' ');
    }
}

std::string position(const std::string& label, const Problem& problem) {
    if (problem.line == 0) {
        return label + ":";
    }
    return label + ":" + std::to_string(problem.line) + ":" + std::to_string(problem.column) + ":";
}

void append_problem(std::string& out, const std::string& where, const Problem& problem,
                    const std::string& message) {
    out += where;
    out += ' ';
    out += level_word(problem.level());
    out += ": ";
    out += message;
    out += " [";
    out += finding_kind(problem.id).name;
    out += "]\n";
    if (!problem.hint.empty()) {
        out += where + " note: " + problem.hint + "\n";
    }
}

// "lines 60, 64, 66, ..., 100"
std::string line_list(const std::vector<Problem>& problems, std::size_t first, std::size_t end) {
    std::string list = "lines ";
    const std::size_t count = end - first;
    for (std::size_t i = first; i < end; ++i) {
        const std::size_t place = i - first;
        if (count > LINES_LISTED && place == LINES_LISTED - 1) {
            list += "..., " + std::to_string(problems[end - 1].line);
            break;
        }
        list += (place == 0 ? "" : ", ") + std::to_string(problems[i].line);
    }
    return list;
}

void append_problems(std::string& out, const Checked& checked) {
    const std::vector<Problem>& problems = checked.check.problems;
    for (std::size_t i = 0; i < problems.size();) {
        // The run of findings of this id on values, one after another.
        std::size_t end = i + 1;
        while (end < problems.size() && problems[end].id == problems[i].id &&
               problems[end].line != 0 && problems[i].line != 0) {
            ++end;
        }
        if (end - i >= GROUPED) {
            const FindingKind& kind = finding_kind(problems[i].id);
            append_problem(out, position(checked.label, problems[i]), problems[i],
                           std::to_string(end - i) + " values: " + std::string(kind.summary) +
                               ": " + line_list(problems, i, end) +
                               "; the first: " + problems[i].message);
        } else {
            for (std::size_t k = i; k < end; ++k) {
                append_problem(out, position(checked.label, problems[k]), problems[k],
                               problems[k].message);
            }
        }
        i = end;
    }
}

void append_values(std::string& out, const FileCheck& check) {
    out += "  line  ";
    append_padded(out, "value", NAME_WIDTH);
    append_padded(out, "columns 1-12", TEXT_WIDTH);
    out += "tervox uses\n";
    for (const ValueRead& value : check.values) {
        const std::string number = value.line == 0 ? "-" : std::to_string(value.line);
        out.append(number.size() < LINE_NUMBER_WIDTH ? LINE_NUMBER_WIDTH - number.size() : 0, ' ');
        out += number;
        out += "  ";
        append_padded(out, describe(value.what), NAME_WIDTH);
        append_padded(out, value.line == 0 ? std::string() : quoted(value.written()), TEXT_WIDTH);
        out += value.line == 0 ? "(not in the file)"
               : value.value   ? shortest_decimal(*value.value)
                               : "(unreadable)";
        out += '\n';
    }
}

void append_results(std::string& out, const FileCheck& check) {
    if (!check.results) {
        out += "  results: none, as a value is missing or unreadable\n";
        return;
    }
    const hydro::HydrostaticResults& r = *check.results;
    const float values[] = {r.waterplane_area, r.kb, r.bm, r.gm};
    out += check.prediction.stop
               ? "  results (the report will not show them: the run stops first):\n"
               : "  results, as the report will show them:\n";
    for (std::size_t k = 0; k < hydro::RESULT_NAMES.size(); ++k) {
        out += "    ";
        append_padded(out, hydro::RESULT_NAMES[k], RESULT_NAME_WIDTH);
        out += report_field(values[k], hydro::VALUE_FIELD_WIDTH);
        out += '\n';
    }
}

void append_prediction(std::string& out, const Checked& checked, bool brief) {
    out += (brief ? checked.label + ": " : std::string("  ")) + "tervox, run " +
           (checked.folder.empty() ? "on this data" : "in " + checked.folder) +
           (checked.folder_assumed ? " (with a writable tervox.out assumed there)" : "") + ": " +
           run_summary(checked.check.prediction) + "\n";
    std::string_view lines = checked.check.prediction.standard_error;
    while (!lines.empty()) {
        const std::size_t end = lines.find('\n');
        out += "    ";
        out += lines.substr(0, end);
        out += '\n';
        lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
    }
}

} // namespace

void append_text(std::string& out, const Checked& checked, bool brief) {
    const FileCheck& check = checked.check;
    if (!brief) {
        out += checked.label + ": " + std::to_string(check.lines) + " complete line" +
               (check.lines == 1 ? "" : "s") + "; tervox reads " +
               std::to_string(hydro::DATA_RECORDS) + "\n";
        append_values(out, check);
        append_results(out, check);
    }
    append_prediction(out, checked, brief);
    append_problems(out, checked);
}

int exit_status_of(const FileCheck& check) {
    return check.has(Level::error) ? STOPS : check.has(Level::warning) ? WARNINGS : CLEAN;
}

void Tally::count(int status) {
    switch (status) {
    case CLEAN:
        ++clean;
        break;
    case WARNINGS:
        ++warnings;
        break;
    case STOPS:
        ++stops;
        break;
    default:
        ++unreadable;
        break;
    }
}

std::string tally_line(const Tally& tally) {
    const std::size_t files = tally.clean + tally.warnings + tally.stops + tally.unreadable;
    std::string line = std::to_string(files) + " files: " + std::to_string(tally.clean) +
                       " clean, " + std::to_string(tally.warnings) + " with warnings, " +
                       std::to_string(tally.stops) + " would stop";
    if (tally.unreadable != 0) {
        line += ", " + std::to_string(tally.unreadable) + " unreadable";
    }
    return line + "\n";
}

} // namespace check
