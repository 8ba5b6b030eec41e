// SPDX-License-Identifier: MIT
// tervox-check: its prediction against what tervox does, the problems it
// finds in the mistakes users make, and its text, JSON and SVG views.
#include "check/check.hpp"
#include "check/files.hpp"
#include "check/output.hpp"
#include "check/value_text.hpp"
#include "recio/field_reader.hpp"
#include "support/box_report.hpp"
#include "support/data_files.hpp"
#include "support/languages.hpp"
#include "support/program.hpp"
#include "support/temp_dir.hpp"

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace testing_support;

const std::string OLD_REPORT = "an older report\r\n";

std::string joined_report(const std::vector<std::string>& lines) {
    std::string report;
    for (const std::string& line : lines) {
        report += line + "\r\n";
    }
    return report;
}

// A folder holding `data` as tervox.dat and an older report.
struct HullFolder {
    TempDir dir;
    std::string data_path = dir.file("tervox.dat");
    std::string report_path = dir.file("tervox.out");

    explicit HullFolder(const std::string& data) {
        write_file(data_path, data);
        write_file(report_path, OLD_REPORT);
    }

    check::FileCheck check() const {
        std::string absolute;
        const std::optional<check::Folder> folder =
            check::probe_folder(dir.path(), "tervox.dat", absolute);
        EXPECT_TRUE(folder.has_value());
        return check::check_file(read_file(data_path), *folder);
    }
};

std::vector<std::filesystem::path> data_files_to_predict() {
    std::vector<std::filesystem::path> files;
    for (const auto& example : std::filesystem::directory_iterator(TERVOX_EXAMPLES)) {
        files.push_back(example.path() / "tervox.dat");
    }
    const std::filesystem::path corpora =
        std::filesystem::path(TERVOX_SOURCE) / "tests/fuzz/corpus";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(corpora)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    return files;
}

// --- The prediction is what tervox does ------------------------------------------

// Every example and every fuzz corpus entry, as tervox.dat beside an older
// report: tervox's exit status, standard error and report are the predicted.
TEST(Prediction, EqualsTheRunForEveryExampleAndCorpusEntry) {
    const std::vector<std::filesystem::path> files = data_files_to_predict();
    ASSERT_GT(files.size(), 5u); // the examples and the corpora
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.string());
        const HullFolder folder(read_file(file.string()));
        const check::FileCheck checked = folder.check();
        const ProgramResult run = run_program(folder.dir.path());
        EXPECT_EQ(static_cast<std::uint32_t>(run.exit_status), checked.prediction.exit_status);
        EXPECT_EQ(run.standard_error, checked.prediction.standard_error);
        const std::vector<std::string>& lines = checked.prediction.report_lines;
        EXPECT_EQ(read_file(folder.report_path), lines.empty() ? OLD_REPORT : joined_report(lines));
        EXPECT_EQ(checked.has(check::Level::error), checked.prediction.stop.has_value());
    }
}

