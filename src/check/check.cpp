// SPDX-License-Identifier: MIT
// One data file checked: the run made in memory, the hull's figures, the
// findings of every room in order, and what directives and settings
// switch off.
#include "check/check.hpp"

#include "check/findings.hpp"
#include "check/fixes.hpp"
#include "check/prediction.hpp"
#include "check/value_text.hpp"
#include "hydro/run_files.hpp"
#include "recio/units.hpp" // the unit numbers

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace check {
namespace {

// A directive in a value record's comment columns (13 on), which tervox
// never reads. Its one form:
//
//   tervox-check: disable=ID[,ID...]       the findings off at that line
//   tervox-check: disable-file=ID[,ID...]  the findings off in the whole file
//
// "tervox-check:" in lower case, one or more blanks, "disable=" or
// "disable-file=", then ids joined by commas without blanks; the list ends
// at a blank or at the end of the record. Anything else that names
// tervox-check (in any case) is a directive not understood, and a warning
// at its place says so, so that nobody believes a finding off that is not.
// Errors (tervox stops) cannot be switched off: a directive that names one
// is a warning as well. A caption line is never read for directives.
constexpr std::string_view DIRECTIVE = "tervox-check:";
constexpr std::string_view DIRECTIVE_WORD = "tervox-check";
constexpr std::string_view DISABLE = "disable=";
constexpr std::string_view DISABLE_FILE = "disable-file=";
constexpr std::size_t COMMENT_COLUMN = FIELD_COLUMNS; // columns 13 on, counted from 0

// What the directives switch off, gathered over all values before check_file filters the findings.
// A pair in at_line matches only a finding with that very line and id.
struct Switches {
    std::set<FindingId> in_file;
    std::set<std::pair<std::size_t, FindingId>> at_line;
};

// Changes ASCII letters only, whatever the locale; the bytes of other characters pass through as
// they are.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Where `text` names tervox-check in any case, or npos.
std::size_t find_directive_word(std::string_view text) {
    // The sum stands on the left because subtracting 12 from the size of a shorter text would wrap
    // around.
    for (std::size_t at = 0; at + DIRECTIVE_WORD.size() <= text.size(); ++at) {
        bool same = true;
        for (std::size_t k = 0; k < DIRECTIVE_WORD.size() && same; ++k) {
            same = lower(text[at + k]) == DIRECTIVE_WORD[k];
        }
        if (same) {
            return at;
        }
    }
    return std::string_view::npos;
}

class DirectiveReader {
public:
    DirectiveReader(const ValueRead& value, Findings& findings, Switches& switches)
        : value_(value), findings_(findings), switches_(switches) {}

    void read() {
        const std::string_view record = value_.record;
        if (record.size() > COMMENT_COLUMN) {
            const std::string_view comment = record.substr(COMMENT_COLUMN);
            const std::size_t at = find_directive_word(comment);
            if (at != std::string_view::npos) {
                directive(comment.substr(at));
            }
        }
        const std::size_t in_caption = find_directive_word(value_.caption);
        if (in_caption != std::string_view::npos) {
            findings_.add(
                FindingId::unknown_directive, value_.line - 1, in_caption + 1,
                Text::directive_in_caption,
                {Text::directive_in_caption_hint, {arg("line", std::to_string(value_.line))}});
        }
    }

private:
    // Columns count from 1. `part` must be a view into value_.record, because the column is the
    // distance between the two pointers: a part that starts 14 bytes in is at column 15. An empty
    // part still has its place.
    std::size_t column_of(std::string_view part) const {
        return static_cast<std::size_t>(part.data() - value_.record.data()) + 1;
    }

    void not_understood(std::string_view at, Text reason) {
        findings_.add(FindingId::unknown_directive, value_.line, column_of(at),
                      {Text::directive_not_understood, {arg("reason", Message(reason))}},
                      Text::directive_not_understood_hint);
    }

    void directive(std::string_view text) {
        // The word was found in any case, but here it must be lower case with its colon:
        // "Tervox-Check:" and "tervox-check disable=" both end here.
        if (!text.starts_with(DIRECTIVE)) {
            not_understood(text, Text::directive_reason_spelling);
            return;
        }
        std::string_view rest = text.substr(DIRECTIVE.size());
        const std::size_t blanks = rest.find_first_not_of(' ');
        // 0 means that something follows the colon directly; npos means that nothing but blanks
        // follows, or nothing at all.
        if (blanks == 0 || blanks == std::string_view::npos) {
            not_understood(text, Text::directive_reason_blank);
            return;
        }
        rest.remove_prefix(blanks);
        // The order of the two tests does not matter: "disable-file=" does not start with
        // "disable=", as the two differ at the eighth character.
        const bool whole_file = rest.starts_with(DISABLE_FILE);
        if (!whole_file && !rest.starts_with(DISABLE)) {
            not_understood(rest, Text::directive_reason_form);
            return;
        }
        rest.remove_prefix(whole_file ? DISABLE_FILE.size() : DISABLE.size());
        // Without a blank, find gives npos and the list runs to the end of the record. Words after
        // the first blank are plain comment.
        std::string_view list = rest.substr(0, rest.find(' '));
        if (list.empty()) {
            not_understood(rest, Text::directive_reason_missing_id);
            return;
        }
        // Every id is weighed before any is taken: a list with a gap in it
        // switches nothing off.
        std::vector<std::pair<std::string_view, FindingId>> ids;
        bool understood = true;
        // Takes one name a turn and stops after the name that no comma follows. In
        // "kg-negative,,keel-draught" the second name is empty, so the gap is reported and neither
        // id is switched off. A trailing comma leaves an empty last name and is reported the same
        // way.
        for (std::string_view names = list;;) {
            const std::size_t comma = names.find(',');
            const std::string_view name = names.substr(0, comma);
            if (name.empty()) {
                not_understood(name, Text::directive_reason_missing_id);
                understood = false;
            } else if (const std::optional<FindingId> id = finding_named(name)) {
                // The name is kept beside its id, since its position gives the column if the id
                // turns out to be an error.
                ids.emplace_back(name, *id);
            } else {
                findings_.add(FindingId::unknown_directive, value_.line, column_of(name),
                              {Text::unknown_directive, {arg("name", quoted(name))}},
                              Text::unknown_directive_hint);
                understood = false;
            }
            if (comma == std::string_view::npos) {
                break;
            }
            names.remove_prefix(comma + 1);
        }
        if (!understood) {
            return;
        }
        for (const auto& [name, id] : ids) {
            // An error is refused on its own, unlike a gap or an unknown name:
            // "disable=unreadable-value,kg-negative" warns about the first and still switches off
            // the second.
            if (finding_kind(id).level == Level::error) {
                findings_.add(FindingId::unknown_directive, value_.line, column_of(name),
                              {Text::directive_error_kept, {arg("name", quoted(name))}},
                              Text::directive_error_kept_hint);
            } else if (whole_file) {
                switches_.in_file.insert(id);
            } else {
                switches_.at_line.insert({value_.line, id});
            }
        }
    }

    const ValueRead& value_;
    Findings& findings_;
    Switches& switches_;
};

Switches directives(const FileCheck& check, Findings& findings) {
    Switches switches;
    for (const ValueRead& value : check.values) {
        if (value.line != 0) {
            DirectiveReader(value, findings, switches).read();
        }
    }
    return switches;
}

// The warnings of the judgement of the ship (the findings on the values
// against each other) at `line`, or at every line where `line` is 0.
std::size_t judged(const std::vector<Problem>& problems, std::size_t line = 0) {
    return static_cast<std::size_t>(
        std::count_if(problems.begin(), problems.end(), [line](const Problem& p) {
            return finding_kind(p.id).concern == Concern::hull && p.level() != Level::note &&
                   (line == 0 || p.line == line);
        }));
}

std::size_t results_warned(const std::vector<Problem>& problems) {
    return static_cast<std::size_t>(
        std::count_if(problems.begin(), problems.end(), [](const Problem& p) {
            return finding_kind(p.id).concern == Concern::results && p.level() != Level::note;
        }));
}

FileCheck check_in_full(std::string_view bytes, const Folder& folder, const CheckSettings& settings,
                        bool cut, bool weigh);

// The judgement of the ship on the values as read. (Among the findings of
// a file it speaks only where every value reads as written.)
std::vector<Problem> judgement_of(const FileCheck& check) {
    std::vector<Problem> found;
    Findings findings(found);
    hull_findings(check, findings);
    return found;
}

// The number of a field without its point with the point placed before
// each of its digits in turn, the last place first ("4800" -> "4800.",
// ".4800", "4.800", "48.00", "480.0"): the numbers a lost point (or a lost
// "0.") may have meant.
std::vector<std::string> points_placed(std::string_view field) {
    const std::string_view text = trimmed(field);
    std::vector<std::string> numbers;
    if (text.empty() || text.find_first_of("EeDd. ") != std::string_view::npos) {
        return numbers;
    }
    numbers.push_back(std::string(text) + ".");
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (is_digit(text[at]) && (at == 0 || is_digit(text[at - 1]))) {
            numbers.push_back(std::string(text.substr(0, at)) + "." + std::string(text.substr(at)));
        }
    }
    return numbers;
}

// The unsafe fixes weighed by the judgement of the ship in this same run.
// Where a value is read otherwise than written (a finding on how it is
// written), the judgement's own suggestions and those on values and
// results stand on that reading: none is offered until the field is
// mended. The unsafe fixes of the findings on how values are written stand
// only where the file each makes is judged no worse (no warning of the
// ship's at the lines it mends, no more warnings of the ship or the results
// in all). A value without its point, judged wrong as read, is offered the
// one place of its point that the judgement finds fitting (fewer warnings
// of the ship, none at its line; none offered where no place or more than
// one fits); judged right as read, it is written plainly, which changes
// nothing tervox reads.
void weigh_suggestions(std::string_view bytes, const Folder& folder, const CheckSettings& settings,
                       bool cut, FileCheck& check) {
    if (std::none_of(check.problems.begin(), check.problems.end(), [](const Problem& p) {
            return p.fix && p.fix->applicability == Applicability::unsafe;
        })) {
        return;
    }
    const std::vector<Problem> as_read = judgement_of(check);
    const std::size_t judged_before = judged(as_read);
    const std::size_t results_before = results_warned(check.problems);
    const auto fits = [&](const Fix& fix, bool better) {
        const std::optional<std::string> mended = apply_fix(bytes, fix);
        if (!mended) {
            return false;
        }
        const FileCheck after = check_in_full(*mended, folder, settings, cut, false);
        const std::vector<Problem> judged_after = judgement_of(after);
        return (better ? judged(judged_after) < judged_before
                       : judged(judged_after) <= judged_before) &&
               results_warned(after.problems) <= results_before &&
               std::none_of(fix.edits.begin(), fix.edits.end(),
                            [&](const Edit& e) { return judged(judged_after, e.line) > 0; });
    };
    const bool misread =
        std::any_of(check.problems.begin(), check.problems.end(), [](const Problem& p) {
            return finding_kind(p.id).concern == Concern::field && p.level() != Level::note;
        });
    for (Problem& p : check.problems) {
        if (!p.fix || p.fix->applicability != Applicability::unsafe) {
            continue;
        }
        if (finding_kind(p.id).concern != Concern::field) {
            if (misread) {
                p.fix.reset();
            }
            continue;
        }
        if (p.id != FindingId::no_decimal_point) {
            if (!fits(*p.fix, false)) {
                p.fix.reset();
            }
            continue;
        }
        p.fix.reset();
        const auto value = std::find_if(check.values.begin(), check.values.end(),
                                        [&](const ValueRead& v) { return v.line == p.line; });
        if (value == check.values.end()) {
            continue;
        }
        if (judged(as_read, p.line) == 0) {
            p.fix = as_read_fix(*value);
            continue;
        }
        std::size_t fitting = 0;
        for (const std::string& number : points_placed(value->field)) {
            std::optional<Fix> fix = number_fix(*value, number, Applicability::unsafe);
            if (fix && fits(*fix, true)) {
                ++fitting;
                p.fix = std::move(fix);
            }
        }
        if (fitting != 1) {
            p.fix.reset();
        }
    }
}

FileCheck check_in_full(std::string_view bytes, const Folder& folder, const CheckSettings& settings,
                        bool cut, bool weigh) {
    FileCheck check;
    const std::size_t feed = bytes.find('\n');
    if (bytes.ends_with('\r') ||
        (feed != std::string_view::npos && feed > 0 && bytes[feed - 1] == '\r')) {
        check.last_line_end = bytes.ends_with('\r') ? "\n" : "\r\n";
    }
    const std::size_t last_feed = bytes.rfind('\n');
    check.last_line_bytes =
        last_feed == std::string_view::npos ? bytes.size() : bytes.size() - last_feed - 1;
    for (std::size_t at = bytes.size() - check.last_line_bytes; at < bytes.size(); ++at) {
        if (bytes[at] == '\r') {
            check.last_line_carriage_returns.push_back(at - (bytes.size() - check.last_line_bytes) +
                                                       1);
        }
    }
    run_in_memory(bytes, folder, check, cut);
    check.hull = hull_figures(check);

    std::vector<Problem> found;
    Findings findings(found);
    run_findings(check, folder, findings);
    const FieldScan scan = field_findings(check, findings);
    value_findings(check, scan, findings);
    hull_findings(check, findings);
    result_findings(check, findings);
    const Switches switches = directives(check, findings);

    std::copy_if(
        found.begin(), found.end(), std::back_inserter(check.problems), [&](const Problem& p) {
            // An error is never switched off: tervox stops on it.
            return p.level() == Level::error ||
                   (!settings.disabled.contains(p.id) && !switches.in_file.contains(p.id) &&
                    !switches.at_line.contains({p.line, p.id}));
        });
    if (weigh) {
        weigh_suggestions(bytes, folder, settings, cut, check);
    }
    std::stable_sort(check.problems.begin(), check.problems.end(),
                     [](const Problem& a, const Problem& b) {
                         return a.line != b.line ? a.line < b.line : a.column < b.column;
                     });
    return check;
}

} // namespace

