// SPDX-License-Identifier: MIT
#include "check/output.hpp"
#include "check/prediction.hpp"
#include "check/value_text.hpp"
#include "check/waterline.hpp"
#include "hydro/report_layouts.hpp"

#include <string_view>

namespace check {
namespace {

// A heading row writes two spaces and then the six-wide line-number column, while a value row
// writes the number right-aligned in six and then two spaces. Both spend eight characters before
// the name, so a change to one layout needs the same change to the other.
constexpr std::size_t NAME_WIDTH = 30;
constexpr std::size_t TEXT_WIDTH = 16;
constexpr std::size_t LINE_NUMBER_WIDTH = 6;
constexpr std::size_t RESULT_NAME_WIDTH = 16;
// Findings of one id on this many values in a row are shown as one.
constexpr std::size_t GROUPED = 3;

std::string position(const std::string& label, const Problem& problem) {
    if (problem.line == 0) {
        return label + ":";
    }
    return label + ":" + std::to_string(problem.line) + ":" + std::to_string(problem.column) + ":";
}

// The message is passed apart from the problem so that a grouped run can put its own words beside
// the level, kind and hint of the run's first problem. A hint repeats the position, so that the
// note line can be read by itself.
void append_problem(std::string& out, const std::string& where, const Problem& problem,
                    const Message& message, Language language) {
    out += where;
    out += ' ';
    out += level_word(problem.level());
    out += ": ";
    render_into(out, message, language);
    out += " [";
    out += finding_kind(problem.id).name;
    out += "]\n";
    if (!problem.hint.empty()) {
        out += where;
        out += " note: ";
        render_into(out, problem.hint, language);
        out += '\n';
    }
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
        // Four neighbouring findings of one id become one entry carrying their count and lines;
        // two are written one by one. Only the first finding's message and hint appear in a
        // grouped entry.
        if (end - i >= GROUPED) {
            const FindingKind& kind = finding_kind(problems[i].id);
            std::vector<std::size_t> lines;
            for (std::size_t k = i; k < end; ++k) {
                lines.push_back(problems[k].line);
            }
            const Message group(Text::text_group,
                                {arg("count", std::to_string(end - i)),
                                 arg("summary", kind.summary),
                                 arg("lines", line_list(lines, value_lines(checked.check))),
                                 arg("first", problems[i].message)});
            append_problem(out, position(checked.label, problems[i]), problems[i], group,
                           checked.language);
        } else {
            for (std::size_t k = i; k < end; ++k) {
                append_problem(out, position(checked.label, problems[k]), problems[k],
                               problems[k].message, checked.language);
            }
        }
        // end is at least i + 1, so the loop, which has no increment of its own, moves on each
        // time.
        i = end;
    }
}

void append_values(std::string& out, const FileCheck& check, Language language) {
    out += "  ";
    append_padded(out, render(Text::text_heading_line, language), LINE_NUMBER_WIDTH);
    append_padded(out, render(Text::text_heading_value, language), NAME_WIDTH);
    append_padded(out, render(Text::text_heading_columns, language), TEXT_WIDTH);
    render_into(out, Text::text_heading_uses, language);
    out += '\n';
    for (const ValueRead& value : check.values) {
        const std::string number = value.line == 0 ? "-" : std::to_string(value.line);
        // The sizes are unsigned, so the comparison must come before the subtraction: "12" gets
        // four spaces, and a number of six digits or more gets none instead of a huge wrapped
        // count.
        out.append(number.size() < LINE_NUMBER_WIDTH ? LINE_NUMBER_WIDTH - number.size() : 0, ' ');
        out += number;
        out += "  ";
        append_padded(out, render(describe_in_table(value.what), language), NAME_WIDTH);
        append_padded(out, value.line == 0 ? std::string() : quoted(value.written()), TEXT_WIDTH);
        // Absence is tested first, so that a value with no line is reported as not in the file,
        // and "unreadable" is kept for text that is there but gave no number.
        if (value.line == 0) {
            render_into(out, Text::text_not_in_file, language);
        } else if (value.value) {
            out += shortest_decimal(*value.value);
        } else {
            render_into(out, Text::text_unreadable, language);
        }
        out += '\n';
    }
}

void append_results(std::string& out, const FileCheck& check, Language language) {
    out += "  ";
    if (!check.results) {
        render_into(out, Text::text_no_results, language);
        out += '\n';
        return;
    }
    const hydro::HydrostaticResults& r = *check.results;
    // The order must be that of hydro::RESULT_NAMES and result_name, since the loop below pairs
    // them by index and takes its bound from RESULT_NAMES; a result added there needs its entry
    // here.
    const float values[] = {r.waterplane_area, r.kb, r.bm, r.gm};
    // Results and a stop can occur together, because reading goes on past the place where the run
    // would stop; the heading then has its own wording.
    render_into(out, check.prediction.stop ? Text::text_results_stopped : Text::text_results,
                language);
    out += '\n';
    for (std::size_t k = 0; k < hydro::RESULT_NAMES.size(); ++k) {
        out += "    ";
        append_padded(out, render(result_name(k), language), RESULT_NAME_WIDTH);
        out += report_field(values[k], hydro::VALUE_FIELD_WIDTH);
        out += '\n';
    }
}

// The wording depends on whether a folder is named and whether it was assumed. The folder argument
// is added under the same test that picks a wording for a run in a folder, so the two must change
// together.
void append_prediction(std::string& out, const Checked& checked, bool brief) {
    const Text where =
        checked.folder.empty()
            ? (checked.folder_assumed ? Text::text_run_data_assumed : Text::text_run_data)
            : (checked.folder_assumed ? Text::text_run_in_assumed : Text::text_run_in);
    Message line(where, {arg("summary", run_summary(checked.check.prediction))});
    if (!checked.folder.empty()) {
        line.args.push_back(arg("folder", checked.folder));
    }
    // In brief output the line with the file's label is left out, so the prediction line carries
    // the label itself.
    out += brief ? checked.label + ": " : std::string("  ");
    render_into(out, line, checked.language);
    out += '\n';
    std::string_view lines = checked.check.prediction.standard_error;
    while (!lines.empty()) {
        const std::size_t end = lines.find('\n');
        out += "    ";
        out += lines.substr(0, end);
        out += '\n';
        // A last line without a newline must be consumed whole: npos + 1 wraps to 0, which would
        // remove nothing and repeat the line forever. With "a\nb\n" the view goes to "b\n" and
        // then to empty, so the final newline adds no blank line.
        lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
    }
}

} // namespace