// The folder counts: tervox.out missing, read-only, a directory, held by
// another program. The checker, run as the same user, predicts the run.
TEST(Prediction, CountsTheReportBesideTheFile) {
    struct Case {
        const char* name;
        void (*prepare)(const HullFolder&);
        bool unprivileged;
        int status;
    };
    const Case cases[] = {
        {"a missing report", [](const HullFolder& f) { ::unlink(f.report_path.c_str()); }, false,
         29},
        {"a read-only report", [](const HullFolder& f) { ::chmod(f.report_path.c_str(), 0444); },
         true, 47},
        {"a directory as report",
         [](const HullFolder& f) {
             ::unlink(f.report_path.c_str());
             std::filesystem::create_directory(f.report_path);
         },
         false, 9},
        {"a character device as report",
         [](const HullFolder& f) {
             ::unlink(f.report_path.c_str());
             std::filesystem::create_symlink("/dev/null", f.report_path);
         },
         false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HullFolder folder(data_file(box_hull_data()));
        c.prepare(folder);
        RunOptions options;
        options.unprivileged = c.unprivileged;
        const ProgramResult run = run_program(folder.dir.path(), options);
        options.program = TERVOX_CHECK_PROGRAM;
        options.arguments = {"--json", "tervox.dat"};
        const ProgramResult checked = run_program(folder.dir.path(), options);
        const nlohmann::json prediction =
            nlohmann::json::parse(checked.standard_output)["files"][0]["prediction"];
        EXPECT_EQ(run.exit_status, prediction["exit_status"].get<int>());
        EXPECT_EQ(run.standard_error, prediction["standard_error"].get<std::string>());
        EXPECT_EQ(run.exit_status, c.status);
    }
}

// The room the report meets where it grows past the old tervox.out: the
// file system's free units and the file-size limit. The model alone, over
// file systems of 4096-byte units: whether the run stops, where, and why.
TEST(Prediction, WeighsTheRoomTheReportGrowsInto) {
    struct Case {
        const char* name;
        recio::platform::FileRoom room;
        std::optional<check::ReportRefusal> refusal; // none: the report is complete
        std::size_t lines;                           // report lines written
        bool unknown;
    };
    const std::size_t all = 34; // the whole report
    const Case cases[] = {
        {"room to spare", {true, 0, 4096, 10, 10}, std::nullopt, all, false},
        {"an empty report, none free",
         {true, 0, 4096, 0, 0},
         check::ReportRefusal::no_space,
         0,
         false},
        // The old report holds its unit, which the new one fits in.
        {"a short old report, none free", {true, 17, 4096, 0, 0}, std::nullopt, all, false},
        {"free only to the administrator", {true, 0, 4096, 0, 1}, std::nullopt, all, true},
        // Units of 512 bytes: the first line's unit is kept, the old report's
        // other two come back by the cut after it and take the report.
        {"an old report of three units, none free",
         {true, 1500, 512, 0, 0},
         std::nullopt,
         all,
         false},
        {"an old report of one unit, none free",
         {true, 500, 512, 0, 0},
         check::ReportRefusal::no_space,
         17,
         false},
        {"a limit of 500 bytes",
         {true, 0, 4096, 10, 10, true, 500},
         check::ReportRefusal::past_size_limit,
         17,
         false},
        {"a limit of no byte",
         {true, 0, 4096, 10, 10, true, 0},
         check::ReportRefusal::past_size_limit,
         0,
         false},
        {"a limit past the report", {true, 0, 4096, 10, 10, true, 1000}, std::nullopt, all, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        check::Folder folder = check::writable_folder("/hulls", '/', recio::StatusWidth::low_byte);
        folder.report_room = c.room;
        folder.report_no_space_line = "tervox: No space left on device\n";
        folder.report_too_large_line = "tervox: File too large\n";
        const check::FileCheck checked = check::check_file(data_file(box_hull_data()), folder);
        const check::RunPrediction& prediction = checked.prediction;
        EXPECT_EQ(prediction.report_lines.size(), c.lines);
        EXPECT_EQ(prediction.room_unknown, c.unknown);
        EXPECT_EQ(checked.has(check::Level::warning), c.unknown);
        ASSERT_EQ(prediction.stop.has_value(), c.refusal.has_value());
        EXPECT_EQ(checked.has(check::Level::error), c.refusal.has_value());
        if (c.refusal) {
            EXPECT_EQ(prediction.stop->refusal, *c.refusal);
            EXPECT_EQ(prediction.exit_status, 38u);
            EXPECT_EQ(
                prediction.standard_error,
                (*c.refusal == check::ReportRefusal::no_space ? folder.report_no_space_line
                                                              : folder.report_too_large_line) +
                    "tervox: severe (38): error during write, unit 9, file /hulls/tervox.out\n");
        }
    }
}

// The prediction of the checker run with a file-size limit, and in a folder
// on a full file system (a small tmpfs, which the tests, run as root, mount),
// is what tervox does there.
TEST(Prediction, CountsTheRoomOfTheFileSystemAndTheSizeLimit) {
    const auto compare = [](const std::string& directory, const RunOptions& as) {
        const ProgramResult run = run_program(directory, as);
        const std::string report = read_file(directory + "/tervox.out");
        // The checker under the same limit, its output through a pipe that
        // the limit does not bound (it bounds every file the process writes).
        RunOptions checker;
        checker.program = "/bin/sh";
        const std::string limit =
            as.file_size_limit < 0 ? "" : "prlimit --fsize=" + std::to_string(as.file_size_limit);
        checker.arguments = {"-c", limit + " '" + TERVOX_CHECK_PROGRAM +
                                       "' --json tervox.dat 2>/dev/null | cat"};
        const ProgramResult checked = run_program(directory, checker);
        const nlohmann::json prediction =
            nlohmann::json::parse(checked.standard_output)["files"][0]["prediction"];
        EXPECT_EQ(run.signal, 0);
        EXPECT_EQ(run.exit_status, prediction["exit_status"].get<int>());
        EXPECT_EQ(prediction["complete"].get<bool>(), run.exit_status == 0);
        if (as.file_size_limit != 0) { // standard error's file takes no byte either
            EXPECT_EQ(run.standard_error, prediction["standard_error"].get<std::string>());
        }
        // The whole lines written are those predicted (with none written, the
        // old report stays).
        const std::size_t lines = prediction["report_lines"].get<std::size_t>();
        if (run.exit_status == 38 && lines > 0) {
            EXPECT_EQ(static_cast<std::size_t>(std::count(report.begin(), report.end(), '\n')),
                      lines);
        }
        return run.exit_status;
    };
    for (const long long limit : {0LL, 500LL, 100000LL}) {
        SCOPED_TRACE(limit);
        const HullFolder folder(data_file(box_hull_data()));
        RunOptions options;
        options.file_size_limit = limit;
        EXPECT_EQ(compare(folder.dir.path(), options), limit == 100000 ? 0 : 38);
    }
    TempDir mount_point;
    ASSERT_EQ(::mount("tervox-test", mount_point.path().c_str(), "tmpfs", 0, "size=64k"), 0)
        << "a tmpfs cannot be mounted here (the tests must run as root): " << std::strerror(errno);
    const std::string data = mount_point.file("tervox.dat");
    const std::string report = mount_point.file("tervox.out");
    write_file(data, data_file(box_hull_data()));
    // Fills the file system to its last unit.
    const auto fill_up = [&] {
        std::FILE* fill = std::fopen(mount_point.file("fill").c_str(), "ab");
        const std::string unit(4096, 'x');
        while (std::fwrite(unit.data(), 1, unit.size(), fill) == unit.size() &&
               std::fflush(fill) == 0) {
        }
        std::fclose(fill);
    };
    write_file(report, OLD_REPORT);
    fill_up();
    EXPECT_EQ(compare(mount_point.path(), {}), 0); // the old report's unit takes the new one
    write_file(report, "");
    fill_up();
    EXPECT_EQ(compare(mount_point.path(), {}), 38); // an empty report needs a unit
    ::unlink(mount_point.file("fill").c_str());
    EXPECT_EQ(compare(mount_point.path(), {}), 0);
    std::filesystem::remove(data);
    std::filesystem::remove(report);
    EXPECT_EQ(::umount(mount_point.path().c_str()), 0);
}

// Another program holding the data file: the run stops at its open (30).
TEST(Prediction, CountsALockOnTheDataFile) {
    const HullFolder folder(data_file(box_hull_data()));
    const int holder = ::open(folder.data_path.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    const check::FileCheck checked = folder.check();
    const ProgramResult run = run_program(folder.dir.path());
    ::close(holder);
    EXPECT_EQ(run.exit_status, 30);
    EXPECT_EQ(static_cast<std::uint32_t>(run.exit_status), checked.prediction.exit_status);
    EXPECT_EQ(run.standard_error, checked.prediction.standard_error);
}

// --- The mistakes users make -------------------------------------------------------

// One mistake in the box hull's file (its lines as records 1 to 102), and
// where and how the checker names it.
struct Mistake {
    const char* name;
    std::string (*data)();
    check::FindingId id;
    std::size_t line;
    std::size_t column;
    const char* message; // a part of the message
};

std::ostream& operator<<(std::ostream& out, const Mistake& m) {
    return out << m.name;
}

std::vector<std::string> box_records() {
    return data_records(box_hull_data());
}

std::string with_record(std::size_t record, const std::string& text) {
    std::vector<std::string> records = box_records();
    records[record - 1] = text;
    return data_file(records);
}

// Captions left empty, as many write them, and one line too many.
std::string blank_captions_and_a_line_too_many() {
    std::vector<std::string> records = box_records();
    for (std::size_t record = 1; record <= 102; ++record) {
        const bool caption = (record <= 8 && record % 2 == 1) ||
                             (record >= 10 && record <= 55 && record % 2 == 0) ||
                             (record >= 57 && record % 2 == 1);
        if (caption) {
            records[record - 1].clear();
        }
    }
    records.insert(records.begin() + 64, ""); // after the multiplier of station 3
    return data_file(records, records.size());
}

class Mistakes : public ::testing::TestWithParam<Mistake> {};

TEST_P(Mistakes, AreNamedWithTheirLineColumnAndAHint) {
    const Mistake& m = GetParam();
    const HullFolder folder(m.data());
    const check::FileCheck checked = folder.check();
    bool found = false;
    for (const check::Problem& problem : checked.problems) {
        if (problem.id == m.id && problem.line == m.line && problem.column == m.column &&
            check::render(problem.message, check::Language::en).find(m.message) !=
                std::string::npos) {
            found = true;
            EXPECT_FALSE(problem.hint.empty());
        }
    }
    std::ostringstream all;
    for (const check::Problem& problem : checked.problems) {
        all << problem.line << ":" << problem.column << ": "
            << check::render(problem.message, check::Language::en) << " ["
            << check::finding_kind(problem.id).name << "]\n";
    }
    EXPECT_TRUE(found) << all.str();
}

using check::FindingId;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Why, Mistakes, ::testing::Values(
    Mistake{"integer multipliers", [] { return with_record(64, "           4  station 3"); },
            FindingId::no_decimal_point, 64, 12, "`4` has no decimal point"},
    Mistake{"integer multipliers are not Simpson's", [] { return with_record(64, "           4"); },
            FindingId::multipliers_not_simpson, 64, 12, "station 3 has 0.000004 (Simpson's 4)"},
    Mistake{"a decimal comma", [] { return with_record(2, "         4,0"); },
            FindingId::comma_in_number, 2, 11, "a comma in columns 1 to 12 ends the number"},
    Mistake{"a value at column 14", [] { return with_record(2, "             4.0"); },
            FindingId::value_outside_columns, 2, 14, "columns 1 to 12 are blank"},
    Mistake{"a line too many", blank_captions_and_a_line_too_many,
            FindingId::out_of_step, 67, 1, "captions and values are out of step"},
    Mistake{"no line end on the last line", [] {
                std::string data = data_file(box_hull_data());
                data.pop_back();
                return data;
            },
            FindingId::unterminated_last_line, 102, 4, "the last line has no line end"},
    Mistake{"an unreadable value", [] { return with_record(62, "        1.5x"); },
            FindingId::unreadable_value, 62, 12, "the letter `x` at column 12"},
    Mistake{"a tab", [] { return with_record(17, "1.5\t"); },
            FindingId::unreadable_value, 17, 4, "a tab"},
    Mistake{"a Shift_JIS kana", [] { return with_record(8, "\x82\xA0"); },
            FindingId::unreadable_value, 8, 1, "which is not ASCII"},
    Mistake{"a full-width digit in Shift_JIS", [] { return with_record(8, "\x82\x54"); },
            FindingId::unreadable_value, 8, 1,
            "`\xEF\xBC\x95` is typed in full-width characters (Shift_JIS), which tervox cannot "
            "read: in ASCII it is `5`; tervox stops here with error 64"},
    Mistake{"a second point", [] { return with_record(8, "5.0.0"); },
            FindingId::unreadable_value, 8, 4, "a decimal point where none can stand"},
    Mistake{"a partial special word", [] { return with_record(8, "Infinity  "); },
            FindingId::unreadable_value, 8, 9, "a blank after the word"},
    Mistake{"a Ctrl-Z line", [] { return with_record(41, "\x1A"); },
            FindingId::end_mark_line, 41, 1, "Ctrl-Z"},
    Mistake{"too few lines", [] { return data_file(box_records(), 70); },
            FindingId::file_too_short, 70, 1, "the file ends after line 70"},
    Mistake{"blanks between digits", [] { return with_record(4, "    41 00.0"); },
            FindingId::blank_in_number, 4, 7, "blanks inside a number are ignored"},
    Mistake{"a zero draught", [] { return with_record(2, ""); },
            FindingId::not_positive, 2, 1, "the mean draught T is 0"},
    Mistake{"a negative half-breadth", [] { return with_record(17, "        -5.0"); },
            FindingId::negative_half_breadth, 17, 9, "the half-breadth, station 3 is negative"},
    Mistake{"an impossible block coefficient", [] { return with_record(4, "    41000.0"); },
            FindingId::cannot_float, 4, 5, "cannot float as written"},
    Mistake{"a result the report cannot show", [] { return with_record(2, ""); },
            FindingId::result_not_shown, 0, 0, "the report will show the KB as `NaN`"},
    Mistake{"an echo the report cannot show", [] { return with_record(4, "  123456.0"); },
            FindingId::echo_not_shown, 4, 3, "it shows ********* instead"}));
// clang-format on

// Full-width text that is no number even in ASCII, or that shares columns
// 1 to 12 with a comment: named with its ASCII in both languages, no fix.
TEST(FullWidth, WithoutACertainNumberHasNoFix) {
    struct Case {
        const char* record;
        const char* english;
        const char* japanese;
    };
    for (const Case& c : {
             // ４．０ in Shift_JIS, then a comment within columns 1 to 12
             Case{"\x82\x53\x81\x44\x82\x4F  T", "in ASCII it is `4.0`",
                  "全角文字（Shift_JIS）で書かれており"},
             // ３，５ in UTF-8: a decimal comma, which ASCII would end the number at
             Case{"\xEF\xBC\x93\xEF\xBC\x8C\xEF\xBC\x95", "in ASCII it is `3,5`",
                  "全角文字（UTF-8）"},
         }) {
        SCOPED_TRACE(c.record);
        const HullFolder folder(with_record(2, c.record));
        const check::FileCheck checked = folder.check();
        ASSERT_FALSE(checked.problems.empty());
        const check::Problem& p = checked.problems.front();
        EXPECT_EQ(p.id, check::FindingId::unreadable_value);
        EXPECT_EQ(p.line, 2u);
        EXPECT_NE(check::render(p.message, check::Language::en).find(c.english), std::string::npos)
            << check::render(p.message, check::Language::en);
        EXPECT_NE(check::render(p.message, testing_support::japanese()).find(c.japanese),
                  std::string::npos)
            << check::render(p.message, testing_support::japanese());
        EXPECT_FALSE(p.fix.has_value());
        EXPECT_FALSE(p.hint.empty());
    }
}

// A finding on many values lists their lines plainly, a run of values one
// after another as its first and last line, in both languages.
TEST(TextOutput, ListsTheLinesOfAGroupAsRanges) {
    std::vector<std::string> records = box_records();
    // Multipliers without their points; the Simpson finding takes line 60.
    for (const std::size_t record : {60u, 64u, 66u, 68u, 70u, 72u, 74u, 76u, 80u, 84u}) {
        records[record - 1] = "           4";
    }
    const HullFolder folder(data_file(records));
    const check::FileCheck checked = folder.check();
    for (const auto& [language, lines] :
         {std::pair{check::Language::en, "lines 64 to 76, 80, 84; the first: `4`"},
          std::pair{testing_support::japanese(), "（64-76、80、84 行目の 9 個）"}}) {
        std::string text;
        check::append_text(text, {"tervox.dat", "", checked, 1, false, language}, true);
        EXPECT_NE(text.find(lines), std::string::npos) << text;
    }
}

// Asterisks come of a result too wide for its field: the hint says that,
// in both languages, and not what gives NaN.
TEST(ResultNotShown, AsterisksAreHintedAsAResultTooWide) {
    std::vector<std::string> records = box_records();
    for (std::size_t record = 11; record <= 55; record += 2) {
        records[record - 1] = "     50000.0";
    }
    const HullFolder folder(data_file(records));
    const check::FileCheck checked = folder.check();
    std::size_t asterisks = 0;
    for (const check::Problem& p : checked.problems) {
        if (p.id != check::FindingId::result_not_shown) {
            continue;
        }
        ++asterisks;
        EXPECT_NE(check::render(p.message, check::Language::en).find("*********"),
                  std::string::npos);
        EXPECT_EQ(check::render(p.hint, check::Language::en),
                  "check the value at line 11: a value far out of scale gives a result too wide "
                  "for the report's field");
        EXPECT_EQ(check::render(p.hint, testing_support::japanese()),
                  "11 行目の値を確かめること。けた違いの値は報告の欄に収まらない結果を与える");
    }
    EXPECT_GT(asterisks, 0u);
}

// Results the report cannot show stand without a line, before every finding
// at a line: their hint names the lines of the values found wrong, which
// holds in any order of output and when those findings are switched off.
TEST(ResultNotShown, NamesTheLinesOfTheValuesFoundWrong) {
    const HullFolder folder(with_record(2, ""));
    for (const bool disabled : {false, true}) {
        check::CheckSettings settings;
        if (disabled) {
            settings.disabled.insert(check::FindingId::not_positive);
        }
        std::string absolute;
        const std::optional<check::Folder> where =
            check::probe_folder(folder.dir.path(), "tervox.dat", absolute);
        ASSERT_TRUE(where.has_value());
        const check::FileCheck checked =
            check::check_file(read_file(folder.data_path), *where, settings);
        ASSERT_FALSE(checked.problems.empty());
        const check::Problem& first = checked.problems.front();
        EXPECT_EQ(first.id, check::FindingId::result_not_shown);
        EXPECT_EQ(
            check::render(first.hint, check::Language::en).rfind("check the value at line 2;", 0),
            0u)
            << check::render(first.hint, check::Language::en);
        EXPECT_EQ(check::render(first.hint, testing_support::japanese())
                      .rfind("2 行目の値を確かめること。", 0),
                  0u)
            << check::render(first.hint, testing_support::japanese());
    }
}

// --- Values as tervox uses them ------------------------------------------------------

// The shortest decimal that reads back, through tervox's own reader, as the
// same single-precision value.
TEST(ShortestDecimal, ReadsBackAsTheSameValue) {
    struct Case {
        float value;
        const char* text;
    };
    for (const Case& c :
         {Case{4.0f, "4"}, Case{12e-6f, "0.000012"}, Case{0.1f, "0.1"}, Case{4100.0f, "4100"},
          Case{2.0833333f, "2.0833333"}, Case{1234567890.0f, "1234568000"}, Case{-1.5f, "-1.5"},
          Case{3.4028235e38f, "3.4028235E38"}, Case{1e-30f, "1E-30"}}) {
        EXPECT_EQ(check::shortest_decimal(c.value), c.text);
        const std::optional<float> back = recio::convert_real_text(c.text, 0).value;
        ASSERT_TRUE(back.has_value()) << c.text;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(*back), std::bit_cast<std::uint32_t>(c.value))
            << c.text;
    }
    // Negative zero (from a negative number too small, -1E-50) has no text
    // of its own: "-0" reads as +0. It is shown as what it is.
    EXPECT_EQ(check::shortest_decimal(-0.0f), "-0");
    EXPECT_EQ(check::shortest_decimal(std::numeric_limits<float>::quiet_NaN()), "NaN");
    EXPECT_EQ(check::shortest_decimal(-std::numeric_limits<float>::infinity()), "-Infinity");
}

// A suggested value is the written digits with the point moved, or halved:
// never the noise of a single-precision product (0.66 * 10 is 6.6000004
// as a float) nor a figure rounded to a few digits.
TEST(SuggestedFigure, MovesThePointInTheDigitsAsWritten) {
    ASSERT_EQ(check::shortest_decimal(static_cast<float>(0.66f * 10.0)), "6.6000004");
    struct Case {
        float value;
        int places;
        bool halve;
        const char* text;
    };
    for (const Case& c : {Case{0.66f, 1, false, "6.6"}, Case{66.0f, -1, false, "6.6"},
                          Case{63.6f, -1, false, "6.36"}, Case{56.0f, -1, false, "5.6"},
                          Case{6612.5f, -3, false, "6.6125"}, Case{0.0066f, 3, false, "6.6"},
                          Case{4100.0f, 1, false, "41000"}, Case{13.3f, 0, true, "6.65"},
                          Case{123.45f, -1, true, "6.1725"}, Case{19.0f, 0, true, "9.5"},
                          Case{-2.4f, -1, false, "-0.24"}, Case{3.0E20f, -3, false, "3E17"}}) {
        EXPECT_EQ(check::moved_point(c.value, c.places, c.halve), c.text)
            << c.value << " " << c.places << " " << c.halve;
    }
}

// Worked-out figures in plain digits where one would write them so: a ratio
// of 1320 is not 1.32E3.
TEST(SuggestedFigure, FiguresInPlainDigits) {
    struct Case {
        double value;
        int digits;
        const char* text;
    };
    for (const Case& c :
         {Case{1318.6, 3, "1320"}, Case{0.71428, 3, "0.714"}, Case{133.3, 3, "133"},
          Case{2.5e-6, 3, "2.5E-6"}, Case{0.00012345, 3, "0.000123"}, Case{41000.0, 4, "41000"},
          Case{-0.99996, 4, "-1"}, Case{1.5e30, 3, "1.5E30"}}) {
        EXPECT_EQ(check::figure(c.value, c.digits), c.text) << c.value;
    }
}

// --- The program ---------------------------------------------------------------------

ProgramResult run_checker(const std::string& directory, std::vector<std::string> arguments) {
    RunOptions options;
    options.program = TERVOX_CHECK_PROGRAM;
    options.arguments = std::move(arguments);
    return run_program(directory, options);
}

// Statuses scripts can tell apart: nothing found, warnings only, tervox
// would stop, and the checker's own trouble; over several files, the worst.
TEST(CheckProgram, ExitStatusTellsWhatWasFound) {
    const HullFolder folder(data_file(box_hull_data()));
    write_file(folder.dir.file("warning.dat"), with_record(64, "           4"));
    write_file(folder.dir.file("error.dat"), with_record(62, "        1.5x"));
    struct Case {
        std::vector<std::string> arguments;
        int status;
    };
    for (const Case& c :
         {Case{{}, 0}, Case{{"tervox.dat"}, 0}, Case{{"warning.dat"}, 1}, Case{{"error.dat"}, 2},
          Case{{"tervox.dat", "warning.dat"}, 1},
          Case{{"warning.dat", "error.dat", "tervox.dat"}, 2}, Case{{"missing.dat"}, 3},
          Case{{"--bogus"}, 3}, Case{{"--svg", "a.svg", "tervox.dat", "error.dat"}, 3}}) {
        const ProgramResult result = run_checker(folder.dir.path(), c.arguments);
        EXPECT_EQ(result.exit_status, c.status) << testing::PrintToString(c.arguments);
    }
    EXPECT_EQ(read_file(folder.report_path), OLD_REPORT); // the report is never touched
}

// --data-only judges the data alone: a folder without a report, or with a
// read-only one, does not count, and the run's line says what was assumed.
TEST(CheckProgram, DataOnlyAssumesAWritableReport) {
    TempDir dir;
    write_file(dir.file("hull.dat"), data_file(box_hull_data()));
    write_file(dir.file("stops.dat"), with_record(62, "        1.5x"));
    EXPECT_EQ(run_checker(dir.path(), {"--as-tervox-dat", "hull.dat"}).exit_status,
              2); // no tervox.out here
    const ProgramResult result = run_checker(dir.path(), {"--data-only", "hull.dat"});
    EXPECT_EQ(result.exit_status, 0) << result.standard_output;
    EXPECT_NE(result.standard_output.find(
                  "  tervox, run in " + std::filesystem::canonical(dir.path()).string() +
                  " (with a writable tervox.out assumed there): complete report, exit status 0\n"),
              std::string::npos)
        << result.standard_output;
    // What the data itself stops on still counts.
    EXPECT_EQ(run_checker(dir.path(), {"--data-only", "stops.dat"}).exit_status, 2);
    const ProgramResult json = run_checker(dir.path(), {"--json", "--data-only", "hull.dat"});
    EXPECT_EQ(nlohmann::json::parse(json.standard_output)["files"][0]["folder_assumed"], true);
}

// tervox reads only tervox.dat. A folder of hull files under other names is
// judged as data, without a report beside each; a file named tervox.dat
// has the run in its folder predicted, and --as-tervox-dat asks for that
// run whatever the name.
TEST(CheckProgram, JudgesFilesOfOtherNamesAsData) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("hulls"));
    write_file(dir.file("hulls/a.dat"), data_file(box_hull_data()));
    write_file(dir.file("hulls/b.dat"), with_record(64, "           4"));
    write_file(dir.file("hulls/c.dat"), with_record(62, "        1.5x"));
    const ProgramResult hulls =
        run_checker(dir.path(), {"--brief", "hulls/a.dat", "hulls/b.dat", "hulls/c.dat"});
    EXPECT_EQ(hulls.exit_status, 2);
    const std::string tally = "3 files: 1 clean, 1 with warnings, 1 would stop\n";
    ASSERT_GE(hulls.standard_output.size(), tally.size());
    EXPECT_EQ(hulls.standard_output.substr(hulls.standard_output.size() - tally.size()), tally)
        << hulls.standard_output;
    EXPECT_EQ(run_checker(dir.path(), {"--as-tervox-dat", "hulls/a.dat"}).exit_status, 2);

    // Folders with tervox.dat: one with its report, one without.
    for (const char* folder : {"ready", "no-report"}) {
        std::filesystem::create_directories(dir.file(folder));
        write_file(dir.file(std::string(folder) + "/tervox.dat"), data_file(box_hull_data()));
    }
    write_file(dir.file("ready/tervox.out"), "");
    const ProgramResult folders =
        run_checker(dir.path(), {"--json", "ready/tervox.dat", "no-report/tervox.dat"});
    EXPECT_EQ(folders.exit_status, 2);
    const nlohmann::json document = nlohmann::json::parse(folders.standard_output);
    EXPECT_EQ(document["files"][0]["folder_assumed"], false);
    EXPECT_TRUE(document["files"][0]["prediction"]["stop"].is_null());
    EXPECT_EQ(document["files"][1]["prediction"]["stop"]["error"], 29);
    EXPECT_EQ(read_file(dir.file("ready/tervox.out")), ""); // never written
}

