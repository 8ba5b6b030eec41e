// SPDX-License-Identifier: MIT
// The folder a run meets, and the place where the data file ends too soon.
#include "check/findings.hpp"
#include "check/value_text.hpp"
#include "recio/units.hpp" // the unit numbers

#include <algorithm>

namespace check {
namespace {

// The number shown in messages is the enumerator's own integer value, so renumbering recio::Error
// changes what the reader sees.
std::string number_of(recio::Error error) {
    return std::to_string(static_cast<int>(error));
}

// Adds at most one finding. The tests form one chain, so a stop at opening hides the three later
// conditions, and a read-only report hides both failing writes and an irregular file. Line and
// column are 0 throughout because the trouble lies with a file as a whole and not at a place in
// the data.
void folder_findings(const Folder& folder, Findings& findings) {
    if (const std::optional<RunStop> stop = stop_at_open(folder)) {
        const bool data_file = stop->unit == recio::DATA_UNIT;
        // The three findings below share these arguments; the unit that stopped the run decides
        // which of the two names goes in.
        const std::vector<Arg> args{arg("file", data_file ? folder.data_name : folder.report_name),
                                    arg("error", number_of(stop->error))};
        if (data_file) {
            findings.add(FindingId::data_file_unopenable, 0, 0, {Text::data_file_unopenable, args},
                         Text::data_file_unopenable_hint);
        } else if (stop->error == recio::Error::file_not_found) {
            findings.add(FindingId::report_missing, 0, 0, {Text::report_missing, args},
                         Text::report_missing_hint);
        } else {
            findings.add(FindingId::report_unopenable, 0, 0, {Text::report_unopenable, args},
                         Text::report_unopenable_hint);
        }
    } else if (folder.report_read_only) {
        findings.add(FindingId::report_read_only, 0, 0,
                     {Text::report_read_only,
                      {arg("file", folder.report_name),
                       arg("error", number_of(recio::Error::write_to_read_only))}},
                     Text::report_read_only_hint);
    } else if (folder.report_writes_fail) {
        findings.add(
            FindingId::report_unwritable, 0, 0,
            {Text::report_unwritable,
             {arg("file", folder.report_name), arg("error", number_of(recio::Error::write_error))}},
            Text::report_unwritable_hint);
    } else if (!folder.report_is_regular) {
        findings.add(FindingId::report_not_regular, 0, 0,
                     {Text::report_not_regular, {arg("file", folder.report_name)}},
                     Text::report_not_regular_hint);
    }
}

// Adds at most one finding about where the data breaks off, and none when it is complete. The
// pieces common to the messages (the first missing value, the error, the outcome) are built first;
// then lines ended by CR alone are tried before the general cases.
void end_of_data(const FileCheck& check, Findings& findings) {
    const DataEnd& end = check.data_end;
    if (end.kind == DataEnd::Kind::complete) {
        return;
    }
    // A value whose line is 0 was met on no line, so the first such value is the one the data
    // lacks. When every value has a line, the message falls back to the general wording.
    const std::optional<RunStop>& stop = check.prediction.stop;
    const auto missing = std::find_if(check.values.begin(), check.values.end(),
                                      [](const ValueRead& v) { return v.line == 0; });
    const Message first_missing =
        missing == check.values.end()
            ? Message(Text::missing_next)
            : Message(Text::missing_value, {arg("value", describe(missing->what))});
    // An overlong record and a file past the limit share one error; every other kind of end counts
    // as end of file.
    const recio::Error error =
        end.kind == DataEnd::Kind::too_long || end.kind == DataEnd::Kind::past_limit
            ? recio::Error::record_too_long
            : recio::Error::end_of_file;
    // The outcome says that the run stops there only if the predicted stop carries this same
    // error. If the run is predicted to stop with a different error, or not to stop, the wording
    // becomes conditional.
    const Message outcome = stop && stop->error == error ? Message(Text::outcome_stops_there,
                                                                   {arg("error", number_of(error))})
                                                         : Message(Text::outcome_would_stop_there);
    // Lines ended by CR alone (a CR before the last byte of the last line):
    // tervox ends a line only at LF, so they are one line to it, which it
    // never reads (or cannot hold). Each CR takes an LF after it.
    const std::vector<std::size_t>& returns = check.last_line_carriage_returns;
    // At least one CR must stand before the last byte. With "12\r" the CR is at column 3 of 3
    // bytes, so 3 < 3 fails and the line is handled in the switch as merely unterminated; with
    // "12\r34" it is 3 < 5 and this branch takes it.
    if ((end.kind == DataEnd::Kind::unterminated || end.kind == DataEnd::Kind::too_long) &&
        !returns.empty() && returns.front() < check.last_line_bytes) {
        std::optional<Fix> fix;
        // The edits name line end.line + 1 but take their columns from the file's last line, so a
        // fix is offered only when the line counts agree. Otherwise the finding goes out without
        // one.
        if (check.lines == end.line) {
            fix = Fix{Applicability::safe, {}};
            for (const std::size_t column : returns) {
                // An end column one below the start replaces nothing, which makes this an
                // insertion: a CR at column 3 gives the range 4 to 3, just behind it.
                fix->edits.push_back({end.line + 1, column + 1, column, "\n"});
            }
            const std::size_t after = check.last_line_bytes + 1;
            // Text after the last CR still needs a line end of its own. For "12\r34" that is an
            // insertion at column 6; for "12\r34\r" the last CR is the last byte and has already
            // been given its LF.
            if (returns.back() != check.last_line_bytes) {
                fix->edits.push_back({end.line + 1, after, after - 1, "\r\n"});
            }
        }
        const bool too_long = end.kind == DataEnd::Kind::too_long;
        std::vector<Arg> args{arg("count", std::to_string(returns.size())),
                              arg("outcome", outcome)};
        args.push_back(too_long ? arg("bytes", std::to_string(end.tail_bytes))
                                : arg("missing", first_missing));
        findings.add(FindingId::cr_line_ends, end.line + 1, returns.front(),
                     {too_long ? Text::cr_line_ends_long : Text::cr_line_ends, std::move(args)},
                     Text::cr_line_ends_hint, std::move(fix));
        // Leaving here keeps the switch from reporting the same line a second time.
        return;
    }
    switch (end.kind) {
    case DataEnd::Kind::end_mark:
        // Here end.line is the marked line itself, while the kinds that break off within a line
        // point to end.line + 1.
        findings.add(
            FindingId::end_mark_line, end.line, 1,
            {Text::end_mark_line, {arg("missing", first_missing), arg("outcome", outcome)}},
            Text::end_mark_line_hint);
        break;
    case DataEnd::Kind::unterminated: {
        // The line ended as the file's other lines end.
        const std::size_t after = check.last_line_bytes + 1;
        std::optional<Fix> fix;
        if (check.lines == end.line) {
            fix = Fix{Applicability::safe, {{end.line + 1, after, after - 1, check.last_line_end}}};
        }
        findings.add(FindingId::unterminated_last_line, end.line + 1, end.tail_bytes + 1,
                     {Text::unterminated_last_line,
                      {arg("missing", first_missing), arg("outcome", outcome)}},
                     Text::unterminated_last_line_hint, std::move(fix));
        break;
    }
    case DataEnd::Kind::too_long:
        findings.add(FindingId::record_too_long, end.line + 1, end.tail_bytes + 1,
                     {Text::record_too_long,
                      {arg("bytes", std::to_string(end.tail_bytes)), arg("outcome", outcome)}},
                     Text::record_too_long_hint);
        break;
    case DataEnd::Kind::past_limit:
        // The shift turns bytes into whole mebibytes, rounding down: 3145728 would show as 3.
        findings.add(
            FindingId::file_too_large, end.line + 1, 1,
            {Text::file_too_large,
             {arg("line", std::to_string(end.line + 1)),
              arg("limit", std::to_string(INPUT_LIMIT >> 20)), arg("error", number_of(error))}},
            Text::file_too_large_hint);
        break;
    case DataEnd::Kind::no_more:
    // The early return has already dealt with a complete file, so this label only completes the
    // switch.
    case DataEnd::Kind::complete:
        findings.add(FindingId::file_too_short, end.line, 1,
                     {Text::file_too_short,
                      {arg("line", std::to_string(end.line)),
                       arg("records", std::to_string(hydro::DATA_RECORDS)),
                       arg("missing", first_missing), arg("outcome", outcome)}},
                     Text::file_too_short_hint);
        break;
    }
}

// Where the report's writes find no room, or cannot be sure of it.
void room_findings(const FileCheck& check, const Folder& folder, Findings& findings) {
    const recio::platform::FileRoom& room = folder.report_room;
    const Arg file = arg("file", folder.report_name);
    const Arg error = arg("error", number_of(recio::Error::write_error));
    // Free space in bytes: 10 units of 4096 bytes show as 40960.
    const Arg free = arg("free", std::to_string(room.free_units * room.unit_bytes));
    const std::optional<RunStop>& stop = check.prediction.stop;
    // A predicted refusal takes precedence over unknown room. Any refusal other than lack of space
    // is reported with the size limit in place of the free bytes.
    if (stop && stop->refusal != ReportRefusal::none) {
        const bool no_space = stop->refusal == ReportRefusal::no_space;
        findings.add(FindingId::report_no_room, 0, 0,
                     no_space
                         ? Message(Text::report_no_room_space, {file, free, error})
                         : Message(Text::report_no_room_limit,
                                   {file, arg("limit", std::to_string(room.size_limit)), error}),
                     Text::report_no_room_hint);
    } else if (check.prediction.room_unknown) {
        findings.add(FindingId::report_room_unknown, 0, 0,
                     {Text::report_room_unknown, {file, free, error}},
                     Text::report_room_unknown_hint);
    }
}

} // namespace

// The three steps are independent and each adds at most one finding, so a run can collect up to
// three, in the order folder, room, data. The last two read check.prediction, which must be filled
// in before this call.
void run_findings(const FileCheck& check, const Folder& folder, Findings& findings) {
    folder_findings(folder, findings);
    room_findings(check, folder, findings);
    end_of_data(check, findings);
}

} // namespace check
