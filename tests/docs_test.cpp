// SPDX-License-Identifier: MIT
// The manual page: it renders without warnings, and its DIAGNOSTICS section
// names every error the program can print. README.md's commands for
// scripts print what it shows. And the licence: every source file of the
// project names it on its first lines.
#include "recio/diagnostics.hpp"
#include "support/temp_dir.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// The pages as configured, with the version, in English and Japanese.
const std::string MANUAL = std::string(TERVOX_MANUALS) + "/tervox.1";
const std::string CHECK_MANUAL = std::string(TERVOX_MANUALS) + "/tervox-check.1";
const std::string JAPANESE_MANUAL = std::string(TERVOX_MANUALS) + "/ja/tervox.1";
const std::string JAPANESE_CHECK_MANUAL = std::string(TERVOX_MANUALS) + "/ja/tervox-check.1";

// What a shell command writes on standard output, and its status.
struct CommandRun {
    std::string output;
    int status = -1;
};

CommandRun run_command(const std::string& command) {
    CommandRun run;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        run.output = "cannot run " + command;
        return run;
    }
    std::array<char, 4096> chunk{};
    std::size_t n = 0;
    while ((n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0) {
        run.output.append(chunk.data(), n);
    }
    run.status = ::pclose(pipe);
    return run;
}

// Its output, with its status when that is not 0.
std::string command_output(const std::string& command) {
    const CommandRun run = run_command(command);
    return run.status == 0 ? run.output
                           : run.output + "\n(exit status " + std::to_string(run.status) + ")";
}

// -k: the Japanese pages' UTF-8 through preconv.
TEST(ManualPage, RendersWithoutWarnings) {
    for (const std::string& page : {MANUAL, CHECK_MANUAL, JAPANESE_MANUAL, JAPANESE_CHECK_MANUAL}) {
        EXPECT_EQ(command_output("groff -k -man -t -Tutf8 -ww -z '" + page + "' 2>&1"), "") << page;
    }
}

// The pages as a terminal shows them: no word or identifier broken across
// lines (ter- vox-check, ordi- nate_spacing), and no blank that roff puts
// between full-width text and its neighbour where a line of the source ends
// (「（ 」, 「 ）」, 「。 」).
TEST(ManualPage, RendersWithoutBrokenWordsOrStrayBlanks) {
    for (const std::string& page : {MANUAL, CHECK_MANUAL, JAPANESE_MANUAL, JAPANESE_CHECK_MANUAL}) {
        const std::string text =
            command_output("groff -k -man -t -Tutf8 -ww -P-bcou '" + page + "' 2>&1");
        ASSERT_GT(text.size(), 1000U) << page;
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            end = end == std::string::npos ? text.size() : end;
            std::string line = text.substr(start, end - start);
            start = end + 1;
            SCOPED_TRACE(page + ": " + line);
            while (!line.empty() && line.back() == ' ') {
                line.pop_back();
            }
            for (const char* hyphen : {"-", "\u2010"}) {
                const std::string h = hyphen;
                if (line.size() > h.size() && line.ends_with(h)) {
                    const char before = line[line.size() - h.size() - 1];
                    EXPECT_FALSE(std::isalpha(static_cast<unsigned char>(before)));
                }
            }
            for (const char* stray : {"\uFF08 ", " \uFF09", "\u3002 "}) {
                EXPECT_EQ(line.find(stray), std::string::npos) << stray;
            }
        }
    }
}

// The diagnostics are tervox's own lines, the same in both languages.
class ManualDiagnostics
    : public ::testing::TestWithParam<std::tuple<std::string, std::string, std::string>> {};

TEST_P(ManualDiagnostics, NameEveryError) {
    const auto& [page, section, next_section] = GetParam();
    std::ifstream in(page);
    std::string source; // the roff text with its escaped hyphens "\-" as plain "-"
    for (auto c = std::istreambuf_iterator<char>(in); c != std::istreambuf_iterator<char>(); ++c) {
        if (*c == '-' && !source.empty() && source.back() == '\\') {
            source.back() = '-';
        } else {
            source.push_back(*c);
        }
    }
    const std::size_t begin = source.find(section);
    const std::size_t end = source.find(next_section);
    ASSERT_NE(begin, std::string::npos);
    const std::string diagnostics = source.substr(begin, end - begin);
    for (const recio::CatalogRow& row : recio::ERROR_CATALOG) {
        const std::string severity = row.severity == recio::Severity::severe ? "severe" : "error";
        const std::string text(row.text.substr(0, row.text.find_first_of(",%")));
        EXPECT_NE(diagnostics.find(severity + " (" + std::to_string(static_cast<int>(row.number)) +
                                   "): " + text),
                  std::string::npos)
            << text;
    }
}

INSTANTIATE_TEST_SUITE_P(EnglishAndJapanese, ManualDiagnostics,
                         ::testing::Values(std::tuple{MANUAL, std::string(".SH DIAGNOSTICS"),
                                                      std::string(".SH \"EXIT STATUS\"")},
                                           std::tuple{JAPANESE_MANUAL, std::string(".SH 診断"),
                                                      std::string(".SH 終了ステータス")}));