// The bundled examples, each run where it stands with its report beside
// it: the checker finds what each is made to show, and nothing in the
// lines-plan hull, whose multipliers count every other station.
TEST(CheckProgram, FindsWhatTheExamplesHold) {
    TempDir dir;
    std::filesystem::copy(TERVOX_EXAMPLES, dir.file("examples"),
                          std::filesystem::copy_options::recursive);
    const std::map<std::string, std::vector<std::string>> expected{
        {"all-ones", {"multipliers-not-simpson"}}, // its multipliers are all 1
        {"box-hull", {}},
        {"lines-plan", {}},
        {"naval-architect", std::vector<std::string>(4, "no-decimal-point")}, // on purpose
        {"template",
         {"result-not-shown", "result-not-shown", "result-not-shown", "not-positive",
          "not-positive", "not-positive"}}, // nothing filled in yet
        {"wigley", {}}};
    std::vector<std::string> arguments{"--json"};
    for (const auto& [example, ids] : expected) {
        write_file(dir.file("examples/" + example + "/tervox.out"), "");
        arguments.push_back("examples/" + example + "/tervox.dat");
    }
    const ProgramResult result = run_checker(dir.path(), arguments);
    const nlohmann::json document = nlohmann::json::parse(result.standard_output);
    ASSERT_EQ(document["files"].size(), expected.size());
    auto example = expected.begin();
    for (const nlohmann::json& file : document["files"]) {
        std::vector<std::string> ids;
        for (const nlohmann::json& problem : file["problems"]) {
            if (problem["severity"] != "note") {
                ids.push_back(problem["id"]);
            }
        }
        EXPECT_EQ(ids, example->second) << example->first;
        EXPECT_EQ(file["prediction"]["exit_status"], 0) << example->first;
        ++example;
    }
}

