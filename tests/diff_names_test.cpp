// SPDX-License-Identifier: MIT
// --diff as the patch tools take it: the diff of mistaken hulls under names
// with blanks, non-ASCII bytes (UTF-8 and Shift_JIS), a line feed, a tab, a
// double quote and a backslash, in subfolders and given absolute, applied
// with patch -p1 and with git apply to copies of the mistaken files, gives
// the bytes --fix writes; and its headers name each file as git's own diff
// of the same change does.
#include "support/data_files.hpp"
#include "support/program.hpp"
#include "support/temp_dir.hpp"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

// Two fixes far apart (two hunks): a decimal comma in the draught and a
// multiplier without its point.
std::string mistaken_hull() {
    std::vector<std::string> records = data_records(box_hull_data());
    records[1] = "         4,0";
    records[63] = "           4";
    return data_file(records);
}

const std::vector<std::string> NAMES = {
    "plain.dat",
    "my hull.dat",
    "\xE8\x88\xB9\xE4\xBD\x93 hull.dat", // 船体 in UTF-8, and a blank
    "\x91\x44\x91\xCC.dat",              // 船体 in Shift_JIS
    "line\nfeed.dat",
    "tab\there.dat",
    "quote\" and back\\slash.dat",
    "sub/hull.dat",
    "sub dir/my hull.dat",
};

// Git as a script runs it: no user's or system's settings.
const std::vector<std::pair<std::string, std::string>> PLAIN_GIT = {
    {"GIT_CONFIG_GLOBAL", "/dev/null"}, {"GIT_CONFIG_NOSYSTEM", "1"}};

ProgramResult run(const std::string& directory, const std::string& program,
                  std::vector<std::string> arguments) {
    RunOptions options;
    options.program = program;
    options.arguments = std::move(arguments);
    options.environment = PLAIN_GIT;
    return run_program(directory, options);
}

std::vector<std::string> with(std::vector<std::string> first,
                              const std::vector<std::string>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// The "--- " and "+++ " lines of a diff, sorted.
std::vector<std::string> headers(const std::string& diff) {
    std::vector<std::string> found;
    for (std::size_t at = 0; at < diff.size();) {
        const std::size_t end = std::min(diff.find('\n', at), diff.size());
        const std::string line = diff.substr(at, end - at);
        if (line.starts_with("--- ") || line.starts_with("+++ ")) {
            found.push_back(line);
        }
        at = end + 1;
    }
    std::sort(found.begin(), found.end());
    return found;
}

TEST(DiffNames, PatchAndGitApplyGiveWhatFixWritesUnderEveryName) {
    TempDir dir;
    const std::string mistaken = mistaken_hull();
    for (const char* copy : {"checked", "patched", "applied", "fixed"}) {
        fs::create_directories(dir.file(copy) + "/sub");
        fs::create_directories(dir.file(copy) + "/sub dir");
        for (const std::string& name : NAMES) {
            write_file(dir.file(copy) + "/" + name, mistaken);
        }
    }
    const ProgramResult diff =
        run(dir.file("checked"), TERVOX_CHECK_PROGRAM, with({"--data-only", "--diff"}, NAMES));
    ASSERT_EQ(diff.exit_status, 1) << diff.standard_error;
    write_file(dir.file("changes.diff"), diff.standard_output);

    const ProgramResult patch =
        run(dir.file("patched"), "/usr/bin/patch", {"-p1", "-s", "-i", "../changes.diff"});
    EXPECT_EQ(patch.exit_status, 0) << patch.standard_output << patch.standard_error;
    // The copy under git, so that git's own diff of the change can be read.
    ASSERT_EQ(run(dir.file("applied"), "/usr/bin/git", {"init", "-q"}).exit_status, 0);
    ASSERT_EQ(run(dir.file("applied"), "/usr/bin/git", {"add", "-A"}).exit_status, 0);
    const ProgramResult apply =
        run(dir.file("applied"), "/usr/bin/git", {"apply", "../changes.diff"});
    EXPECT_EQ(apply.exit_status, 0) << apply.standard_error;
    const ProgramResult fix =
        run(dir.file("fixed"), TERVOX_CHECK_PROGRAM, with({"--data-only", "--fix"}, NAMES));
    EXPECT_EQ(fix.exit_status, 0) << fix.standard_output;

    for (const std::string& name : NAMES) {
        SCOPED_TRACE(name);
        const std::string meant = read_file(dir.file("fixed") + "/" + name);
        EXPECT_NE(meant, mistaken);
        EXPECT_EQ(read_file(dir.file("checked") + "/" + name), mistaken);
        EXPECT_EQ(read_file(dir.file("patched") + "/" + name), meant);
        EXPECT_EQ(read_file(dir.file("applied") + "/" + name), meant);
    }
    const ProgramResult git_diff = run(dir.file("applied"), "/usr/bin/git", {"diff"});
    ASSERT_EQ(git_diff.exit_status, 0);
    EXPECT_EQ(headers(diff.standard_output), headers(git_diff.standard_output));
    EXPECT_EQ(headers(diff.standard_output).size(), 2 * NAMES.size());
}

// A name given absolute is the same name from the root folder: a/ stands
// for "/", as in git's diff of two absolute names.
TEST(DiffNames, AnAbsoluteNameAppliesFromTheRoot) {
    TempDir dir;
    const std::string mistaken = mistaken_hull();
    const std::string hull = dir.file("my hull.dat");
    write_file(hull, mistaken);
    write_file(dir.file("fixed.dat"), mistaken);
    const ProgramResult diff =
        run(dir.path(), TERVOX_CHECK_PROGRAM, {"--data-only", "--diff", hull});
    ASSERT_EQ(diff.exit_status, 1);
    EXPECT_TRUE(diff.standard_output.starts_with("--- a" + hull + "\t\n+++ b" + hull + "\t\n"))
        << diff.standard_output;
    write_file(dir.file("changes.diff"), diff.standard_output);
    ASSERT_EQ(
        run(dir.path(), TERVOX_CHECK_PROGRAM, {"--data-only", "--fix", "fixed.dat"}).exit_status,
        0);
    const std::string meant = read_file(dir.file("fixed.dat"));
    ASSERT_NE(meant, mistaken);

    const ProgramResult patch =
        run("/", "/usr/bin/patch", {"-p1", "-s", "-i", dir.file("changes.diff")});
    EXPECT_EQ(patch.exit_status, 0) << patch.standard_output << patch.standard_error;
    EXPECT_EQ(read_file(hull), meant);
    write_file(hull, mistaken);
    const ProgramResult apply = run("/", "/usr/bin/git", {"apply", dir.file("changes.diff")});
    EXPECT_EQ(apply.exit_status, 0) << apply.standard_error;
    EXPECT_EQ(read_file(hull), meant);
}

} // namespace