void Findings::add(FindingId id, std::size_t line, std::size_t column, Message message,
                   Message hint, std::optional<Fix> fix) {
    problems_.push_back({id, line, column, std::move(message), std::move(hint), std::move(fix)});
}

void Findings::explain(std::vector<Explanation> explanations) {
    if (!problems_.empty()) {
        problems_.back().explanations = std::move(explanations);
        problems_.back().weighed = true;
    }
}

// Sees only what has been added so far, so the answer depends on which rooms have already run.
bool Findings::found(FindingId id) const {
    return std::any_of(problems_.begin(), problems_.end(),
                       [id](const Problem& p) { return p.id == id; });
}

// The level must be equal: asking for warnings does not count errors.
bool Findings::found(Concern concern, Level level) const {
    return std::any_of(problems_.begin(), problems_.end(), [&](const Problem& p) {
        return finding_kind(p.id).concern == concern && p.level() == level;
    });
}

// Errors count here as well as warnings. Left out are notes, findings without a line, and faults
// in directives, which say nothing about the value itself. The set gives each line once, in
// ascending order.
std::vector<std::size_t> Findings::lines_of_warnings() const {
    std::set<std::size_t> lines;
    for (const Problem& p : problems_) {
        if (p.line != 0 && p.level() != Level::note && p.id != FindingId::unknown_directive) {
            lines.insert(p.line);
        }
    }
    return {lines.begin(), lines.end()};
}