// The template's value records hold a right-aligned placeholder in columns
// 1 to 12 and their comment from column 13 on: a number typed over the
// placeholder is read as that number. One typed in place of the visible
// `0.0` alone, its blanks left standing, runs past column 12 and is named.
TEST(Template, ANumberTypedOverAPlaceholderIsRead) {
    const std::string template_path = std::string(TERVOX_EXAMPLES) + "/template/tervox.dat";
    std::vector<std::string> lines;
    {
        std::istringstream in(read_file(template_path));
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
    }
    const std::string placeholder = "         0.0";
    std::vector<std::size_t> placeholders; // their lines, counted from 1
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind(placeholder, 0) == 0) {
            EXPECT_EQ(lines[i].substr(12, 2), "  ") << "line " << i + 1;
            placeholders.push_back(i + 1);
        }
    }
    ASSERT_EQ(placeholders.size(), 27u); // the four particulars and 23 half-breadths
    const auto typed = [&](const std::function<std::string(std::size_t)>& number) {
        std::vector<std::string> filled = lines;
        for (std::size_t n = 0; n < placeholders.size(); ++n) {
            std::string& line = filled[placeholders[n] - 1];
            line = number(n) + line.substr(12);
        }
        std::string data;
        for (const std::string& line : filled) {
            data += line + "\n";
        }
        return data;
    };
    // Typed over the whole placeholder, right-aligned as it was or from
    // column 1: each value is the number typed.
    for (const bool right : {true, false}) {
        const HullFolder folder(typed([right](std::size_t n) {
            char number[13];
            const double value = 1.25 + static_cast<double>(n);
            if (right) {
                std::snprintf(number, sizeof number, "%12.2f", value);
            } else {
                std::snprintf(number, sizeof number, "%-12.2f", value);
            }
            return std::string(number);
        }));
        const ProgramResult result = run_checker(folder.dir.path(), {"--json", "tervox.dat"});
        const nlohmann::json values =
            nlohmann::json::parse(result.standard_output)["files"][0]["values"];
        for (std::size_t n = 0; n < placeholders.size(); ++n) {
            EXPECT_EQ(values[n]["line"], placeholders[n]);
            EXPECT_EQ(values[n]["value"], 1.25 + static_cast<double>(n)) << placeholders[n];
        }
        // tervox itself echoes what was typed: the draught on line 1.
        EXPECT_EQ(run_program(folder.dir.path()).exit_status, 0);
        EXPECT_EQ(read_file(folder.report_path).substr(20, 11), "    1.250\r\n");
    }
    // `0.0` alone replaced by a longer number: cut at column 12.
    const HullFolder cut(typed(
        [](std::size_t n) { return std::string(n == 0 ? "         4.25" : "         1.0"); }));
    const ProgramResult result = run_checker(cut.dir.path(), {"tervox.dat"});
    EXPECT_NE(result.standard_output.find(
                  "tervox.dat:2:13: warning: the number runs on past column 12: tervox reads "
                  "`4.2` as 4.2 and takes `5`, from column 13 on, as a comment"),
              std::string::npos)
        << result.standard_output;
}

