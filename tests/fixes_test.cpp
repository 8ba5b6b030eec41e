// SPDX-License-Identifier: MIT
// tervox-check's fixes and explanations: each fix mends its mistake to the
// file meant and nothing else, safe fixes never touch a correct file, the
// collections' files keep every byte outside the fields mended, --diff
// gives what --fix writes, the file is replaced only where that is sound,
// and every id is explained in both languages.
#include "check/check.hpp"
#include "check/explain.hpp"
#include "check/fixes.hpp"
#include "fuzz/fix_slips.hpp"
#include "support/data_files.hpp"
#include "support/program.hpp"
#include "support/temp_dir.hpp"

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

// Shared by the tests that call check_file and fix_file directly on bytes in memory. The tests
// that start the program use a temporary directory instead.
const check::Folder FOLDER = check::writable_folder("/hulls", '/', recio::StatusWidth::low_byte);

// Builds a variant of the box hull by replacing whole records, captions included. Record numbers
// count from 1 as in the data file and must exist in the hull; if a number is given twice, the
// later text wins.
std::string box_with(std::vector<std::pair<std::size_t, std::string>> changes,
                     const std::string& line_end = "\n") {
    std::vector<std::string> records = data_records(box_hull_data());
    for (const auto& [record, text] : changes) {
        records[record - 1] = text;
    }
    // The files are built from the same records whatever the line end, so an LF file and a CR LF
    // file differ in nothing else.
    return data_file(records, records.size(), line_end);
}

// The unchanged hull, which serves as the expected result wherever a fix restores the original
// text exactly.
std::string box(const std::string& line_end = "\n") {
    return box_with({}, line_end);
}

// Returns only the new bytes and drops the counts and line numbers fix_file also gives. With
// unsafe false, fixes that rest on a guess are left out.
std::string fixed(const std::string& bytes, bool unsafe) {
    return check::fix_file(bytes, FOLDER, {}, unsafe).bytes;
}

// --- Each fix mends its mistake -----------------------------------------------------

struct Mending {
    const char* name;
    std::string mistaken;
    // The finding that must carry the fix. The file may have other findings too; the test looks
    // this one up by its id.
    check::FindingId id;
    check::Applicability applicability;
    // The whole file, not just the record. Apart from the added line ends, a mended record keeps
    // its length in bytes, so captions stay in their columns: "-5.0" becomes " 5.0", and nine
    // bytes of full-width digits become six blanks and "3.5".
    std::string mended; // what the fix makes of the file
};

// Without this GoogleTest would dump the raw bytes of the struct for a failing case.
std::ostream& operator<<(std::ostream& out, const Mending& m) {
    return out << m.name;
}

class Fixes : public ::testing::TestWithParam<Mending> {};

// Checks the finding first and then the repair, so a failure shows whether the mistake went
// unrecognised, was classed wrongly or was mended wrongly.
TEST_P(Fixes, MendTheFieldAndNothingElse) {
    const Mending& m = GetParam();
    const check::FileCheck checked = check::check_file(m.mistaken, FOLDER);
    const auto problem = std::find_if(checked.problems.begin(), checked.problems.end(),
                                      [&](const check::Problem& p) { return p.id == m.id; });
    // These two have to be ASSERTs: the lines after them dereference the iterator and the
    // optional.
    ASSERT_NE(problem, checked.problems.end());
    ASSERT_TRUE(problem->fix.has_value());
    EXPECT_EQ(problem->fix->applicability, m.applicability);
    // Safe cases run without permission for guesses, which proves that they need none.
    const bool unsafe = m.applicability == check::Applicability::unsafe;
    // Comparing whole files catches a change to any other byte as well.
    EXPECT_EQ(fixed(m.mistaken, unsafe), m.mended);
    EXPECT_EQ(fixed(m.mended, unsafe), m.mended); // fixing a fixed file changes nothing
    if (unsafe) {
        EXPECT_EQ(fixed(m.mistaken, false), m.mistaken); // a guess only when asked
    }
}

using check::Applicability;
using check::FindingId;

