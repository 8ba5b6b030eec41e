// SPDX-License-Identifier: MIT
// tervox.exe on Windows (under Wine in CI): the same report as on Linux, and
// the diagnostics of the Windows platform with the system's own texts and the
// full 32-bit exit codes.
#include "support/temp_dir.hpp"
#include "support/windows_program.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <windows.h>

namespace {

using namespace testing_support;

const std::string PROGRAM = configured("TERVOX_PROGRAM", TERVOX_PROGRAM);
const std::string CHECK_PROGRAM = configured("TERVOX_CHECK_PROGRAM", TERVOX_CHECK_PROGRAM);
const std::string EXAMPLES = configured("TERVOX_EXAMPLES", TERVOX_EXAMPLES);

// Starts a program (tervox.exe unless named) in `directory` and waits for it.
WindowsRun run_program(const std::string& directory, const std::string& program = PROGRAM,
                       const std::string& arguments = "") {
    return run_windows_program(wide(program), wide(arguments), wide(directory));
}

// The system's text for an error code, as FormatMessage gives it.
std::string system_text(DWORD code) {
    char text[512];
    DWORD size = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, code, 0, text, sizeof text, nullptr);
    while (size > 0 && (text[size - 1] == '\n' || text[size - 1] == '\r')) {
        --size;
    }
    return std::string(text, size);
}

// The absolute name tervox shows for a file.
std::string full_name(const std::string& path) {
    char full[MAX_PATH];
    const DWORD size = ::GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    return std::string(full, size);
}

class WindowsProgram : public ::testing::Test {
protected:
    TempDir dir;
    std::string data = dir.file("tervox.dat");
    std::string report = dir.file("tervox.out");
    const std::string old_report = "older report\r\n";

    void prepare() {
        write_file(data, read_file(EXAMPLES + "/box-hull/tervox.dat"));
        write_file(report, old_report);
    }

    std::string diagnostic(int number, const std::string& text, int unit,
                           const std::string& path) const {
        return "tervox: severe (" + std::to_string(number) + "): " + text + ", unit " +
               std::to_string(unit) + ", file " + full_name(path) + "\n";
    }
};

TEST_F(WindowsProgram, BoxHullReportIsTheLinuxOneByteForByte) {
    prepare();
    const WindowsRun run = run_program(dir.path());
    EXPECT_EQ(run.exit_code, 0u);
    EXPECT_EQ(run.standard_error, "");
    EXPECT_EQ(run.standard_output, "");
    EXPECT_EQ(read_file(report), read_file(EXAMPLES + "/box-hull/expected.out"));
}

TEST_F(WindowsProgram, EveryExampleGivesItsLinuxReport) {
    for (const char* example :
         {"all-ones", "wigley", "naval-architect", "lines-plan", "template"}) {
        write_file(data, read_file(EXAMPLES + "/" + example + "/tervox.dat"));
        write_file(report, "");
        EXPECT_EQ(run_program(dir.path()).exit_code, 0u) << example;
        EXPECT_EQ(read_file(report), read_file(EXAMPLES + "/" + example + "/expected.out"))
            << example;
    }
}

TEST_F(WindowsProgram, MissingDataFileIsNotFound) {
    write_file(report, old_report);
    const WindowsRun run = run_program(dir.path());
    EXPECT_EQ(run.exit_code, 0xC000001Du);
    EXPECT_EQ(run.standard_error, "tervox: " + system_text(ERROR_FILE_NOT_FOUND) + "\n" +
                                      diagnostic(29, "file not found", 5, data));
    EXPECT_EQ(read_file(report), old_report);
}

TEST_F(WindowsProgram, ADirectoryInPlaceOfTheDataFileIsAccessDenied) {
    ASSERT_TRUE(::CreateDirectoryA(data.c_str(), nullptr));
    write_file(report, old_report);
    const WindowsRun run = run_program(dir.path());
    EXPECT_EQ(run.exit_code, 0xC0000009u);
    EXPECT_EQ(run.standard_error, "tervox: " + system_text(ERROR_ACCESS_DENIED) + "\n" +
                                      diagnostic(9, "permission to access file denied", 5, data));
}