TEST(CheckProgram, SaysInOneLineWhenAFileCannotBeRead) {
    const HullFolder folder(data_file(box_hull_data()));
    const ProgramResult result = run_checker(folder.dir.path(), {"missing.dat", "tervox.dat"});
    EXPECT_EQ(result.exit_status, 3);
    EXPECT_EQ(result.standard_error, "tervox-check: missing.dat: No such file or directory\n");
    // The same in Japanese, the C library's English not beside it.
    RunOptions options;
    options.program = TERVOX_CHECK_PROGRAM;
    options.arguments = {"missing.dat"};
    options.environment = {{"LANG", "ja_XX.UTF-8"}};
    EXPECT_EQ(run_program(folder.dir.path(), options).standard_error,
              "tervox-check: missing.dat: そのようなファイルやフォルダはない\n");
    EXPECT_NE(result.standard_output.find("tervox.dat: 102 complete lines"), std::string::npos);
}

// Each file's problems under its own name, in the form editors annotate.
TEST(CheckProgram, ShowsTheValuesResultsPredictionAndProblems) {
    const HullFolder folder(with_record(64, "           4"));
    const ProgramResult result = run_checker(folder.dir.path(), {"tervox.dat"});
    const std::string& text = result.standard_output;
    EXPECT_NE(text.find("    64  multiplier, station 3         `           4`  0.000004\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("  tervox, run in " +
                        std::filesystem::canonical(folder.dir.path()).string() +
                        ": complete report, exit status 0\n"),
              std::string::npos);
    EXPECT_NE(text.find("tervox.dat:64:12: warning: `4` has no decimal point"), std::string::npos);
    EXPECT_NE(text.find("tervox.dat:64:12: note: write `4.` for 4"), std::string::npos);
}