// The values lie in one row: the particulars first, then a half-breadth for each station, then the
// multipliers. These three accessors do not check the index, so the caller must know that the
// value is there.
const ValueRead& particular(const FileCheck& check, hydro::Quantity quantity) {
    return check.values[static_cast<std::size_t>(quantity)];
}

const ValueRead& half_breadth(const FileCheck& check, std::size_t k) {
    return check.values[hydro::PARTICULARS + k];
}

const ValueRead& multiplier(const FileCheck& check, std::size_t k) {
    return check.values[hydro::PARTICULARS + hydro::STATIONS + k];
}

std::size_t column_of(const ValueRead& value) {
    return first_column(value.field);
}

// Keeps the order and the zeros, so entry k is the line of value k.
std::vector<std::size_t> value_lines(const FileCheck& check) {
    std::vector<std::size_t> lines(check.values.size());
    std::transform(check.values.begin(), check.values.end(), lines.begin(),
                   [](const ValueRead& value) { return value.line; });
    return lines;
}

bool all_read(const FileCheck& check) {
    // The count is tested as well, because all_of is true for an empty or cut-off row whose values
    // were all read.
    return check.values.size() == hydro::DATA_VALUES &&
           std::all_of(check.values.begin(), check.values.end(),
                       [](const ValueRead& v) { return v.value.has_value(); });
}