// Records: 2 the draught, 6 KG, 11 + 2k half-breadth k, 58 + 2k multiplier k
// (k from 0 in file order); the box hull writes "4.0", "5.0", "4." left-aligned.
INSTANTIATE_TEST_SUITE_P(
    Every, Fixes,
    ::testing::Values(
        Mending{"a_multiplier_without_its_point", box_with({{64, "           4"}}),
                FindingId::no_decimal_point, Applicability::safe, box_with({{64, "          4."}})},
        Mending{"a_whole_number_among_numbers_with_points", box_with({{2, "4           draught"}}),
                FindingId::no_decimal_point, Applicability::safe,
                box_with({{2, "4.          draught"}})},
        // Implied fraction digits that give the box's own draught: written
        // plainly, which reads the same. Digits the hull as read cannot
        // have: the point, a guess.
        Mending{"digits_that_may_be_fractions", box_with({{2, "   4000000"}}),
                FindingId::no_decimal_point, Applicability::safe, box_with({{2, "        4."}})},
        Mending{"digits_that_cannot_be_fractions", box_with({{4, "4100"}}),
                FindingId::no_decimal_point, Applicability::unsafe, box_with({{4, "4100."}})},
        // A point lost from inside: the one place the ship finds fitting.
        Mending{"a_point_lost_inside_a_number", box_with({{4, "41000"}}),
                FindingId::no_decimal_point, Applicability::unsafe, box()},
        Mending{"a_number_typed_over_a_placeholder",
                box_with({{4, "         4100.0  <- displacement"}}),
                FindingId::value_outside_columns, Applicability::safe,
                box_with({{4, "      4100.0     <- displacement"}})},
        Mending{"a_decimal_comma", box_with({{2, "4,0"}}), FindingId::comma_in_number,
                Applicability::safe, box()},
        Mending{"a_blank_inside_a_number_with_its_point", box_with({{11, "5 .0"}}),
                FindingId::blank_in_number, Applicability::safe, box_with({{11, " 5.0"}})},
        Mending{"a_value_right_of_column_12", box_with({{2, "            4.0  draught"}}),
                FindingId::value_outside_columns, Applicability::safe,
                box_with({{2, "         4.0     draught"}})},
        // ３．５ typed with a Japanese input method: 3 bytes a character in
        // UTF-8, 2 in Shift_JIS; the ASCII ends where the typing did, and
        // typing that ran on past column 12 is blanked there.
        Mending{"full_width_digits_in_utf8",
                box_with({{2, "\xEF\xBC\x93\xEF\xBC\x8E\xEF\xBC\x95    T"}}),
                FindingId::unreadable_value, Applicability::safe,
                box_with({{2, "      3.5    T"}})},
        Mending{"full_width_digits_in_shift_jis", box_with({{2, "\x82\x52\x81\x44\x82\x54"}}),
                FindingId::unreadable_value, Applicability::safe, box_with({{2, "   3.5"}})},
        Mending{"full_width_past_column_12",
                box_with({{2, "\xE3\x80\x80\xEF\xBC\x8B\xEF\xBC\x94\xEF\xBC\x8E\xEF\xBC\x90 T"}}),
                FindingId::unreadable_value, Applicability::safe,
                box_with({{2, "        +4.0    T"}})},
        Mending{"a_full_width_whole_number_among_numbers_with_points", box_with({{6, "\x82\x52"}}),
                FindingId::unreadable_value, Applicability::safe, box_with({{6, "3."}})},
        Mending{"a_last_line_without_its_line_feed", box().substr(0, box().size() - 1),
                FindingId::unterminated_last_line, Applicability::safe, box()},
        Mending{"a_last_line_without_its_cr_lf", box("\r\n").substr(0, box("\r\n").size() - 2),
                FindingId::unterminated_last_line, Applicability::safe, box("\r\n")},
        Mending{"a_last_line_without_its_lf_after_cr",
                box("\r\n").substr(0, box("\r\n").size() - 1), FindingId::unterminated_last_line,
                Applicability::safe, box("\r\n")},
        Mending{"a_simpson_multiplier_mistyped", box_with({{66, "4.          station 4"}}),
                FindingId::multipliers_not_simpson, Applicability::safe,
                box_with({{66, "2.          station 4"}})},
        Mending{"a_negative_half_breadth", box_with({{21, "-5.0"}}),
                FindingId::negative_half_breadth, Applicability::unsafe, box_with({{21, " 5.0"}})},
        Mending{"a_half_breadth_ten_times_too_large", box_with({{31, "50.0"}}),
                FindingId::half_breadth_off_curve, Applicability::unsafe, box_with({{31, "  5."}})},
        Mending{"a_negative_kg", box_with({{6, "-3.0"}}), FindingId::kg_negative,
                Applicability::unsafe, box_with({{6, " 3.0"}})}));