TEST(CheckProgram, ReadsStandardInput) {
    TempDir dir;
    write_file(dir.file("input"), with_record(62, "        1.5x"));
    RunOptions options;
    options.program = TERVOX_CHECK_PROGRAM;
    options.arguments = {"-"};
    options.standard_input_path = dir.file("input");
    const ProgramResult result = run_program(dir.path(), options);
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_NE(result.standard_output.find("(standard input):62:12: error:"), std::string::npos)
        << result.standard_output;
    // Named in the language's words in the text, and alike for scripts in JSON.
    options.environment = {{"LANG", "ja_XX.UTF-8"}};
    EXPECT_NE(run_program(dir.path(), options).standard_output.find("(標準入力):62:12: error:"),
              std::string::npos);
    options.arguments = {"--json", "-"};
    EXPECT_NE(
        run_program(dir.path(), options).standard_output.find("\"file\": \"(standard input)\""),
        std::string::npos);
}

TEST(CheckProgram, AnswersHelpAndVersion) {
    TempDir dir;
    const ProgramResult help = run_checker(dir.path(), {"--help"});
    EXPECT_EQ(help.exit_status, 0);
    EXPECT_EQ(help.standard_output.rfind("Usage: tervox-check [OPTION]... [FILE]...\n", 0), 0u);
    const ProgramResult version = run_checker(dir.path(), {"--version"});
    EXPECT_EQ(version.standard_output, std::string("tervox-check ") + TERVOX_VERSION + "\n");
}

