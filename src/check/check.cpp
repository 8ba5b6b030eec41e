// SPDX-License-Identifier: MIT
// One data file checked: the run made in memory, the hull's figures, the
// findings of every room in order, and what directives and settings
// switch off.
#include "check/check.hpp"

#include "check/findings.hpp"
#include "check/prediction.hpp"
#include "check/value_text.hpp"

#include <algorithm>

namespace check {
namespace {

// A directive in a value record's comment columns (13 on), which tervox
// never reads: "tervox-check: disable=ID[,ID...]" switches the findings
// off at that line, "tervox-check: disable-file=ID[,ID...]" in the whole file.
constexpr std::string_view DIRECTIVE = "tervox-check:";
constexpr std::string_view DISABLE = "disable=";
constexpr std::string_view DISABLE_FILE = "disable-file=";
constexpr std::size_t COMMENT_COLUMN = 12; // columns 13 on, counted from 0

struct Switches {
    std::set<FindingId> in_file;
    std::set<std::pair<std::size_t, FindingId>> at_line;
};

Switches directives(const FileCheck& check, Findings& findings) {
    Switches switches;
    for (const ValueRead& value : check.values) {
        if (value.record.size() <= COMMENT_COLUMN) {
            continue;
        }
        const std::string_view comment = std::string_view(value.record).substr(COMMENT_COLUMN);
        const std::size_t at = comment.find(DIRECTIVE);
        if (at == std::string_view::npos) {
            continue;
        }
        std::string_view rest = trimmed(comment.substr(at + DIRECTIVE.size()));
        const bool whole_file = rest.starts_with(DISABLE_FILE);
        if (!whole_file && !rest.starts_with(DISABLE)) {
            continue;
        }
        rest.remove_prefix(whole_file ? DISABLE_FILE.size() : DISABLE.size());
        rest = rest.substr(0, rest.find(' '));
        while (!rest.empty()) {
            const std::string_view name = rest.substr(0, rest.find(','));
            const auto column = static_cast<std::size_t>(name.data() - value.record.data()) + 1;
            if (const std::optional<FindingId> id = finding_named(name)) {
                if (whole_file) {
                    switches.in_file.insert(*id);
                } else {
                    switches.at_line.insert({value.line, *id});
                }
            } else {
                findings.add(FindingId::unknown_directive, value.line, column,
                             {Text::unknown_directive, {arg("name", quoted(name))}},
                             Text::unknown_directive_hint);
            }
            rest.remove_prefix(std::min(rest.size(), name.size() + 1));
        }
    }
    return switches;
}

} // namespace

void Findings::add(FindingId id, std::size_t line, std::size_t column, Message message,
                   Message hint, std::optional<Fix> fix) {
    problems_.push_back({id, line, column, std::move(message), std::move(hint), std::move(fix)});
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

FileCheck check_file(std::string_view bytes, const Folder& folder, const CheckSettings& settings) {
    FileCheck check;
    const std::size_t feed = bytes.find('\n');
    if (bytes.ends_with('\r') ||
        (feed != std::string_view::npos && feed > 0 && bytes[feed - 1] == '\r')) {
        check.last_line_end = bytes.ends_with('\r') ? "\n" : "\r\n";
    }
    const std::size_t last_feed = bytes.rfind('\n');
    check.last_line_bytes =
        last_feed == std::string_view::npos ? bytes.size() : bytes.size() - last_feed - 1;
    run_in_memory(bytes, folder, check);
    check.hull = hull_figures(check);

    std::vector<Problem> found;
    Findings findings(found);
    run_findings(check, folder, findings);
    const FieldScan scan = field_findings(check, findings);
    value_findings(check, scan, findings);
    hull_findings(check, findings);
    result_findings(check, findings);
    const Switches switches = directives(check, findings);

    std::copy_if(found.begin(), found.end(), std::back_inserter(check.problems),
                 [&](const Problem& p) {
                     return !settings.disabled.contains(p.id) && !switches.in_file.contains(p.id) &&
                            !switches.at_line.contains({p.line, p.id});
                 });
    std::stable_sort(check.problems.begin(), check.problems.end(),
                     [](const Problem& a, const Problem& b) {
                         return a.line != b.line ? a.line < b.line : a.column < b.column;
                     });
    return check;
}

} // namespace check