TEST_F(WindowsProgram, AReadOnlyReportFailsAtTheFirstWrite) {
    prepare();
    ASSERT_TRUE(::SetFileAttributesA(report.c_str(), FILE_ATTRIBUTE_READONLY));
    const WindowsRun run = run_program(dir.path());
    ::SetFileAttributesA(report.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(run.exit_code, 0xC000002Fu);
    EXPECT_EQ(run.standard_error, diagnostic(47, "write to READONLY file", 9, report));
    EXPECT_EQ(read_file(report), old_report);
}

// A report that another program holds without letting others write to it.
TEST_F(WindowsProgram, AReportHeldByAnotherProgramIsASharingViolation) {
    prepare();
    const HANDLE holder = ::CreateFileA(report.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    const WindowsRun run = run_program(dir.path());
    ::CloseHandle(holder);
    EXPECT_EQ(run.exit_code, 0xC000001Eu);
    EXPECT_EQ(run.standard_error, "tervox: " + system_text(ERROR_SHARING_VIOLATION) + "\n" +
                                      diagnostic(30, "open failure", 9, report));
    EXPECT_EQ(read_file(report), old_report);
}

TEST_F(WindowsProgram, AnUnreadableValueIsAConversionError) {
    prepare();
    std::string text = read_file(data);
    text.replace(text.find("         4.0"), 12, "   4.0 x    ");
    write_file(data, text);
    const WindowsRun run = run_program(dir.path());
    EXPECT_EQ(run.exit_code, 0xC0000040u);
    EXPECT_EQ(run.standard_error, diagnostic(64, "input conversion error", 5, data));
    EXPECT_EQ(read_file(report), old_report);
}

// tervox-check.exe predicts tervox.exe's run: its exit code, its standard
// error (the system's texts included) and its report's lines.
TEST_F(WindowsProgram, TheCheckerPredictsTheRun) {
    struct Case {
        const char* example;
        const char* field;       // a field of the example's file, and what replaces it
        const char* replacement; // (empty: none)
        bool report_exists;
    };
    for (const Case& c : {Case{"box-hull", "", "", true}, Case{"naval-architect", "", "", true},
                          Case{"box-hull", "         5.0", "       5.0 x", true},
                          Case{"box-hull", "", "", false}}) {
        SCOPED_TRACE(std::string(c.example) + " " + c.replacement +
                     (c.report_exists ? "" : " without report"));
        std::string text = read_file(EXAMPLES + "/" + c.example + "/tervox.dat");
        if (*c.field != '\0') {
            text.replace(text.find(c.field), 12, c.replacement);
        }
        write_file(data, text);
        ::DeleteFileA(report.c_str());
        if (c.report_exists) {
            write_file(report, old_report);
        }
        const WindowsRun checked = run_program(dir.path(), CHECK_PROGRAM, "--json tervox.dat");
        const WindowsRun run = run_program(dir.path());
        const nlohmann::json prediction =
            nlohmann::json::parse(checked.standard_output)["files"][0]["prediction"];
        EXPECT_EQ(run.exit_code, prediction["exit_status"].get<std::uint32_t>());
        EXPECT_EQ(run.standard_error, prediction["standard_error"].get<std::string>());
        const std::size_t lines = prediction["report_lines"].get<std::size_t>();
        if (lines > 0) {
            const std::string written = read_file(report);
            EXPECT_EQ(static_cast<std::size_t>(std::count(written.begin(), written.end(), '\n')),
                      lines);
        }
    }
}

} // namespace

// tervox-check.exe mends a file in place: --diff shows the change and
// changes nothing, --fix replaces the file with the one meant (its CR LF
// line ends kept), and a file that a run holds is left as it is.
TEST_F(WindowsProgram, TheCheckerMendsAFile) {
    prepare();
    std::string meant;
    for (const char c : read_file(data)) {
        meant += c == '\n' ? "\r\n" : std::string(1, c);
    }
    write_file(data, meant);
    std::string mistaken = meant;
    mistaken.replace(mistaken.find("         4.0"), 12, "         4,0");
    write_file(data, mistaken);

    const WindowsRun diff = run_program(dir.path(), CHECK_PROGRAM, "--diff tervox.dat");
    EXPECT_EQ(diff.exit_code, 1u);
    EXPECT_NE(diff.standard_output.find("\n-         4,0  T\r\n+         4.0  T\r\n"),
              std::string::npos)
        << diff.standard_output;
    EXPECT_EQ(read_file(data), mistaken);

    // A run of tervox holds its data file so: the file is not replaced.
    const HANDLE holder = ::CreateFileA(data.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    const WindowsRun held = run_program(dir.path(), CHECK_PROGRAM, "--fix tervox.dat");
    ::CloseHandle(holder);
    EXPECT_EQ(held.exit_code, 3u);
    EXPECT_EQ(read_file(data), mistaken);

    const WindowsRun fix = run_program(dir.path(), CHECK_PROGRAM, "--fix tervox.dat");
    EXPECT_EQ(fix.exit_code, 0u) << fix.standard_output;
    EXPECT_EQ(fix.standard_error, "tervox-check: tervox.dat: fixed 1 problem\r\n");
    EXPECT_EQ(read_file(data), meant);
    const WindowsRun again = run_program(dir.path(), CHECK_PROGRAM, "--diff tervox.dat");
    EXPECT_EQ(again.exit_code, 0u);
    EXPECT_EQ(again.standard_output, "");
}

namespace {

// The picture never lands on a data file or a report, in either language:
// refused with exit status 3, not a byte changed. "--svg tervox.dat" draws
// tervox.dat into tervox.svg.
TEST_F(WindowsProgram, ThePictureNeverWritesOverAnInput) {
    prepare();
    const std::string hull = dir.file("hull.dat");
    write_file(hull, read_file(data));
    const std::string before = read_file(data);
    for (const char* language : {"--lang=en ", "--lang=ja "}) {
        for (const char* arguments :
             {"--svg=hull.dat hull.dat", "--svg=tervox.out", "--svg=TERVOX.OUT tervox.dat"}) {
            SCOPED_TRACE(std::string(language) + arguments);
            const WindowsRun run =
                run_program(dir.path(), CHECK_PROGRAM, std::string(language) + arguments);
            EXPECT_EQ(run.exit_code, 3u);
            EXPECT_EQ(read_file(data), before);
            EXPECT_EQ(read_file(hull), before);
            EXPECT_EQ(read_file(report), old_report);
        }
    }
    const WindowsRun drawn = run_program(dir.path(), CHECK_PROGRAM, "--svg tervox.dat");
    EXPECT_EQ(drawn.exit_code, 0u);
    EXPECT_EQ(read_file(data), before);
    EXPECT_EQ(read_file(dir.file("tervox.svg")).rfind("<?xml", 0), 0u);
}

} // namespace
