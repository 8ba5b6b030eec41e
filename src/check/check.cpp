// SPDX-License-Identifier: MIT
// One data file checked: the run made in memory, the hull's figures, the
// findings of every room in order, and what directives and settings
// switch off.
#include "check/check.hpp"

#include "check/findings.hpp"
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
constexpr std::size_t COMMENT_COLUMN = 12; // columns 13 on, counted from 0

struct Switches {
    std::set<FindingId> in_file;
    std::set<std::pair<std::size_t, FindingId>> at_line;
};

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Where `text` names tervox-check in any case, or npos.
std::size_t find_directive_word(std::string_view text) {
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
    std::size_t column_of(std::string_view part) const {
        return static_cast<std::size_t>(part.data() - value_.record.data()) + 1;
    }

    void not_understood(std::string_view at, Text reason) {
        findings_.add(FindingId::unknown_directive, value_.line, column_of(at),
                      {Text::directive_not_understood, {arg("reason", Message(reason))}},
                      Text::directive_not_understood_hint);
    }

    void directive(std::string_view text) {
        if (!text.starts_with(DIRECTIVE)) {
            not_understood(text, Text::directive_reason_spelling);
            return;
        }
        std::string_view rest = text.substr(DIRECTIVE.size());
        const std::size_t blanks = rest.find_first_not_of(' ');
        if (blanks == 0 || blanks == std::string_view::npos) {
            not_understood(text, Text::directive_reason_blank);
            return;
        }
        rest.remove_prefix(blanks);
        const bool whole_file = rest.starts_with(DISABLE_FILE);
        if (!whole_file && !rest.starts_with(DISABLE)) {
            not_understood(rest, Text::directive_reason_form);
            return;
        }
        rest.remove_prefix(whole_file ? DISABLE_FILE.size() : DISABLE.size());
        std::string_view list = rest.substr(0, rest.find(' '));
        if (list.empty()) {
            not_understood(rest, Text::directive_reason_missing_id);
            return;
        }
        // Every id is weighed before any is taken: a list with a gap in it
        // switches nothing off.
        std::vector<std::pair<std::string_view, FindingId>> ids;
        bool understood = true;
        for (std::string_view names = list;;) {
            const std::size_t comma = names.find(',');
            const std::string_view name = names.substr(0, comma);
            if (name.empty()) {
                not_understood(name, Text::directive_reason_missing_id);
                understood = false;
            } else if (const std::optional<FindingId> id = finding_named(name)) {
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

bool Findings::found(FindingId id) const {
    return std::any_of(problems_.begin(), problems_.end(),
                       [id](const Problem& p) { return p.id == id; });
}

bool Findings::found(Concern concern, Level level) const {
    return std::any_of(problems_.begin(), problems_.end(), [&](const Problem& p) {
        return finding_kind(p.id).concern == concern && p.level() == level;
    });
}

std::vector<std::size_t> Findings::lines_of_warnings() const {
    std::set<std::size_t> lines;
    for (const Problem& p : problems_) {
        if (p.line != 0 && p.level() != Level::note && p.id != FindingId::unknown_directive) {
            lines.insert(p.line);
        }
    }
    return {lines.begin(), lines.end()};
}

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

std::vector<std::size_t> value_lines(const FileCheck& check) {
    std::vector<std::size_t> lines(check.values.size());
    std::transform(check.values.begin(), check.values.end(), lines.begin(),
                   [](const ValueRead& value) { return value.line; });
    return lines;
}

bool all_read(const FileCheck& check) {
    return check.values.size() == hydro::DATA_VALUES &&
           std::all_of(check.values.begin(), check.values.end(),
                       [](const ValueRead& v) { return v.value.has_value(); });
}

std::string_view ValueRead::written() const {
    constexpr std::size_t FIELD_COLUMNS = 12;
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
    std::stable_sort(check.problems.begin(), check.problems.end(),
                     [](const Problem& a, const Problem& b) {
                         return a.line != b.line ? a.line < b.line : a.column < b.column;
                     });
    return check;
}

} // namespace check