// --- Slips whose meant values are known ----------------------------------------------

struct SlipCase {
    const char* name;
    std::string mistaken;
    std::string meant;
};

std::ostream& operator<<(std::ostream& out, const SlipCase& c) {
    return out << c.name;
}

class Slips : public ::testing::TestWithParam<SlipCase> {};

TEST_P(Slips, NoFixMakesARightValueWrong) {
    EXPECT_EQ(fix_slips::broken_property(GetParam().mistaken, GetParam().meant, FOLDER), "");
}

INSTANTIATE_TEST_SUITE_P(
    Every, Slips,
    ::testing::Values(
        // tervox reads "440" of "4401.9" (0.00044): its point is no fix.
        SlipCase{"a_number_typed_over_a_placeholder",
                 box_with({{4, "         4401.9  <- displacement"}}), box_with({{4, "4401.9"}})},
        // "0.04." read as 0: Simpson's 4 written beside it would read "4.4.".
        SlipCase{"a_number_typed_after_a_placeholder", box_with({{64, "         0.04."}}), box()},
        SlipCase{"a_comment_beside_a_blank_field",
                 box_with({{2, "              2.5 m from the stem"}}), box()},
        // "5.0" and "4100.0" with their points lost from inside.
        SlipCase{"a_point_lost_inside_a_half_breadth", box_with({{31, "50"}}), box()},
        SlipCase{"a_point_lost_inside_the_displacement", box_with({{4, "41000"}}), box()}));

// --- The collections ------------------------------------------------------------------

std::vector<fs::path> files_in(const fs::path& folder) {
    // Gathers the regular files below a folder at any depth, leaving out the expected.txt files
    // and Python scripts that lie among the hulls.
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().filename() != "expected.txt" &&
            entry.path().extension() != ".py") {
            files.push_back(entry.path());
        }
    }
    // Directory iteration has no specified order. Sorting keeps runs comparable and settles ties
    // where a later test takes the first of several equally good candidates.
    std::sort(files.begin(), files.end());
    return files;
}

// The correct hulls plus the examples' data files. Other files in the example folders are skipped
// by name, since only tervox.dat is taken as input there.
std::vector<fs::path> correct_files() {
    std::vector<fs::path> files = files_in(fs::path(TERVOX_SOURCE) / "tests/hulls/correct");
    for (const fs::path& example : files_in(TERVOX_EXAMPLES)) {
        if (example.filename() == "tervox.dat") {
            files.push_back(example);
        }
    }
    return files;
}

// Adds the mistaken hulls and the fuzz corpus, so the rules for safe fixes are also tried on input
// that need not resemble a hull.
std::vector<fs::path> every_file() {
    std::vector<fs::path> files = correct_files();
    for (const char* folder : {"tests/hulls/mistaken", "tests/fuzz/corpus"}) {
        const std::vector<fs::path> more = files_in(fs::path(TERVOX_SOURCE) / folder);
        files.insert(files.end(), more.begin(), more.end());
    }
    return files;
}

// Splits after each line feed and keeps it with its line, so the pieces joined again give the same
// bytes. A changed or missing line end thus shows up as a changed line: "a\nb" gives "a\n" and
// "b", and empty input gives no lines.
std::vector<std::string> lines_of(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t feed = bytes.find('\n', at);
        // A last line without a line feed runs to the end of the bytes and still counts as a line.
        const std::size_t end = feed == std::string::npos ? bytes.size() : feed + 1;
        lines.push_back(bytes.substr(at, end - at));
        at = end;
    }
    return lines;
}

// The lines as an editor shows them, each with its end (LF, CR LF, or a CR
// alone, which a fix may end anew) and the number of the line, as the
// checker counts lines (by LF), that it lies in.
std::vector<std::pair<std::string, std::size_t>> lines_shown(const std::string& bytes) {
    std::vector<std::pair<std::string, std::size_t>> lines;
    std::size_t line = 1;
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t end = bytes.find_first_of("\r\n", at);
        end = end == std::string::npos ? bytes.size()
                                       : end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        lines.emplace_back(bytes.substr(at, end - at), line);
        line += bytes[end - 1] == '\n' ? 1u : 0u;
        at = end;
    }
    return lines;
}