std::string_view ValueRead::written() const {
    return std::string_view(record).substr(0, std::min(record.size(), FIELD_COLUMNS));
}

bool FileCheck::has(Level level) const {
    return std::any_of(problems.begin(), problems.end(),
                       [level](const Problem& p) { return p.level() == level; });
}

Folder writable_folder(std::string_view directory, char separator,
                       recio::StatusWidth status_width) {
    Folder folder;
    folder.data_name = std::string(directory) + separator + std::string(hydro::DATA_FILE_NAME);
    folder.report_name = std::string(directory) + separator + std::string(hydro::REPORT_FILE_NAME);
    folder.status_width = status_width;
    return folder;
}

std::optional<RunStop> stop_at_open(const Folder& folder) {
    const auto stop = hydro::open_in_run_order([&](const hydro::RunFile& file) {
        return file.unit == recio::DATA_UNIT ? folder.data_open_error : folder.report_open_error;
    });
    if (!stop) {
        return std::nullopt;
    }
    return RunStop{stop->failure, stop->file.unit, 0, false};
}

FileCheck check_unopened(const Folder& folder) {
    FileCheck check;
    predict(stop_at_open(folder), folder, check.prediction);
    Findings findings(check.problems);
    run_findings(check, folder, findings);
    return check;
}

FileCheck check_file(std::string_view bytes, const Folder& folder, const CheckSettings& settings,
                     bool cut) {
    return check_in_full(bytes, folder, settings, cut, true);
}

} // namespace check
