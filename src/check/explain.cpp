// SPDX-License-Identifier: MIT
#include "check/explain.hpp"

#include <algorithm>
#include <array>

namespace check {
namespace {

// One finding's row: its long text and which kinds of fix it can carry. Rows are found by the
// number of the finding's id, never by name, so a new finding needs its row at the same place as
// in the catalog. A surplus row does not compile, but a missing one does: the rows after it move
// up and explain the wrong findings.
struct Explained {
    Text text;
    FixKind fixes;
};

// By id, in the catalog's order.
// clang-format off
constexpr std::array<Explained, FINDINGS.size()> EXPLAINED{{
    {Text::explain_data_file_unopenable, FixKind::none},
    {Text::explain_report_missing, FixKind::none},
    {Text::explain_report_unopenable, FixKind::none},
    {Text::explain_report_read_only, FixKind::none},
    {Text::explain_report_not_regular, FixKind::none},
    {Text::explain_report_unwritable, FixKind::none},
    {Text::explain_report_no_room, FixKind::none},
    {Text::explain_report_room_unknown, FixKind::none},
    {Text::explain_file_too_short, FixKind::none},
    {Text::explain_end_mark_line, FixKind::none},
    {Text::explain_unterminated_last_line, FixKind::safe},
    {Text::explain_cr_line_ends, FixKind::safe},
    {Text::explain_record_too_long, FixKind::none},
    {Text::explain_file_too_large, FixKind::none},
    {Text::explain_out_of_step, FixKind::none},
    {Text::explain_unreadable_value, FixKind::safe_or_unsafe},
    {Text::explain_value_too_large, FixKind::none},
    {Text::explain_no_decimal_point, FixKind::safe_or_unsafe},
    {Text::explain_comma_in_number, FixKind::safe},
    {Text::explain_blank_in_number, FixKind::safe},
    {Text::explain_value_outside_columns, FixKind::safe},
    {Text::explain_unknown_directive, FixKind::none},
    {Text::explain_not_positive, FixKind::none},
    {Text::explain_negative_half_breadth, FixKind::unsafe},
    {Text::explain_echo_not_shown, FixKind::none},
    {Text::explain_multipliers_not_simpson, FixKind::safe_or_unsafe},
    {Text::explain_half_stations_without_offsets, FixKind::unsafe},
    {Text::explain_half_breadth_off_curve, FixKind::unsafe},
    {Text::explain_half_breadths_swapped, FixKind::unsafe},
    {Text::explain_half_breadths_shifted, FixKind::none},
    {Text::explain_cannot_float, FixKind::unsafe},
    {Text::explain_wider_below_waterline, FixKind::none},
    {Text::explain_volume_too_small, FixKind::unsafe},
    {Text::explain_keel_draught, FixKind::none},
    {Text::explain_spacing_as_length, FixKind::unsafe},
    {Text::explain_draught_out_of_scale, FixKind::unsafe},
    {Text::explain_offsets_out_of_scale, FixKind::unsafe},
    {Text::explain_kg_negative, FixKind::unsafe},
    {Text::explain_kg_out_of_scale, FixKind::unsafe},
    {Text::explain_kg_of_whole_ship, FixKind::none},
    {Text::explain_hull_of_no_craft, FixKind::unsafe},
    {Text::explain_result_not_shown, FixKind::none},
    {Text::explain_kb_outside_draught, FixKind::none},
    {Text::explain_bm_beyond_beam, FixKind::none},
    {Text::explain_gm_beyond_beam, FixKind::none},
    {Text::explain_negative_gm, FixKind::none},
    {Text::explain_kg_of_no_craft, FixKind::unsafe},
}};
// clang-format on

Text fix_line(FixKind kind) {
    // The kind for no fix leaves the switch and shares the last return, so a value outside the
    // enumeration gets that text too.
    switch (kind) {
    case FixKind::safe:
        return Text::explain_fix_safe;
    case FixKind::unsafe:
        return Text::explain_fix_unsafe;
    case FixKind::safe_or_unsafe:
        return Text::explain_fix_safe_or_unsafe;
    case FixKind::none:
        break;
    }
    return Text::explain_fix_none;
}

// The edits that turn one name into the other: a letter put in, left out
// or changed.
std::size_t distance(std::string_view a, std::string_view b) {
    // One row of the edit-distance table serves for the whole table: after i letters of a, row[j]
    // is the distance from those letters to the first j letters of b. From "kb" to "kg" the row
    // goes 0 1 2, then 1 0 1, then 2 1 1, and the last cell gives 1.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // Keeps the previous row's cell up and to the left, which the loop below overwrites before
        // it is needed.
        std::size_t diagonal = row[0];
        // Turning i letters into an empty text takes i removals.
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            // The cheapest of leaving out a letter of a, putting in one of b, or keeping or
            // changing the letter, where keeping costs nothing.
            row[j] =
                std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace

// The id is the index, unchecked: it must be one of the catalog's.
FixKind fix_kind(FindingId id) {
    return EXPLAINED[static_cast<std::size_t>(id)].fixes;
}

Text explanation_text(FindingId id) {
    return EXPLAINED[static_cast<std::size_t>(id)].text;
}

std::string explanation(FindingId id, Language language) {
    const FindingKind& kind = finding_kind(id);
    const std::string name(kind.name);
    std::string out = render({Text::explain_heading,
                              {arg("id", name), arg("level", std::string(level_word(kind.level))),
                               arg("summary", kind.summary)}},
                             language);
    out += "\n\n";
    out += render(explanation_text(id), language);
    out += "\n\n";
    out += render(fix_line(fix_kind(id)), language);
    // A single line feed here, so that the sentence on switching off stands directly under the one
    // on fixes.
    out += "\n";
    // An error is where tervox stops: no option or directive hides it. A
    // finding about the report beside the file has no line: only the whole
    // file's directive reaches it.
    if (kind.level == Level::error) {
        out += render(Text::explain_cannot_switch_off, language);
    } else {
        out += render({id == FindingId::report_not_regular ? Text::explain_switch_off_file_only
                                                           : Text::explain_switch_off,
                       {arg("id", name)}},
                      language);
    }
    out += "\n";
    return out;
}

std::string explanation_list(Language language) {
    // The names are measured first, so that the levels start in one column, two blanks behind the
    // longest name.
    std::size_t widest = 0;
    for (const FindingKind& kind : FINDINGS) {
        widest = std::max(widest, kind.name.size());
    }
    std::string out;
    for (const FindingKind& kind : FINDINGS) {
        out += kind.name;
        out.append(widest + 2 - kind.name.size(), ' ');
        const std::string_view level = level_word(kind.level);
        out += level;
        // Pads to the width of "warning" and two blanks: a level of five letters gets four. The
        // subtraction is unsigned, so a level word of ten letters or more would wrap round to a
        // huge count.
        out.append(std::string_view("warning").size() + 2 - level.size(), ' ');
        out += render(kind.summary, language);
        out += '\n';
    }
    out += render(Text::explain_list_end, language);
    out += '\n';
    return out;
}

std::vector<std::string_view> nearest_ids(std::string_view name) {
    constexpr std::size_t MOST = 3;
    // The slips allowed grow with the name's length but are at least two: 2 for a name of five
    // letters, 4 for one of twelve.
    const std::size_t near = std::max<std::size_t>(2, name.size() / 3);
    std::vector<std::pair<std::size_t, std::string_view>> found;
    for (const FindingKind& kind : FINDINGS) {
        // A part of an id ("comma") is as near as a slip of one letter.
        const std::size_t d = !name.empty() && kind.name.find(name) != std::string_view::npos
                                  ? 1
                                  : distance(name, kind.name);
        // An empty name is part of every id, so it is measured by distance instead, and an id of
        // more than two letters stays out.
        if (d <= near) {
            found.emplace_back(d, kind.name);
        }
    }
    // Stable, so that ids equally near keep the catalog's order; this decides which remain when
    // many ids contain the name.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string_view> ids;
    // The limit applies after the sort, so the nearest are kept rather than the first found.
    for (std::size_t i = 0; i < found.size() && i < MOST; ++i) {
        // The views point at the catalog's names, not at the caller's text, which may go away.
        ids.push_back(found[i].second);
    }
    return ids;
}

} // namespace check