// The JSON document holds what the text shows, for scripts.
TEST(CheckProgram, WritesOneJsonDocument) {
    const HullFolder folder(with_record(62, "        1.5x"));
    const ProgramResult result = run_checker(folder.dir.path(), {"--json", "tervox.dat"});
    const nlohmann::json document = nlohmann::json::parse(result.standard_output);
    EXPECT_EQ(document["exit_status"], 2);
    const nlohmann::json& file = document["files"][0];
    EXPECT_EQ(file["values"].size(), 50u);
    EXPECT_EQ(file["values"][0]["line"], 2);
    EXPECT_EQ(file["values"][0]["text"], "4.0");
    EXPECT_EQ(file["values"][0]["value"], 4.0);
    EXPECT_EQ(file["values"][29]["readable"], false); // the multiplier of station 2
    EXPECT_EQ(file["prediction"]["stop"]["error"], 64);
    EXPECT_EQ(file["prediction"]["stop"]["line"], 62);
    EXPECT_EQ(file["prediction"]["report_lines"], 29);
    EXPECT_EQ(file["problems"][0]["line"], 62);
    EXPECT_EQ(file["problems"][0]["column"], 12);
    EXPECT_EQ(file["problems"][0]["severity"], "error");
}

// Each file's particulars by name, from the Simpson table beside them; a
// figure that cannot be formed is null, and where a value does not read
// every figure is, and there is no table.
TEST(CheckProgram, WritesTheWaterlinesParticularsInJson) {
    const auto file_of = [](const std::string& data) {
        const HullFolder folder(data);
        return nlohmann::ordered_json::parse(
            run_checker(folder.dir.path(), {"--json", "tervox.dat"}).standard_output)["files"][0];
    };
    const nlohmann::ordered_json box = file_of(data_file(box_records()));
    std::vector<std::string> names;
    for (const auto& [name, value] : box["particulars"].items()) {
        names.push_back(name);
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"tpc", "fwa_mm", "cw", "cb", "cvp", "lcf_from_midship",
                                        "lcf_from_station_1", "i_t", "i_l_midship", "i_f", "km",
                                        "bml", "kml", "gml", "mct_1cm", "righting_moment_1deg"}));
    // L 100, B 10, T 4: LCF at station 11, BML = L^2 / (12 T).
    EXPECT_EQ(box["particulars"]["lcf_from_midship"], 0.0);
    EXPECT_EQ(box["particulars"]["lcf_from_station_1"], 50.0);
    EXPECT_EQ(box["particulars"]["cw"], 1.0);
    EXPECT_NEAR(box["particulars"]["bml"].get<double>(), 100.0 * 100.0 / (12.0 * 4.0), 1e-5);
    const nlohmann::ordered_json& rows = box["working"]["rows"];
    ASSERT_EQ(rows.size(), 23u);
    EXPECT_EQ(rows[1]["station"], "1 1/2");
    EXPECT_EQ(rows[1]["lever"], -9.5);
    EXPECT_EQ(rows[1]["m_y_lever"], -95.0);
    EXPECT_EQ(rows[22]["station"], "21");
    EXPECT_EQ(box["working"]["sums"]["m_y"], 300.0);
    EXPECT_EQ(box["working"]["sums"]["m_y3"], 7500.0);

    const nlohmann::ordered_json afloat_on_nothing = file_of(with_record(2, "         0.0"));
    EXPECT_TRUE(afloat_on_nothing["particulars"]["cb"].is_null());
    EXPECT_EQ(afloat_on_nothing["particulars"]["tpc"], box["particulars"]["tpc"]);

    const nlohmann::ordered_json unread = file_of(with_record(62, "        1.5x"));
    EXPECT_TRUE(unread["results"].is_null());
    EXPECT_EQ(unread["particulars"].size(), names.size());
    for (const auto& [name, value] : unread["particulars"].items()) {
        EXPECT_TRUE(value.is_null()) << name;
    }
    EXPECT_TRUE(unread["working"].is_null());
}