// Tells whether an actual fix agrees with the kind documented for its finding.
bool kind_admits(check::FixKind kind, const std::optional<check::Fix>& fix) {
    if (!fix) {
        // The kind says what sort of fix may be offered, not that each occurrence gets one, so a
        // missing fix agrees with every kind.
        return true;
    }
    switch (kind) {
    case check::FixKind::none:
        return false;
    case check::FixKind::safe:
        return fix->applicability == Applicability::safe;
    case check::FixKind::unsafe:
        return fix->applicability == Applicability::unsafe;
    case check::FixKind::safe_or_unsafe:
        break;
    }
    return true;
}

// The fixes leave every correct hull as it is, and every value of the
// examples as tervox reads it. (The examples show implied fraction digits
// and odd hulls on purpose: a fix may write such a number plainly, never
// another number.)
TEST(FixCollections, NeverChangeACorrectFile) {
    const std::vector<fs::path> files = correct_files();
    ASSERT_GT(files.size(), 10u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        const std::string bytes = read_file(file.string());
        EXPECT_EQ(fix_slips::broken_property(bytes, bytes, FOLDER), "");
        if (file.string().find("tests/hulls/correct") != std::string::npos) {
            EXPECT_EQ(fixed(bytes, false), bytes);
            EXPECT_EQ(fixed(bytes, true), bytes);
        }
    }
}

// Every slip of the table made at each particular and at a few
// half-breadths and multipliers of every correct file: the fixes keep the
// meant values.
TEST(FixCollections, KeepTheMeantValuesOfEverySlip) {
    std::size_t slips = 0;
    for (const fs::path& file : correct_files()) {
        const std::string meant = read_file(file.string());
        const check::FileCheck checked = check::check_file(meant, FOLDER);
        for (const std::size_t k : {0u, 1u, 2u, 3u, 5u, 14u, 26u, 29u, 40u}) {
            const check::ValueRead& value = checked.values[k];
            for (const fix_slips::Slip slip : fix_slips::SLIPS) {
                const std::optional<std::string> record = fix_slips::slipped(value.record, slip);
                if (!record) {
                    continue;
                }
                SCOPED_TRACE(file.string() + " line " + std::to_string(value.line) + ": " +
                             *record);
                const std::string mistaken = fix_slips::with_line(meant, value.line, *record);
                EXPECT_EQ(fix_slips::broken_property(mistaken, meant, FOLDER), "");
                ++slips;
            }
        }
    }
    EXPECT_GT(slips, 1000u);
}

// Every safe fix made, no other line changed, nothing left to fix safely,
// and each fix of the kind its explanation says.
TEST(FixCollections, MendOnlyTheFieldsTheyFix) {
    std::size_t mended_files = 0;
    for (const fs::path& file : every_file()) {
        SCOPED_TRACE(file.string());
        const std::string bytes = read_file(file.string());
        for (const check::Problem& p : check::check_file(bytes, FOLDER).problems) {
            EXPECT_TRUE(kind_admits(check::fix_kind(p.id), p.fix))
                << check::finding_kind(p.id).name;
        }
        const check::FixedFile mended = check::fix_file(bytes, FOLDER, {}, false);
        mended_files += mended.applied > 0 ? 1 : 0;
        const auto before = lines_shown(bytes);
        const auto after = lines_shown(mended.bytes);
        ASSERT_EQ(before.size(), after.size());
        for (std::size_t k = 0; k < before.size(); ++k) {
            if (!mended.lines.contains(before[k].second)) {
                EXPECT_EQ(before[k].first, after[k].first) << "line " << before[k].second;
            }
        }
        for (const check::Problem& p : check::check_file(mended.bytes, FOLDER).problems) {
            EXPECT_FALSE(p.fix && p.fix->applicability == Applicability::safe)
                << check::finding_kind(p.id).name << " at line " << p.line;
        }
        EXPECT_EQ(fixed(mended.bytes, false), mended.bytes);
    }
    EXPECT_GE(mended_files, 3u); // the corpus's decimal comma, whole multipliers, last line
}