// Brief output keeps just the prediction and the problems; working has no effect there, as it is
// looked at only within the full output.
void append_text(std::string& out, const Checked& checked, bool brief, bool working) {
    const FileCheck& check = checked.check;
    if (!brief) {
        out += checked.label + ": ";
        render_into(out,
                    {check.lines == 1 ? Text::text_lines_one : Text::text_lines,
                     {arg("lines", std::to_string(check.lines)),
                      arg("records", std::to_string(hydro::DATA_RECORDS))}},
                    checked.language);
        out += '\n';
        append_values(out, check, checked.language);
        append_results(out, check, checked.language);
        append_particulars(out, check, checked.language);
        if (working) {
            append_working(out, check, checked.language);
        }
    }
    append_prediction(out, checked, brief);
    append_problems(out, checked);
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
    // Any status other than the three above counts as unreadable, so a new status needs its own
    // case to be tallied apart.
    default:
        ++unreadable;
        break;
    }
}

std::string tally_line(const Tally& tally, Language language) {
    const std::size_t files = tally.clean + tally.warnings + tally.stops + tally.unreadable;
    std::vector<Arg> args{
        arg("files", std::to_string(files)), arg("clean", std::to_string(tally.clean)),
        arg("warnings", std::to_string(tally.warnings)), arg("stops", std::to_string(tally.stops))};
    // The unreadable count is passed on the same condition that selects the wording for it below;
    // with none, the shorter sentence is used, though the total always includes all four counts.
    if (tally.unreadable != 0) {
        args.push_back(arg("unreadable", std::to_string(tally.unreadable)));
    }
    return render({tally.unreadable != 0 ? Text::text_tally_unreadable : Text::text_tally,
                   std::move(args)},
                  language) +
           "\n";
}

} // namespace check