// Each command of the console blocks of README.md's section for scripts
// ("$ " begins one, "> " continues it), run by sh in a scratch folder that
// holds a copy of the examples, with the built programs first on the path,
// prints what the block shows below it; the scratch folder is shown there
// as /home/u.
TEST(Readme, ScriptingCommandsPrintWhatTheyShow) {
    std::ifstream in(std::string(TERVOX_SOURCE) + "/README.md");
    const std::string readme{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::size_t begin = readme.find("\n## Many hulls and scripts\n");
    ASSERT_NE(begin, std::string::npos);
    const std::string section = readme.substr(begin, readme.find("\n## ", begin + 1) - begin);

    const testing_support::TempDir dir;
    const testing_support::TempDir scripts;
    std::filesystem::copy(TERVOX_EXAMPLES, dir.file("examples"),
                          std::filesystem::copy_options::recursive);
    const std::string shown_as = std::filesystem::canonical(dir.path()).string();
    const std::string programs = std::filesystem::path(TERVOX_PROGRAM).parent_path().string() +
                                 ":" +
                                 std::filesystem::path(TERVOX_CHECK_PROGRAM).parent_path().string();

    // The commands in order, each with the output shown below it.
    std::vector<std::pair<std::string, std::string>> commands;
    const std::string opening = "```console\n";
    for (std::size_t at = section.find(opening); at != std::string::npos;
         at = section.find(opening, at)) {
        const std::size_t body = at + opening.size();
        const std::size_t closing = section.find("\n```", body);
        ASSERT_NE(closing, std::string::npos);
        std::istringstream block(section.substr(body, closing - body + 1));
        for (std::string line; std::getline(block, line);) {
            if (line.rfind("$ ", 0) == 0) {
                commands.emplace_back(line.substr(2) + "\n", "");
            } else if (line.rfind("> ", 0) == 0 && !commands.empty() &&
                       commands.back().second.empty()) {
                commands.back().first += line.substr(2) + "\n";
            } else {
                ASSERT_FALSE(commands.empty()) << "output before a command: " << line;
                commands.back().second += line + "\n";
            }
        }
        at = closing;
    }
    EXPECT_GE(commands.size(), 5u);
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const auto& [command, shown] = commands[i];
        const std::string script = scripts.file("command" + std::to_string(i));
        std::ofstream(script) << command;
        std::string output = run_command("cd '" + dir.path() + "' && PATH='" + programs +
                                         "':\"$PATH\" sh '" + script + "' 2>&1")
                                 .output;
        for (std::size_t found = output.find(shown_as); found != std::string::npos;
             found = output.find(shown_as, found)) {
            output.replace(found, shown_as.size(), "/home/u");
        }
        EXPECT_EQ(output, shown) << command;
    }
}

// The report README.md's quick start shows is the box hull's, with the
// English key that `make run` puts beside it.
TEST(Readme, QuickStartShowsTheBoxHullsReportWithItsKey) {
    std::ifstream in(std::string(TERVOX_SOURCE) + "/README.md");
    const std::string readme{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const CommandRun shown =
        run_command("sh '" + std::string(TERVOX_SOURCE) + "/scripts/show-report.sh' '" +
                    TERVOX_EXAMPLES + "/box-hull/expected.out'");
    ASSERT_EQ(shown.status, 0);
    EXPECT_NE(shown.output.find("   GM, transverse metacentric height (m)\n"), std::string::npos);
    const std::size_t quick_start = readme.find("\n## Quick start\n");
    ASSERT_NE(quick_start, std::string::npos);
    EXPECT_EQ(readme.find(shown.output, quick_start), readme.find("\n 平均吃水", quick_start) + 1)
        << shown.output;
}

// Code, build files, scripts and manual pages, but not the data (examples,
// fuzz corpora) whose bytes are fixed.
bool is_source_file(const std::filesystem::path& path) {
    static const std::array<std::string, 13> extensions{".cpp", ".hpp",  ".cmake", ".sh", ".py",
                                                        ".in",  ".c",    ".txt",   ".js", ".mjs",
                                                        ".css", ".html", ".yaml"};
    const std::string extension = path.extension().string();
    return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

TEST(Licence, EverySourceFileBeginsWithItsSpdxLine) {
    const std::filesystem::path root = TERVOX_SOURCE;
    std::vector<std::filesystem::path> files = {root / "Makefile", root / ".ci/run",
                                                root / "debian/rules", root / ".clang-format",
                                                root / ".pre-commit-hooks.yaml"};
    for (const char* folder :
         {"src", "tests", "bench", "tools", "scripts", "cmake", "man", "web"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            const std::string name = entry.path().string();
            if (entry.is_regular_file() && is_source_file(entry.path()) &&
                name.find("/corpus/") == std::string::npos &&
                name.find("/node_modules/") == std::string::npos) {
                files.push_back(entry.path());
            }
        }
    }
    files.push_back(root / "CMakeLists.txt");
    EXPECT_GT(files.size(), 60u);
    for (const std::filesystem::path& file : files) {
        std::ifstream in(file);
        std::string first;
        std::string second;
        std::getline(in, first);
        std::getline(in, second);
        // A script's first line is its interpreter, a manual page's its
        // preprocessor line, a page's its document type.
        const bool named = first.find("SPDX-License-Identifier: MIT") != std::string::npos ||
                           ((first.rfind("#!", 0) == 0 || first.rfind("'\\\"", 0) == 0 ||
                             first.rfind("<!DOCTYPE", 0) == 0) &&
                            second.find("SPDX-License-Identifier: MIT") != std::string::npos);
        EXPECT_TRUE(named) << file;
    }
}

} // namespace