// The unsafe fixes of the mistaken hulls give the results of the hull each
// was made from (the correct hull it shares the most lines with), to the
// four digits of the suggested figures.
TEST(FixCollections, GiveTheIntendedResultsOfMistakenHulls) {
    const std::vector<fs::path> correct = files_in(fs::path(TERVOX_SOURCE) / "tests/hulls/correct");
    std::size_t compared = 0;
    for (const fs::path& file : files_in(fs::path(TERVOX_SOURCE) / "tests/hulls/mistaken")) {
        SCOPED_TRACE(file.string());
        const std::string bytes = read_file(file.string());
        const std::vector<std::string> lines = lines_of(bytes);
        std::string base;
        // Starts at zero and is replaced only by a larger count, so among equals the first file in
        // sorted order is kept. If no candidate shares a line, base stays empty and the ASSERT on
        // the results is there to catch it.
        std::size_t shared_most = 0;
        for (const fs::path& candidate : correct) {
            const std::string other = read_file(candidate.string());
            const std::vector<std::string> other_lines = lines_of(other);
            std::size_t shared = 0;
            for (std::size_t k = 0; k < lines.size() && k < other_lines.size(); ++k) {
                // Lines are matched by position and include their line ends. A 102-line hull with
                // one altered record shares 101 lines with its source.
                if (lines[k] == other_lines[k]) {
                    ++shared;
                }
            }
            if (shared > shared_most) {
                shared_most = shared;
                base = other;
            }
        }
        const std::string mended = fixed(bytes, true);
        // No fix: offsets in another unit, full breadths. A draught in feet
        // whose finding names a swap with KG first: the fix is the finding's.
        if (mended == bytes || file.filename() == "draught-in-feet.dat") {
            continue;
        }
        const check::FileCheck intended = check::check_file(base, FOLDER);
        const check::FileCheck got = check::check_file(mended, FOLDER);
        // Both optionals are dereferenced below, and a mended file that still gives no results
        // must fail here.
        ASSERT_TRUE(intended.results && got.results);
        // The second argument has to be the intended value, since the tolerance scales with it:
        // for 5.0 it is 0.01 + 0.001 = 0.011. The fixed part keeps the test usable near zero,
        // where the relative part vanishes. A NaN on either side fails.
        const auto near = [](float a, float b) {
            return std::fabs(a - b) <= 0.002 * std::fabs(b) + 1e-3;
        };
        EXPECT_TRUE(near(got.results->waterplane_area, intended.results->waterplane_area));
        EXPECT_TRUE(near(got.results->kb, intended.results->kb));
        EXPECT_TRUE(near(got.results->bm, intended.results->bm));
        EXPECT_TRUE(near(got.results->gm, intended.results->gm));
        ++compared;
    }
    // Files without a usable fix are skipped above, so this floor keeps the test from passing with
    // hardly any comparison made.
    EXPECT_GE(compared, 15u);
}

// --- The JSON -------------------------------------------------------------------------------

TEST(FixJson, GivesEachProblemsEdits) {
    TempDir dir;
    // The comma must be the one problem reported; with record 4 set to this value, nothing else
    // may join it.
    write_file(dir.file("hull.dat"), box_with({{2, "4,0"}, {4, "4100.0"}}));
    RunOptions options;
    options.program = TERVOX_CHECK_PROGRAM;
    options.arguments = {"--json", "--data-only", "hull.dat"};
    const ProgramResult result = run_program(dir.path(), options);
    const nlohmann::json problems =
        nlohmann::json::parse(result.standard_output)["files"][0]["problems"];
    ASSERT_EQ(problems.size(), 1u);
    // Columns count from 1 and both ends are included, so the comma of "4,0" is the range 2 to 2.
    EXPECT_EQ(problems[0]["fix"], nlohmann::json::parse(R"({"applicability": "safe",
        "edits": [{"line": 2, "first_column": 2, "last_column": 2, "text": "."}]})"));

    write_file(dir.file("hull.dat"), box().substr(0, box().size() - 1));
    const nlohmann::json last =
        nlohmann::json::parse(run_program(dir.path(), options).standard_output);
    EXPECT_EQ(last["files"][0]["problems"][0]["fix"]["edits"][0],
              nlohmann::json::parse(
                  R"({"line": 102, "first_column": 4, "last_column": 3, "text": "\n"})"));
}

// --- The program ----------------------------------------------------------------------------

