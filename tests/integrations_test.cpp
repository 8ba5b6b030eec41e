// SPDX-License-Identifier: MIT
// The problem matchers that CI services and editors read (integrations/),
// run over the checker's real output on the hull collection: every finding
// line is matched by exactly one pattern of each matcher file, and the
// fields it captures are the finding's own, as the JSON output gives them.
#include "check/catalog.hpp"
#include "support/program.hpp"
#include "support/temp_dir.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testing_support::ProgramResult;
using testing_support::run_program;
using testing_support::RunOptions;
using testing_support::TempDir;

const std::filesystem::path SOURCE = TERVOX_SOURCE;

// A pattern and the groups it captures each field in (0: none).
struct Pattern {
    std::regex regexp;
    std::size_t file = 0, line = 0, column = 0, severity = 0, message = 0, code = 0;
};

nlohmann::json json_file(const std::filesystem::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

Pattern pattern_of(const nlohmann::json& pattern) {
    Pattern p;
    p.regexp = std::regex(pattern.at("regexp").get<std::string>(), std::regex::ECMAScript);
    p.file = pattern.at("file");
    p.line = pattern.value("line", std::size_t{0});
    p.column = pattern.value("column", std::size_t{0});
    p.severity = pattern.at("severity");
    p.message = pattern.at("message");
    p.code = pattern.at("code");
    return p;
}

// The patterns of GitHub's problem matcher file and of VS Code's task.
std::vector<Pattern> github_patterns() {
    std::vector<Pattern> patterns;
    const nlohmann::json file = json_file(SOURCE / "integrations/github-problem-matcher.json");
    for (const auto& matcher : file.at("problemMatcher")) {
        EXPECT_EQ(matcher.at("pattern").size(), 1u); // one line per finding
        patterns.push_back(pattern_of(matcher.at("pattern").at(0)));
    }
    return patterns;
}
std::vector<Pattern> vscode_patterns() {
    std::vector<Pattern> patterns;
    const nlohmann::json file = json_file(SOURCE / "integrations/vscode-tasks.json");
    for (const auto& task : file.at("tasks")) {
        for (const auto& matcher : task.at("problemMatcher")) {
            patterns.push_back(pattern_of(matcher.at("pattern")));
        }
    }
    return patterns;
}

// The checker on every hull of the collection, copied where no tervox.out
// is beside them and each taken as the tervox.dat there (so that findings
// of the file as a whole are there too):
// its text and its JSON. The copies are the test's own: the checker opens
// each file as tervox does, with its lock, and another test's checker on
// the same files at the same moment would make it a file held by another
// program.
struct Output {
    std::vector<std::string> files;
    std::string text;
    nlohmann::json json;
};

Output checker_output(const TempDir& scratch) {
    Output output;
    for (const char* set : {"correct", "mistaken"}) {
        const std::filesystem::path folder = std::filesystem::path(scratch.path()) / set;
        std::filesystem::create_directory(folder);
        for (const auto& entry :
             std::filesystem::directory_iterator(SOURCE / "tests/hulls" / set)) {
            const std::filesystem::path copy = folder / entry.path().filename();
            std::filesystem::copy_file(entry.path(), copy);
            output.files.push_back(copy.string());
        }
    }
    std::sort(output.files.begin(), output.files.end());
    RunOptions options;
    options.program = TERVOX_CHECK_PROGRAM;
    options.arguments = output.files;
    // Each run predicted in its folder, whatever the file's name.
    options.arguments.insert(options.arguments.begin(), "--as-tervox-dat");
    const ProgramResult text = run_program(scratch.path(), options);
    options.arguments.insert(options.arguments.begin(), "--json");
    const ProgramResult json = run_program(scratch.path(), options);
    EXPECT_EQ(text.exit_status, 2);
    output.text = text.standard_output;
    output.json = nlohmann::json::parse(json.standard_output);
    return output;
}

void holds_every_finding(const std::vector<Pattern>& patterns) {
    const TempDir scratch;
    const Output output = checker_output(scratch);
    // The findings as JSON lists them, in the text's order.
    struct Expected {
        std::string file, severity, message, id;
        nlohmann::json line, column;
    };
    std::vector<Expected> expected;
    for (const auto& file : output.json.at("files")) {
        for (const auto& p : file.at("problems")) {
            expected.push_back({file.at("file"), p.at("severity"), p.at("message"), p.at("id"),
                                p.at("line"), p.at("column")});
        }
    }
    // A finding line ends with its id in brackets; a hint line does not.
    const std::regex finding_line(R"(.* \[[a-z0-9-]+\]$)");
    ASSERT_FALSE(patterns.empty());
    std::istringstream text(output.text);
    std::string line;
    std::size_t k = 0;
    while (std::getline(text, line)) {
        const int matched =
            static_cast<int>(std::count_if(patterns.begin(), patterns.end(), [&](const Pattern& p) {
                return std::regex_match(line, p.regexp);
            }));
        if (!std::regex_match(line, finding_line)) {
            EXPECT_EQ(matched, 0) << line;
            continue;
        }
        SCOPED_TRACE(line);
        ASSERT_EQ(matched, 1);
        ASSERT_LT(k, expected.size());
        const Expected& e = expected[k++];
        for (const Pattern& p : patterns) {
            std::smatch m;
            if (!std::regex_match(line, m, p.regexp)) {
                continue;
            }
            EXPECT_EQ(m[p.file].str(), e.file);
            EXPECT_EQ(m[p.severity].str(), e.severity);
            EXPECT_EQ(m[p.message].str(), e.message);
            EXPECT_EQ(m[p.code].str(), e.id);
            EXPECT_TRUE(check::finding_named(m[p.code].str()).has_value());
            if (e.line.is_null()) {
                EXPECT_EQ(p.line, 0) << "a finding of the file as a whole has no line";
            } else {
                ASSERT_NE(p.line, 0);
                EXPECT_EQ(std::stoul(m[p.line].str()), e.line.get<std::size_t>());
                EXPECT_EQ(std::stoul(m[p.column].str()), e.column.get<std::size_t>());
            }
        }
    }
    EXPECT_EQ(k, expected.size()) << "findings the text did not show";
    EXPECT_GT(expected.size(), 40u);
}

TEST(ProblemMatchers, GitHubCapturesEveryFindingsFields) {
    holds_every_finding(github_patterns());
}

TEST(ProblemMatchers, VsCodeTaskCapturesEveryFindingsFields) {
    holds_every_finding(vscode_patterns());
}

} // namespace
