// SPDX-License-Identifier: MIT
// For the console tests under Wine: starts PROGRAM in the current folder
// on this process's console, with its standard error into ERROR_FILE, waits
// for it and writes its full 32-bit exit code, in hex, into STATUS_FILE.
//
// On Windows a control-C reaches every process on the console. Wine's
// console on a terminal turns the terminal's control-C into SIGINT for the
// terminal's foreground process only, which is this launcher: it passes the
// event on to the whole console, once, as Windows would deliver it.
//
// usage: windows_console_launcher PROGRAM ERROR_FILE STATUS_FILE
#include <cstdio>
#include <windows.h>

namespace {

volatile LONG passed_on = 0;

BOOL WINAPI pass_on(DWORD event) {
    if (event == CTRL_C_EVENT && ::InterlockedExchange(&passed_on, 1) == 0) {
        ::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    }
    return TRUE; // the launcher itself goes on, to report the program's end
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s PROGRAM ERROR_FILE STATUS_FILE\n", argv[0]);
        return 2;
    }
    ::SetConsoleCtrlHandler(pass_on, TRUE);
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const HANDLE error = ::CreateFileA(argv[2], GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = error;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessA(argv[1], argv[1], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                          &process)) {
        std::fprintf(stderr, "cannot start %s: error %lu\n", argv[1], ::GetLastError());
        return 3;
    }
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    ::GetExitCodeProcess(process.hProcess, &code);
    std::FILE* status = std::fopen(argv[3], "w");
    if (status == nullptr) {
        return 4;
    }
    std::fprintf(status, "0x%08lX\n", code);
    std::fclose(status);
    return 0;
}