ProgramResult checker(const std::string& directory, std::vector<std::string> arguments) {
    // Runs the program inside the given directory, so the tests can pass bare file names, and
    // those names appear the same way in its messages.
    RunOptions options;
    options.program = TERVOX_CHECK_PROGRAM;
    options.arguments = std::move(arguments);
    return run_program(directory, options);
}

// Several fixes in a CR LF file with Shift_JIS captions: the diff, applied
// by patch, gives the bytes --fix writes.
TEST(FixProgram, DiffAppliedByPatchIsWhatFixWrites) {
    TempDir dir;
    std::string mistaken = box_with(
        {{1, "\x95\xBD\x8B\xCF\x8B\x71\x90\x85"}, {2, "4,0"}, {64, "           4"}, {102, "0,5"}},
        "\r\n");
    mistaken.resize(mistaken.size() - 2); // and no line end at its end
    for (const char* name : {"diffed.dat", "fixed.dat"}) {
        write_file(dir.file(name), mistaken);
    }
    const ProgramResult diff = checker(dir.path(), {"--data-only", "--diff", "diffed.dat"});
    EXPECT_EQ(diff.exit_status, 1);
    EXPECT_EQ(read_file(dir.file("diffed.dat")), mistaken); // --diff changes nothing
    write_file(dir.file("changes.diff"), diff.standard_output);
    // In Japanese the same diff: it holds the file's bytes and no word.
    RunOptions japanese;
    japanese.program = TERVOX_CHECK_PROGRAM;
    japanese.arguments = {"--lang=ja", "--data-only", "--diff", "diffed.dat"};
    japanese.environment = {{"LANG", "C.UTF-8"}};
    EXPECT_EQ(run_program(dir.path(), japanese).standard_output, diff.standard_output);
    RunOptions patch;
    patch.program = "/usr/bin/patch";
    patch.arguments = {"-s", "diffed.dat", "-i", "changes.diff"};
    EXPECT_EQ(run_program(dir.path(), patch).exit_status, 0);

    const ProgramResult fix = checker(dir.path(), {"--data-only", "--fix", "fixed.dat"});
    EXPECT_EQ(fix.exit_status, 0) << fix.standard_output; // nothing remains
    EXPECT_NE(fix.standard_error.find("fixed.dat: fixed 4 problems"), std::string::npos);
    EXPECT_EQ(read_file(dir.file("fixed.dat")), read_file(dir.file("diffed.dat")));
    std::string meant =
        box_with({{1, "\x95\xBD\x8B\xCF\x8B\x71\x90\x85"}, {64, "          4."}}, "\r\n");
    EXPECT_EQ(read_file(dir.file("fixed.dat")), meant);

    write_file(dir.file("fixed-ja.dat"), mistaken);
    japanese.arguments = {"--lang=ja", "--data-only", "--fix", "fixed-ja.dat"};
    const ProgramResult japanese_fix = run_program(dir.path(), japanese);
    EXPECT_NE(japanese_fix.standard_error.find("fixed-ja.dat: 4 件の指摘を修正した"),
              std::string::npos)
        << japanese_fix.standard_error;
    EXPECT_EQ(read_file(dir.file("fixed-ja.dat")), meant);

    const ProgramResult again = checker(dir.path(), {"--data-only", "--diff", "fixed.dat"});
    EXPECT_EQ(again.exit_status, 0);
    EXPECT_EQ(again.standard_output, "");
}

