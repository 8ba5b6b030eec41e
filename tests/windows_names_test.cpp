// SPDX-License-Identifier: MIT
// tervox.exe in folders whose names the ANSI code page cannot write: the
// files opened are those of the current folder, and the names shown are
// the code page's best without best-fit characters. The code page is the
// process's (Wine takes it from LANG): each suite runs under its own.
#include "support/temp_dir.hpp"
#include "support/windows_program.hpp"

#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <windows.h>

namespace {

using namespace testing_support;

const std::wstring PROGRAM = wide(configured("TERVOX_PROGRAM", TERVOX_PROGRAM));
const std::wstring EXAMPLES = wide(configured("TERVOX_EXAMPLES", TERVOX_EXAMPLES));

void write_wide(const std::wstring& path, const std::string& bytes) {
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
}

WindowsRun run_in(const std::wstring& folder) {
    return run_windows_program(PROGRAM, L"", folder);
}

// A folder of the scratch directory, holding a data file and an older report.
std::wstring hull_folder(const TempDir& scratch, const std::wstring& name,
                         const std::string& example) {
    const std::wstring folder = wide(scratch.path()) + L"\\" + name;
    EXPECT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr)) << "error " << ::GetLastError();
    write_wide(folder + L"\\tervox.dat",
               read_wide_file(EXAMPLES + L"\\" + wide(example) + L"\\tervox.dat"));
    write_wide(folder + L"\\tervox.out", "older report\r\n");
    return folder;
}

// Under code page 1252 a Japanese and a Cyrillic folder name cannot be
// written at all, and the run still reads and writes that folder's files.
TEST(CodePage1252, FoldersNamedInJapaneseAndCyrillicRunTheBoxHull) {
    ASSERT_EQ(::GetACP(), 1252u) << "run this suite with LANG=en_US.UTF-8";
    TempDir scratch;
    const std::string expected = read_wide_file(EXAMPLES + L"\\box-hull\\expected.out");
    for (const std::wstring& name :
         {std::wstring(L"\u8239\u4f53"),                            // 船体
          std::wstring(L"\u041a\u043e\u0440\u043f\u0443\u0441")}) { // Корпус
        const std::wstring folder = hull_folder(scratch, name, "box-hull");
        const WindowsRun run = run_in(folder);
        EXPECT_EQ(run.exit_code, 0u) << run.standard_error;
        EXPECT_EQ(read_wide_file(folder + L"\\tervox.out"), expected);

        // A diagnostic shows the name in the code page: "?" for each
        // character it lacks, never a look-alike.
        ::DeleteFileW((folder + L"\\tervox.out").c_str());
        const WindowsRun missing = run_in(folder);
        std::string shown = scratch.path() + "/" + std::string(name.size(), '?');
        for (char& c : shown) {
            c = c == '/' ? '\\' : c;
        }
        EXPECT_EQ(missing.exit_code, 0xC000001Du);
        EXPECT_NE(missing.standard_error.find("tervox: severe (29): file not found, unit 9, file " +
                                              shown + "\\tervox.out\n"),
                  std::string::npos)
            << missing.standard_error;
    }
}

// Under code page 932 "é" has no character, and best fit would make "café"
// the folder "cafe" beside it: the run must read and write café's files and
// leave cafe's alone.
TEST(CodePage932, CafeWritesOnlyItsOwnReport) {
    ASSERT_EQ(::GetACP(), 932u) << "run this suite with LANG=ja_JP.UTF-8";
    TempDir scratch;
    const std::wstring cafe_accent = hull_folder(scratch, L"caf\u00e9", "box-hull");
    const std::wstring cafe_plain = hull_folder(scratch, L"cafe", "all-ones");
    const WindowsRun run = run_in(cafe_accent);
    EXPECT_EQ(run.exit_code, 0u) << run.standard_error;
    EXPECT_EQ(read_wide_file(cafe_accent + L"\\tervox.out"),
              read_wide_file(EXAMPLES + L"\\box-hull\\expected.out"));
    EXPECT_EQ(read_wide_file(cafe_plain + L"\\tervox.out"), "older report\r\n");
}

} // namespace
