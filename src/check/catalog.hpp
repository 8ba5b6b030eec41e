// SPDX-License-Identifier: MIT
// Every finding tervox-check can report, once: its id (what a person looks
// up and switches off), how grave it is, the concern it belongs to, and a
// one-line summary (in the translation files). The manual page lists the same ids (a test holds the
// two together). Ids are stable: a finding's id never changes its meaning.
#pragma once

#include "check/texts.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace check {

// The checker's scale of gravity. (tervox's own diagnostics have theirs,
// recio::Severity; the two never mix.)
//  error    tervox stops with an error: the run gives no complete report
//  warning  tervox runs, but most likely not as meant: a result is wrong
//  note     worth knowing, and right as it is for some craft
enum class Level : std::uint8_t { note, warning, error };

// What a finding is about.
enum class Concern : std::uint8_t {
    run,     // the files a run meets and where the data ends
    field,   // how a value is written in columns 1 to 12
    values,  // a value on its own, or the multipliers
    hull,    // the values against each other, as one ship
    results, // the four results
};

enum class FindingId : std::uint8_t {
    data_file_unopenable,
    report_missing,
    report_unopenable,
    report_read_only,
    report_not_regular,
    report_unwritable,
    report_no_room,
    report_room_unknown,
    file_too_short,
    end_mark_line,
    unterminated_last_line,
    cr_line_ends,
    record_too_long,
    file_too_large,
    out_of_step,
    unreadable_value,
    value_too_large,
    no_decimal_point,
    comma_in_number,
    blank_in_number,
    value_outside_columns,
    unknown_directive,
    not_positive,
    negative_half_breadth,
    echo_not_shown,
    multipliers_not_simpson,
    half_stations_without_offsets,
    half_breadth_off_curve,
    half_breadths_swapped,
    half_breadths_shifted,
    cannot_float,
    wider_below_waterline,
    volume_too_small,
    keel_draught,
    spacing_as_length,
    draught_out_of_scale,
    offsets_out_of_scale,
    kg_negative,
    kg_out_of_scale,
    kg_of_whole_ship,
    hull_of_no_craft,
    result_not_shown,
    kb_outside_draught,
    bm_beyond_beam,
    gm_beyond_beam,
    negative_gm,
    kg_of_no_craft,
};

struct FindingKind {
    FindingId id;
    std::string_view name; // the id as people write it
    Level level;
    Concern concern;
    Text summary; // one line on what the finding is about
};