TEST(FixProgram, KeepsTheModeAndRefusesLinksAndALockedFile) {
    TempDir dir;
    const std::string mistaken = box_with({{2, "4,0"}});
    write_file(dir.file("hull.dat"), mistaken);
    // An explicit chmod is not subject to the umask, so the starting mode is exactly this one.
    ASSERT_EQ(::chmod(dir.file("hull.dat").c_str(), 0640), 0);
    ::symlink("hull.dat", dir.file("link.dat").c_str());
    const ProgramResult through_link = checker(dir.path(), {"--data-only", "--fix", "link.dat"});
    EXPECT_EQ(through_link.exit_status, 3);
    EXPECT_NE(through_link.standard_error.find("link"), std::string::npos);
    EXPECT_EQ(read_file(dir.file("hull.dat")), mistaken);
    // Replacing a file by renaming a new one over its path would turn the link into a regular
    // file, so the link itself is checked as well as its target.
    EXPECT_TRUE(fs::is_symlink(dir.file("link.dat")));

    // A run of tervox holds its data file locked.
    const int held = ::open(dir.file("hull.dat").c_str(), O_RDWR);
    // The lock belongs to this open file description, so the checker conflicts with it when it
    // opens the file itself. LOCK_NB makes a failed attempt return at once and not hang the test.
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    const ProgramResult locked = checker(dir.path(), {"--data-only", "--fix", "hull.dat"});
    ::close(held);
    EXPECT_EQ(locked.exit_status, 3);
    EXPECT_EQ(read_file(dir.file("hull.dat")), mistaken);

    // The same command now succeeds with the lock released, which shows that the lock was the
    // reason for the refusal.
    const ProgramResult fix = checker(dir.path(), {"--data-only", "--fix", "hull.dat"});
    EXPECT_EQ(fix.exit_status, 0);
    EXPECT_EQ(read_file(dir.file("hull.dat")), box());
    struct stat after {};
    ASSERT_EQ(::stat(dir.file("hull.dat").c_str(), &after), 0);
    // st_mode also carries the file type; the mask leaves the permission, set-id and sticky bits.
    EXPECT_EQ(static_cast<unsigned>(after.st_mode) & 07777u, 0640u);
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path())) {
        ++entries;
    }
    // The two are hull.dat and link.dat. A leftover temporary file would make it three.
    EXPECT_EQ(entries, 2u); // no file left beside it

    EXPECT_EQ(checker(dir.path(), {"--fix", "-"}).exit_status, 3);
}

// --- Explanations ---------------------------------------------------------------------------

TEST(Explanations, EveryIdHasItsOwnInEveryLanguage) {
    for (const check::FindingKind& kind : check::FINDINGS) {
        SCOPED_TRACE(std::string(kind.name));
        std::string key = "explain.";
        key += kind.name;
        std::replace(key.begin(), key.end(), '-', '_');
        EXPECT_EQ(check::text_key(check::explanation_text(kind.id)), key);
        for (const check::Language language : check::languages()) {
            EXPECT_FALSE(check::text_template(check::explanation_text(kind.id), language).empty());
            const std::string text = check::explanation(kind.id, language);
            EXPECT_EQ(text.find('{'), std::string::npos) << text; // every name filled in
            // An error cannot be switched off; anything else says how.
            std::string option = "--disable=";
            if (kind.level == check::Level::error) {
                EXPECT_EQ(text.find(option), std::string::npos) << text;
                EXPECT_NE(
                    text.find(check::render(check::Text::explain_cannot_switch_off, language)),
                    std::string::npos);
            } else {
                option += kind.name;
                EXPECT_NE(text.find(option), std::string::npos);
            }
        }
    }
}

// A finding about the report beside the file has no line, and a directive
// at a value's line does not reach it; the whole file's does, as it does
// a finding at a line.
TEST(Explanations, SayWhichDirectiveReachesTheFinding) {
    for (const auto& [id, at_a_line] : {std::pair{check::FindingId::report_not_regular, false},
                                        std::pair{check::FindingId::out_of_step, true},
                                        std::pair{check::FindingId::kg_of_whole_ship, true}}) {
        const std::string name(check::finding_kind(id).name);
        for (const check::Language language : check::languages()) {
            const std::string text = check::explanation(id, language);
            EXPECT_NE(text.find("`tervox-check: disable-file=" + name + "`"), std::string::npos)
                << text;
            EXPECT_EQ(text.find("`tervox-check: disable=" + name + "`") != std::string::npos,
                      at_a_line)
                << text;
        }
    }
}

