// SPDX-License-Identifier: MIT
// Running the built Windows programs from the Windows tests (under Wine in
// CI): where they are, and one run with its exit code and output.
#pragma once

#include "support/temp_dir.hpp"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <windows.h>

namespace testing_support {

// A path of the build machine, as Windows (Wine's drive Z:) sees it.
inline std::string host_path(const std::string& path) {
    return !path.empty() && path.front() == '/' ? "Z:" + path : path;
}

// Where a program or the examples are: given by the environment when the
// tests run from copies, otherwise where the build left them.
inline std::string configured(const char* variable, const char* built_in) {
    const char* value = std::getenv(variable);
    return host_path(value != nullptr ? value : built_in);
}

// Bytes of the ANSI code page as wide characters.
inline std::wstring wide(const std::string& bytes) {
    std::wstring text(bytes.size() + 1, L'\0');
    const int size = ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()),
                                           text.data(), static_cast<int>(text.size()));
    text.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    return text;
}

inline std::string read_wide_file(const std::wstring& path) {
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    std::string bytes;
    char chunk[4096];
    DWORD read = 0;
    while (file != INVALID_HANDLE_VALUE && ::ReadFile(file, chunk, sizeof chunk, &read, nullptr) &&
           read > 0) {
        bytes.append(chunk, read);
    }
    ::CloseHandle(file);
    return bytes;
}

struct WindowsRun {
    std::uint32_t exit_code = 0xFFFFFFFFu;
    std::string standard_output;
    std::string standard_error; // or why the program could not be started
};

// Starts `program` with `arguments` in `directory` (wide names, so that any
// folder will do) and waits for it.
inline WindowsRun run_windows_program(const std::wstring& program, const std::wstring& arguments,
                                      const std::wstring& directory) {
    TempDir captures;
    const std::wstring output_path = wide(captures.file("stdout"));
    const std::wstring error_path = wide(captures.file("stderr"));
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const auto capture = [&](const std::wstring& path) {
        return ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    const HANDLE output = capture(output_path);
    const HANDLE error = capture(error_path);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output;
    startup.hStdError = error;
    PROCESS_INFORMATION process{};
    std::wstring command_line = L"\"" + program + L"\" " + arguments;
    WindowsRun run;
    if (::CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                         directory.c_str(), &startup, &process)) {
        ::WaitForSingleObject(process.hProcess, INFINITE);
        DWORD code = 0;
        ::GetExitCodeProcess(process.hProcess, &code);
        run.exit_code = code;
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    } else {
        run.standard_error = "cannot start the program: error " + std::to_string(::GetLastError());
    }
    ::CloseHandle(output);
    ::CloseHandle(error);
    run.standard_output = read_wide_file(output_path);
    run.standard_error += read_wide_file(error_path);
    return run;
}

} // namespace testing_support
