// SPDX-License-Identifier: MIT
// The folder a run meets, and the place where the data file ends too soon.
#include "check/findings.hpp"
#include "check/value_text.hpp"

#include <algorithm>

namespace check {
namespace {

std::string stops_with(recio::Error error) {
    return "tervox stops with error " + std::to_string(static_cast<int>(error));
}

void folder_findings(const Folder& folder, Findings& findings) {
    if (folder.data_open_error) {
        findings.add(FindingId::data_file_unopenable, 0, 0,
                     "tervox cannot open " + folder.data_name + ": " +
                         stops_with(*folder.data_open_error) + " before it reads anything",
                     "see the system's reason in the prediction; another run may hold the file");
    } else if (folder.report_open_error) {
        if (*folder.report_open_error == recio::Error::file_not_found) {
            findings.add(FindingId::report_missing, 0, 0,
                         "there is no report file " + folder.report_name + ": " +
                             stops_with(*folder.report_open_error) + " before it reads anything",
                         "tervox never creates its report: create it first (touch tervox.out)");
        } else {
            findings.add(FindingId::report_unopenable, 0, 0,
                         "tervox cannot open its report " + folder.report_name + ": " +
                             stops_with(*folder.report_open_error) + " before it reads anything",
                         "see the system's reason in the prediction");
        }
    } else if (folder.report_read_only) {
        findings.add(FindingId::report_read_only, 0, 0,
                     "the report " + folder.report_name +
                         " is read-only: " + stops_with(recio::Error::write_to_read_only) +
                         " at its first write, and the report keeps its old content",
                     "make it writable (chmod u+w tervox.out)");
    } else if (!folder.report_is_regular) {
        findings.add(FindingId::report_not_regular, 0, 0,
                     "the report " + folder.report_name +
                         " is not a regular file (a pipe or a device): the report is written to "
                         "it, but not kept as a file",
                     "make tervox.out an ordinary file to keep the report");
    }
}

void end_of_data(const FileCheck& check, Findings& findings) {
    const DataEnd& end = check.data_end;
    if (end.kind == DataEnd::Kind::complete) {
        return;
    }
    const std::optional<RunStop>& stop = check.prediction.stop;
    const auto missing = std::find_if(check.values.begin(), check.values.end(),
                                      [](const ValueRead& v) { return v.line == 0; });
    const std::string first_missing =
        missing == check.values.end() ? "the next value" : "the " + describe(missing->what);
    const recio::Error error = end.kind == DataEnd::Kind::too_long ? recio::Error::record_too_long
                                                                   : recio::Error::end_of_file;
    const std::string outcome =
        stop && stop->error == error
            ? "tervox stops there with error " + std::to_string(static_cast<int>(error))
            : "tervox would stop there too";
    switch (end.kind) {
    case DataEnd::Kind::end_mark:
        findings.add(FindingId::end_mark_line, end.line, 1,
                     "this line holds only Ctrl-Z (0x1A), which tervox takes as the end of the "
                     "file, before " +
                         first_missing + ": " + outcome,
                     "delete the line");
        break;
    case DataEnd::Kind::unterminated:
        findings.add(FindingId::unterminated_last_line, end.line + 1, end.tail_bytes + 1,
                     "the last line has no line end, so tervox never reads it (" + first_missing +
                         "): " + outcome,
                     "end the last line with a line feed");
        break;
    case DataEnd::Kind::too_long:
        findings.add(
            FindingId::record_too_long, end.line + 1, end.tail_bytes + 1,
            "the last line has no line end and is " + std::to_string(end.tail_bytes) +
                " bytes long, more than tervox's record buffer holds at its end: " + outcome,
            "end the last line with a line feed, after column 12 of its value");
        break;
    case DataEnd::Kind::no_more:
    case DataEnd::Kind::complete:
        findings.add(FindingId::file_too_short, end.line, 1,
                     "the file ends after line " + std::to_string(end.line) +
                         ", but tervox reads " + std::to_string(hydro::DATA_RECORDS) +
                         " lines, and the next one would hold " + first_missing + ": " + outcome,
                     "every value needs a caption line and a value line below it, and lines 9 "
                     "and 56 are skipped; add the missing lines");
        break;
    }
}

} // namespace

void run_findings(const FileCheck& check, const Folder& folder, Findings& findings) {
    folder_findings(folder, findings);
    end_of_data(check, findings);
}

} // namespace check