// The manuals' entries, made from the same texts, each end with the fix's
// line --explain prints: the roff source read with its escapes (\\- \\% \\&)
// taken out, each entry from its id's ".B" line to the next entry or
// heading. Every language with a folder of manuals (man/ for English,
// man/LANG/) has its pages there.
TEST(Explanations, TheManualsGiveEachIdsFixAsExplainDoes) {
    std::size_t folders = 1; // man/
    for (const auto& entry : fs::directory_iterator(fs::path(TERVOX_SOURCE) / "man")) {
        if (entry.is_directory()) {
            ++folders;
        }
    }
    std::size_t pages = 0;
    for (const check::Language language : check::languages()) {
        const std::string code(check::language_code(language));
        const std::string folder = language == check::Language::en ? "" : "/" + code;
        if (!fs::is_directory(fs::path(TERVOX_SOURCE) / ("man" + folder))) {
            continue;
        }
        ++pages;
        const std::string page = std::string(TERVOX_MANUALS) + folder + "/tervox-check.1";
        SCOPED_TRACE(page);
        std::string source = read_file(page);
        ASSERT_FALSE(source.empty());
        for (const std::string_view escape : {"\\%", "\\&"}) {
            for (std::size_t at = source.find(escape); at != std::string::npos;
                 at = source.find(escape, at)) {
                source.erase(at, escape.size());
            }
        }
        for (std::size_t at = source.find("\\-"); at != std::string::npos;
             at = source.find("\\-", at)) {
            source.erase(at, 1);
        }
        for (const check::FindingKind& kind : check::FINDINGS) {
            SCOPED_TRACE(std::string(kind.name));
            const std::size_t begin = source.find(".B " + std::string(kind.name) + "\n");
            ASSERT_NE(begin, std::string::npos);
            const std::size_t end =
                std::min({source.find("\n.TP\n", begin), source.find("\n.SH", begin),
                          source.find("\n.SS", begin)});
            const std::string entry = source.substr(begin, end - begin);
            const std::string explained = check::explanation(kind.id, language);
            // The fix's line is the one before the line on switching it off.
            const std::size_t last = explained.rfind('\n', explained.size() - 2);
            const std::size_t first = explained.rfind('\n', last - 1) + 1;
            const std::string fix = explained.substr(first, last - first);
            const check::Text fixes[] = {
                check::Text::explain_fix_safe, check::Text::explain_fix_unsafe,
                check::Text::explain_fix_safe_or_unsafe, check::Text::explain_fix_none};
            EXPECT_TRUE(std::any_of(std::begin(fixes), std::end(fixes), [&](check::Text text) {
                return fix == check::render(text, language);
            })) << fix;
            EXPECT_TRUE(entry.ends_with("\n.IP\n" + fix)) << entry;
        }
    }
    EXPECT_EQ(pages, folders);
}

TEST(Explanations, ListEveryIdAndSuggestTheNearestForAWrongOne) {
    TempDir dir;
    // The option after --explain must not be taken for an id: with no id given, the whole list is
    // printed.
    const ProgramResult list = checker(dir.path(), {"--explain", "--lang=en"});
    EXPECT_EQ(list.exit_status, 0);
    for (const check::FindingKind& kind : check::FINDINGS) {
        std::string line_start = "\n";
        line_start += kind.name;
        line_start += ' ';
        // The line feed put before the output lets its first line match like the others, and the
        // blank after the id rules out a longer id with the same beginning.
        EXPECT_NE(("\n" + list.standard_output).find(line_start), std::string::npos) << kind.name;
    }
    RunOptions japanese;
    japanese.program = TERVOX_CHECK_PROGRAM;
    japanese.arguments = {"--lang=ja", "--explain", "comma-in-number"};
    japanese.environment = {{"LANG", "C.UTF-8"}};
    const ProgramResult one = run_program(dir.path(), japanese);
    EXPECT_EQ(one.exit_status, 0);
    // With a start position of 0, rfind tests only the beginning of the text. The level stays in
    // English in the Japanese heading.
    EXPECT_EQ(one.standard_output.rfind("comma-in-number（warning）", 0), 0u);
    const ProgramResult wrong = checker(dir.path(), {"--lang=en", "--explain=kg-negitive"});
    EXPECT_EQ(wrong.exit_status, 3);
    // The suggestion goes to standard error alone, so a script reading standard output gets
    // nothing for a wrong id.
    EXPECT_EQ(wrong.standard_output, "");
    EXPECT_NE(wrong.standard_error.find("did you mean kg-negative?"), std::string::npos);
    // Part of an id is enough for a suggestion, and exactly one is expected here. Input that
    // resembles no id gives an empty list, not the least bad match.
    EXPECT_EQ(check::nearest_ids("blank"), std::vector<std::string_view>{"blank-in-number"});
    EXPECT_TRUE(check::nearest_ids("qqqqqqqqqqqq").empty());
}

} // namespace
