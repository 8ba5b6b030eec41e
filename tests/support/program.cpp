// SPDX-License-Identifier: MIT
#include "support/program.hpp"

#include "support/temp_dir.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace testing_support {
namespace {

// Runs a program as a forked child, captures its output and reports how it ended. start_program
// makes two unnamed temporary files, forks, and lets the child set up its folder, descriptors,
// limits and environment before execv. The parent gets back the pid and both descriptors, which
// wait_for_program needs: it reaps the child first and only then reads the files, closing them, so
// it runs once per start. Since the output goes to files and not pipes, a child that writes much
// does not block while the parent is not reading.
int capture_file() {
    std::FILE* file = std::tmpfile();
    if (file == nullptr) {
        throw std::runtime_error("tmpfile failed");
    }
    // The file has no name: the descriptor keeps it once the FILE is closed,
    // so that a test of many runs holds two descriptors a run at most.
    const int fd = ::dup(::fileno(file));
    std::fclose(file);
    return fd;
}

// The child wrote through duplicates that share this descriptor's file offset, so reading must
// first go back to byte 0. Takes over fd and closes it; a read error ends the text just as the end
// of the file does.
std::string read_all(int fd) {
    std::string text;
    ::lseek(fd, 0, SEEK_SET);
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n <= 0) {
            break;
        }
        text.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

// A program as an unprivileged user can run it: a copy in a scratch
// folder, since the build tree may lie where that user cannot reach.
std::string unprivileged_program(const std::string& program) {
    // One folder for the whole test process: a program is copied on first use and later found by
    // its file name.
    static TempDir folder;
    const std::string path = folder.file(std::filesystem::path(program).filename().string());
    if (!std::filesystem::exists(path)) {
        std::filesystem::copy_file(program, path);
        std::filesystem::permissions(
            path, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                      std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                      std::filesystem::perms::others_exec);
    }
    return path;
}

// Into `directory`, one folder at a time where its name is too long for
// one call.
bool change_directory(const std::string& directory) {
    if (::chdir(directory.c_str()) == 0) {
        return true;
    }
    if (errno != ENAMETOOLONG) {
        return false;
    }
    std::size_t start = 0;
    if (directory.front() == '/') {
        if (::chdir("/") != 0) {
            return false;
        }
        start = 1;
    }
    while (start < directory.size()) {
        // For "/ab/cd", start 1 gives end 3 and "ab"; start 4 finds no slash, so the size, 6, ends
        // "cd". Doubled or trailing slashes give end == start and are skipped.
        const std::size_t end = std::min(directory.find('/', start), directory.size());
        if (end > start && ::chdir(directory.substr(start, end - start).c_str()) != 0) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

} // namespace

RunningProgram start_program(const std::string& directory, const RunOptions& options) {
    RunningProgram program;
    program.output_fd = capture_file();
    program.error_fd = capture_file();
    // Only root can change to another user; any other user runs the program as is.
    const bool as_nobody = options.unprivileged && ::geteuid() == 0;
    const std::string program_path =
        as_nobody ? unprivileged_program(options.program) : options.program;
    program.pid = ::fork();
    if (program.pid < 0) {
        throw std::runtime_error("fork failed");
    }
    if (program.pid == 0) {
        // Failures here leave through _exit, so the child does not flush stdio buffers or run exit
        // handlers copied from the test process.
        if (!change_directory(directory)) {
            ::_exit(127);
        }
        if (!options.standard_input_path.empty()) {
            const int input = ::open(options.standard_input_path.c_str(), O_RDONLY);
            ::dup2(input, STDIN_FILENO);
        }
        if (options.standard_output_path.empty()) {
            ::dup2(program.output_fd, STDOUT_FILENO);
        } else {
            const int output = ::open(options.standard_output_path.c_str(), O_WRONLY);
            ::dup2(output, STDOUT_FILENO);
        }
        switch (options.standard_error) {
        case RunOptions::StandardError::captured:
            ::dup2(program.error_fd, STDERR_FILENO);
            break;
        case RunOptions::StandardError::closed:
            ::close(STDERR_FILENO);
            break;
        // With the read end closed the pipe has no reader, so writing to standard error raises
        // SIGPIPE or, where that is ignored, fails with EPIPE.
        case RunOptions::StandardError::broken_pipe: {
            int ends[2];
            if (::pipe(ends) != 0) {
                ::_exit(127);
            }
            ::close(ends[0]);
            ::dup2(ends[1], STDERR_FILENO);
            break;
        }
        }
        ::close(program.output_fd);
        ::close(program.error_fd);
        // Zero is a real limit; a negative value means none. This limit and the alarm below both
        // survive execv, and the limit covers the capture files too.
        if (options.file_size_limit >= 0) {
            const rlimit limit{static_cast<rlim_t>(options.file_size_limit),
                               static_cast<rlim_t>(options.file_size_limit)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (options.watchdog_seconds > 0) {
            ::alarm(options.watchdog_seconds);
        }
        // The user's language and character set only as the test gives
        // them: tervox-check speaks English in ASCII without them.
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LC_CTYPE", "LANG", "LANGUAGE"}) {
            ::unsetenv(name);
        }
        for (const auto& [name, value] : options.environment) {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
        std::vector<const char*> command;
        if (as_nobody) {
            // setpriv replaces itself with the program, so the forked pid stays the one to signal
            // and wait for.
            command = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                       "--"};
        }
        command.push_back(program_path.c_str());
        for (const std::string& argument : options.arguments) {
            command.push_back(argument.c_str());
        }
        command.push_back(nullptr);
        ::execv(command[0], const_cast<char* const*>(command.data()));
        ::_exit(127);
    }
    return program;
}

ProgramResult wait_for_program(RunningProgram& program) {
    int status = 0;
    while (::waitpid(program.pid, &status, 0) < 0 && errno == EINTR) {
    }
    ProgramResult result;
    if (WIFEXITED(status)) {
        result.exit_status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    result.standard_output = read_all(program.output_fd);
    result.standard_error = read_all(program.error_fd);
    // Once reaped, the pid may be given to another process, so it must not be signalled again.
    program.pid = -1;
    return result;
}

} // namespace testing_support
