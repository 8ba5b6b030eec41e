// SPDX-License-Identifier: MIT
// Every finding tervox-check can report, once: its id (what a person looks
// up and switches off), how grave it is, the concern it belongs to, and a
// one-line summary. The manual page lists the same ids (a test holds the
// two together). Ids are stable: a finding's id never changes its meaning.
#pragma once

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
    file_too_short,
    end_mark_line,
    unterminated_last_line,
    record_too_long,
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
    cannot_float,
    volume_too_small,
    spacing_as_length,
    draught_out_of_scale,
    offsets_out_of_scale,
    kg_negative,
    kg_out_of_scale,
    result_not_shown,
    kb_outside_draught,
    bm_beyond_beam,
    gm_beyond_beam,
    negative_gm,
};

struct FindingKind {
    FindingId id;
    std::string_view name; // the id as people write it
    Level level;
    Concern concern;
    std::string_view summary;
};

// clang-format off
inline constexpr std::array<FindingKind, 36> FINDINGS{{
    {FindingId::data_file_unopenable, "data-file-unopenable", Level::error, Concern::run,
     "tervox cannot open the data file"},
    {FindingId::report_missing, "report-missing", Level::error, Concern::run,
     "there is no tervox.out beside the data file, and tervox never creates it"},
    {FindingId::report_unopenable, "report-unopenable", Level::error, Concern::run,
     "tervox cannot open tervox.out"},
    {FindingId::report_read_only, "report-read-only", Level::error, Concern::run,
     "tervox.out is read-only: tervox stops at its first write"},
    {FindingId::report_not_regular, "report-not-regular", Level::warning, Concern::run,
     "tervox.out is a pipe or a device: the report is not kept as a file"},
    {FindingId::file_too_short, "file-too-short", Level::error, Concern::run,
     "the file ends before the 102 lines tervox reads"},
    {FindingId::end_mark_line, "end-mark-line", Level::error, Concern::run,
     "a line of only Ctrl-Z (0x1A) ends the file before its last value"},
    {FindingId::unterminated_last_line, "unterminated-last-line", Level::error, Concern::run,
     "the last line has no line end, so tervox never reads it"},
    {FindingId::record_too_long, "record-too-long", Level::error, Concern::run,
     "the last line has no line end and outgrows tervox's record buffer"},
    {FindingId::out_of_step, "out-of-step", Level::warning, Concern::run,
     "captions and values are out of step: a line too many or too few above"},
    {FindingId::unreadable_value, "unreadable-value", Level::error, Concern::field,
     "columns 1 to 12 hold something that is not a number"},
    {FindingId::value_too_large, "value-too-large", Level::error, Concern::field,
     "the number is too large for single precision"},
    {FindingId::no_decimal_point, "no-decimal-point", Level::warning, Concern::field,
     "a number without a decimal point: its last six digits are fractions"},
    {FindingId::comma_in_number, "comma-in-number", Level::warning, Concern::field,
     "a comma in columns 1 to 12 ends the number"},
    {FindingId::blank_in_number, "blank-in-number", Level::warning, Concern::field,
     "blanks inside a number are ignored"},
    {FindingId::value_outside_columns, "value-outside-columns", Level::warning, Concern::field,
     "columns 1 to 12 are blank and the number stands further right"},
    {FindingId::unknown_directive, "unknown-directive", Level::warning, Concern::field,
     "a tervox-check directive names no finding"},
    {FindingId::not_positive, "not-positive", Level::warning, Concern::values,
     "the draught, displacement or ordinate spacing is not greater than 0"},
    {FindingId::negative_half_breadth, "negative-half-breadth", Level::warning, Concern::values,
     "a half-breadth is negative"},
    {FindingId::echo_not_shown, "echo-not-shown", Level::warning, Concern::values,
     "the report cannot show a value in its field and shows asterisks"},
    {FindingId::multipliers_not_simpson, "multipliers-not-simpson", Level::warning, Concern::values,
     "the multipliers are not Simpson's for these stations"},
    {FindingId::half_stations_without_offsets, "half-stations-without-offsets", Level::warning,
     Concern::values, "the half stations have no offsets but their multipliers are not 0"},
    {FindingId::half_breadth_off_curve, "half-breadth-off-curve", Level::warning, Concern::hull,
     "a half-breadth far off the curve through its neighbours"},
    {FindingId::half_breadths_swapped, "half-breadths-swapped", Level::warning, Concern::hull,
     "the half-breadths fall and rise again amidships"},
    {FindingId::cannot_float, "cannot-float", Level::warning, Concern::hull,
     "the displaced volume is more than the waterplane area times the draught"},
    {FindingId::volume_too_small, "volume-too-small", Level::warning, Concern::hull,
     "the displaced volume is far below any ship's for this waterplane and draught"},
    {FindingId::spacing_as_length, "spacing-as-length", Level::warning, Concern::hull,
     "the ordinate spacing makes the ship far longer than any hull of this breadth"},
    {FindingId::draught_out_of_scale, "draught-out-of-scale", Level::warning, Concern::hull,
     "the draught and the breadth cannot belong to one ship"},
    {FindingId::offsets_out_of_scale, "offsets-out-of-scale", Level::warning, Concern::hull,
     "the half-breadths and the length cannot belong to one ship"},
    {FindingId::kg_negative, "kg-negative", Level::warning, Concern::hull,
     "KG is negative: the centre of gravity below the keel"},
    {FindingId::kg_out_of_scale, "kg-out-of-scale", Level::warning, Concern::hull,
     "KG is far above any sensible height for this breadth and draught"},
    {FindingId::result_not_shown, "result-not-shown", Level::warning, Concern::results,
     "the report shows a result as NaN, Infinity or asterisks"},
    {FindingId::kb_outside_draught, "kb-outside-draught", Level::warning, Concern::results,
     "KB is not between the keel and the waterline"},
    {FindingId::bm_beyond_beam, "bm-beyond-beam", Level::warning, Concern::results,
     "BM is several times the beam"},
    {FindingId::gm_beyond_beam, "gm-beyond-beam", Level::warning, Concern::results,
     "GM is larger than the beam, up or down"},
    {FindingId::negative_gm, "negative-gm", Level::note, Concern::results,
     "GM is negative: right for a demihull or an unfinished design, not for a ship afloat"},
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