// clang-format off
inline constexpr std::array<FindingKind, 47> FINDINGS{{
    {FindingId::data_file_unopenable, "data-file-unopenable", Level::error, Concern::run,
     Text::summary_data_file_unopenable},
    {FindingId::report_missing, "report-missing", Level::error, Concern::run,
     Text::summary_report_missing},
    {FindingId::report_unopenable, "report-unopenable", Level::error, Concern::run,
     Text::summary_report_unopenable},
    {FindingId::report_read_only, "report-read-only", Level::error, Concern::run,
     Text::summary_report_read_only},
    {FindingId::report_not_regular, "report-not-regular", Level::warning, Concern::run,
     Text::summary_report_not_regular},
    {FindingId::report_unwritable, "report-unwritable", Level::error, Concern::run,
     Text::summary_report_unwritable},
    {FindingId::report_no_room, "report-no-room", Level::error, Concern::run,
     Text::summary_report_no_room},
    {FindingId::report_room_unknown, "report-room-unknown", Level::warning, Concern::run,
     Text::summary_report_room_unknown},
    {FindingId::file_too_short, "file-too-short", Level::error, Concern::run,
     Text::summary_file_too_short},
    {FindingId::end_mark_line, "end-mark-line", Level::error, Concern::run,
     Text::summary_end_mark_line},
    {FindingId::unterminated_last_line, "unterminated-last-line", Level::error, Concern::run,
     Text::summary_unterminated_last_line},
    {FindingId::cr_line_ends, "cr-line-ends", Level::error, Concern::run,
     Text::summary_cr_line_ends},
    {FindingId::record_too_long, "record-too-long", Level::error, Concern::run,
     Text::summary_record_too_long},
    {FindingId::file_too_large, "file-too-large", Level::error, Concern::run,
     Text::summary_file_too_large},
    {FindingId::out_of_step, "out-of-step", Level::warning, Concern::run,
     Text::summary_out_of_step},
    {FindingId::unreadable_value, "unreadable-value", Level::error, Concern::field,
     Text::summary_unreadable_value},
    {FindingId::value_too_large, "value-too-large", Level::error, Concern::field,
     Text::summary_value_too_large},
    {FindingId::no_decimal_point, "no-decimal-point", Level::warning, Concern::field,
     Text::summary_no_decimal_point},
    {FindingId::comma_in_number, "comma-in-number", Level::warning, Concern::field,
     Text::summary_comma_in_number},
    {FindingId::blank_in_number, "blank-in-number", Level::warning, Concern::field,
     Text::summary_blank_in_number},
    {FindingId::value_outside_columns, "value-outside-columns", Level::warning, Concern::field,
     Text::summary_value_outside_columns},
    {FindingId::unknown_directive, "unknown-directive", Level::warning, Concern::field,
     Text::summary_unknown_directive},
    {FindingId::not_positive, "not-positive", Level::warning, Concern::values,
     Text::summary_not_positive},
    {FindingId::negative_half_breadth, "negative-half-breadth", Level::warning, Concern::values,
     Text::summary_negative_half_breadth},
    {FindingId::echo_not_shown, "echo-not-shown", Level::note, Concern::values,
     Text::summary_echo_not_shown},
    {FindingId::multipliers_not_simpson, "multipliers-not-simpson", Level::warning, Concern::values,
     Text::summary_multipliers_not_simpson},
    {FindingId::half_stations_without_offsets, "half-stations-without-offsets", Level::warning, Concern::values,
     Text::summary_half_stations_without_offsets},
    {FindingId::half_breadth_off_curve, "half-breadth-off-curve", Level::warning, Concern::hull,
     Text::summary_half_breadth_off_curve},
    {FindingId::half_breadths_swapped, "half-breadths-swapped", Level::warning, Concern::hull,
     Text::summary_half_breadths_swapped},
    {FindingId::half_breadths_shifted, "half-breadths-shifted", Level::warning, Concern::hull,
     Text::summary_half_breadths_shifted},
    {FindingId::cannot_float, "cannot-float", Level::warning, Concern::hull,
     Text::summary_cannot_float},
    {FindingId::wider_below_waterline, "wider-below-waterline", Level::note, Concern::hull,
     Text::summary_wider_below_waterline},
    {FindingId::volume_too_small, "volume-too-small", Level::warning, Concern::hull,
     Text::summary_volume_too_small},
    {FindingId::keel_draught, "keel-draught", Level::note, Concern::hull,
     Text::summary_keel_draught},
    {FindingId::spacing_as_length, "spacing-as-length", Level::warning, Concern::hull,
     Text::summary_spacing_as_length},
    {FindingId::draught_out_of_scale, "draught-out-of-scale", Level::warning, Concern::hull,
     Text::summary_draught_out_of_scale},
    {FindingId::offsets_out_of_scale, "offsets-out-of-scale", Level::warning, Concern::hull,
     Text::summary_offsets_out_of_scale},
    {FindingId::kg_negative, "kg-negative", Level::warning, Concern::hull,
     Text::summary_kg_negative},
    {FindingId::kg_out_of_scale, "kg-out-of-scale", Level::warning, Concern::hull,
     Text::summary_kg_out_of_scale},
    {FindingId::kg_of_whole_ship, "kg-of-whole-ship", Level::note, Concern::hull,
     Text::summary_kg_of_whole_ship},
    {FindingId::hull_of_no_craft, "hull-of-no-craft", Level::warning, Concern::hull,
     Text::summary_hull_of_no_craft},
    {FindingId::result_not_shown, "result-not-shown", Level::warning, Concern::results,
     Text::summary_result_not_shown},
    {FindingId::kb_outside_draught, "kb-outside-draught", Level::warning, Concern::results,
     Text::summary_kb_outside_draught},
    {FindingId::bm_beyond_beam, "bm-beyond-beam", Level::warning, Concern::results,
     Text::summary_bm_beyond_beam},
    {FindingId::gm_beyond_beam, "gm-beyond-beam", Level::warning, Concern::results,
     Text::summary_gm_beyond_beam},
    {FindingId::negative_gm, "negative-gm", Level::note, Concern::results,
     Text::summary_negative_gm},
    {FindingId::kg_of_no_craft, "kg-of-no-craft", Level::warning, Concern::results,
     Text::summary_kg_of_no_craft},
}};
// clang-format on

constexpr const FindingKind& finding_kind(FindingId id) {
    return FINDINGS[static_cast<std::size_t>(id)];
}

// The finding of a name, or nullopt when no finding has it.
std::optional<FindingId> finding_named(std::string_view name);

// "error", "warning" or "note": the word editors match on.
std::string_view level_word(Level level);

} // namespace check

namespace check {

// The table is indexed by FindingId: each row stands at its id's place.
constexpr bool in_id_order(const std::array<FindingKind, FINDINGS.size()>& table) {
    std::size_t k = 0;
    for (const FindingKind& kind : table) {
        // cppcheck-suppress useStlAlgorithm
        if (static_cast<std::size_t>(kind.id) != k++) {
            return false;
        }
    }
    return true;
}
static_assert(in_id_order(FINDINGS));

} // namespace check