// --working on the box hull as a person checks it by hand, in both
// languages: the Simpson table, each formula with its numbers, and the
// closed forms (LCF at station 11, I_L = B L^3 / 12, BML = L^2 / (12 T)).
TEST(CheckProgram, ShowsTheWorkingOfTheBoxHull) {
    TempDir dir;
    for (const std::string language : {"en", "ja"}) {
        SCOPED_TRACE(language);
        RunOptions options;
        options.program = TERVOX_CHECK_PROGRAM;
        options.arguments = {"--data-only", "--working", "--lang=" + language, "-"};
        options.environment = {{"LANG", "ja_XX.UTF-8"}};
        options.standard_input_path = std::string(TERVOX_EXAMPLES) + "/box-hull/tervox.dat";
        const ProgramResult result = run_program(dir.path(), options);
        EXPECT_EQ(result.exit_status, 0);
        EXPECT_EQ(result.standard_output,
                  read_file(std::string(TERVOX_SOURCE) + "/tests/working/box-hull." + language +
                            ".expected"));
        options.arguments = {"--help", "--lang=" + language};
        EXPECT_NE(run_program(dir.path(), options).standard_output.find("\n  --working  "),
                  std::string::npos);
    }
}

// The picture is well-formed XML; its waterline holds the 23 half-breadths
// at their stations, in the file's own units: station k at (k - 1) h.
TEST(CheckProgram, DrawsTheWaterplaneToScale) {
    struct Hull {
        const char* example;
        double spacing;
    };
    for (const Hull& hull : {Hull{"box-hull", 5.0}, Hull{"wigley", 5.0}}) {
        SCOPED_TRACE(hull.example);
        const std::string data =
            read_file(std::string(TERVOX_EXAMPLES) + "/" + hull.example + "/tervox.dat");
        const HullFolder folder(data);
        const ProgramResult result =
            run_checker(folder.dir.path(), {"--svg", "waterplane.svg", "tervox.dat"});
        EXPECT_EQ(result.exit_status, 0);
        const std::string svg = read_file(folder.dir.file("waterplane.svg"));
        xmlDoc* document = xmlReadMemory(svg.data(), static_cast<int>(svg.size()), "waterplane.svg",
                                         nullptr, XML_PARSE_NONET);
        ASSERT_NE(document, nullptr) << "not well-formed";
        std::string points;
        std::vector<xmlNode*> nodes{xmlDocGetRootElement(document)};
        while (!nodes.empty()) {
            xmlNode* node = nodes.back();
            nodes.pop_back();
            for (xmlNode* child = node->children; child != nullptr; child = child->next) {
                nodes.push_back(child);
            }
            xmlChar* id = xmlGetProp(node, reinterpret_cast<const xmlChar*>("id"));
            if (id != nullptr && std::string(reinterpret_cast<char*>(id)) == "half-breadths") {
                xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>("points"));
                points = reinterpret_cast<char*>(value);
                xmlFree(value);
            }
            xmlFree(id);
        }
        xmlFreeDoc(document);

        const check::FileCheck checked = folder.check();
        // Stations 1, 1 1/2, 2, 3, ..., 20, 20 1/2, 21, in ordinate spaces.
        const double positions[23] = {0,  0.5, 1,  2,  3,  4,  5,  6,  7,  8,    9, 10,
                                      11, 12,  13, 14, 15, 16, 17, 18, 19, 19.5, 20};
        std::istringstream in(points);
        std::vector<std::pair<double, double>> drawn;
        double x = 0;
        double y = 0;
        char comma = 0;
        while (in >> x >> comma >> y) {
            drawn.emplace_back(x, y);
        }
        ASSERT_EQ(drawn.size(), 23u) << points;
        for (std::size_t k = 0; k < 23; ++k) {
            EXPECT_DOUBLE_EQ(drawn[k].first, positions[k] * hull.spacing) << "station " << k;
            // Nine digits give back the single-precision half-breadth.
            EXPECT_EQ(static_cast<float>(drawn[k].second), *checked.values[4 + k].value)
                << "station " << k;
        }
    }
}

// Where stations cannot be drawn and there are no results, the line naming
// those stations stands below the legend, not across its entries.
TEST(CheckProgram, NamesUndrawnStationsBelowTheLegend) {
    const HullFolder folder(with_record(15, "       1.5x"));
    run_checker(folder.dir.path(), {"--svg", "waterplane.svg", "tervox.dat"});
    const std::string svg = read_file(folder.dir.file("waterplane.svg"));
    const auto baseline = [&](std::size_t at) {
        const std::size_t y = svg.find(" y=\"", at);
        return std::stod(svg.substr(y + 4));
    };
    const std::size_t undrawn = svg.find("fill=\"#b00\"");
    ASSERT_NE(undrawn, std::string::npos) << svg;
    const double undrawn_y = baseline(svg.rfind("<text", undrawn));
    const std::size_t legend = svg.find("<g id=\"legend\">");
    ASSERT_NE(legend, std::string::npos);
    int entries = 0;
    for (std::size_t at = svg.find("<text", legend); at != std::string::npos;
         at = svg.find("<text", at + 1)) {
        EXPECT_GE(undrawn_y, baseline(at) + 13) << svg.substr(at, 80);
        ++entries;
    }
    EXPECT_EQ(entries, 4);
}

} // namespace
