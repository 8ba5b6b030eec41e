// SPDX-License-Identifier: MIT
// Whole runs of tervox against the floor program (the same file work and
// nothing else, bench/floor.c) and against /bin/true: wall time, peak
// resident memory and system calls of each.
//
// Time: the three programs run in turn, in a rotating order so that none is
// always first, RUNS times in each of REPEATS repeats. Printed: the median
// wall time of each over all runs, the ratios of tervox's median to the
// others', and the spread of those ratios: the lowest and highest among the
// repeats' own medians.
//
// Memory and system calls: each program runs once more under ptrace, which
// counts its system calls (execve included, as strace counts them) and reads
// its peak resident set (VmHWM) at its exit, page-exact. (A child's
// ru_maxrss from wait4 cannot serve: it includes the memory of the forked
// child before its exec, the benchmark's own size.)
//
// usage: whole_run TERVOX FLOOR DIRECTORY [RUNS [REPEATS]]
// Every program runs in DIRECTORY, whose tervox.out they rewrite.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Program {
    const char* name;
    const char* path;
};

[[noreturn]] void start_in(const char* directory, const char* path) {
    if (chdir(directory) != 0) {
        _exit(127);
    }
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execl(path, path, static_cast<char*>(nullptr));
    _exit(127);
}

void expect_success(const Program& program, int status) {
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed with status %d\n", program.name, status);
        std::exit(1);
    }
}

double wall_seconds(const Program& program, const char* directory) {
    timespec start{};
    timespec end{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t child = fork();
    if (child == 0) {
        start_in(directory, program.path);
    }
    int status = 0;
    waitpid(child, &status, 0);
    clock_gettime(CLOCK_MONOTONIC, &end);
    expect_success(program, status);
    return static_cast<double>(end.tv_sec - start.tv_sec) +
           static_cast<double>(end.tv_nsec - start.tv_nsec) * 1e-9;
}

struct Traced {
    long peak_kib = 0;
    int system_calls = 0;
};

long peak_resident_kib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::atol(line.c_str() + 6);
        }
    }
    return -1;
}

Traced trace(const Program& program, const char* directory) {
    const pid_t child = fork();
    if (child == 0) {
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        start_in(directory, program.path);
    }
    int status = 0;
    waitpid(child, &status, 0); // stopped after its exec
    ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACEEXIT);
    Traced traced;
    traced.system_calls = 1; // the execve that started it
    for (;;) {
        ptrace(PTRACE_SYSCALL, child, nullptr, nullptr);
        waitpid(child, &status, 0);
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            break;
        }
        if (WSTOPSIG(status) == (SIGTRAP | 0x80)) {
            __ptrace_syscall_info info{};
            ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof info, &info);
            traced.system_calls += info.op == PTRACE_SYSCALL_INFO_ENTRY ? 1 : 0;
        } else if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
            traced.peak_kib = peak_resident_kib(child);
        }
    }
    expect_success(program, status);
    return traced;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s TERVOX FLOOR DIRECTORY [RUNS [REPEATS]]\n", argv[0]);
        return 2;
    }
    const std::array<Program, 3> programs{
        {{"tervox", argv[1]}, {"floor", argv[2]}, {"/bin/true", "/bin/true"}}};
    const char* directory = argv[3];
    const int runs = argc > 4 ? std::atoi(argv[4]) : 200;
    const int repeats = argc > 5 ? std::atoi(argv[5]) : 10;

    std::array<std::vector<double>, 3> all;
    std::array<std::vector<double>, 2> repeat_ratios; // tervox / floor, tervox / true
    for (int repeat = 0; repeat < repeats; ++repeat) {
        std::array<std::vector<double>, 3> times;
        for (int run = 0; run < runs; ++run) {
            for (std::size_t k = 0; k < programs.size(); ++k) {
                const std::size_t which = (k + static_cast<std::size_t>(run)) % programs.size();
                times[which].push_back(wall_seconds(programs[which], directory));
            }
        }
        for (std::size_t p = 0; p < programs.size(); ++p) {
            all[p].insert(all[p].end(), times[p].begin(), times[p].end());
        }
        repeat_ratios[0].push_back(median(times[0]) / median(times[1]));
        repeat_ratios[1].push_back(median(times[0]) / median(times[2]));
    }

    std::printf("runs: %d of each, in %d repeats, in rotating order\n", runs * repeats, repeats);
    std::printf("%-10s %14s %10s %14s\n", "program", "median wall", "peak RSS", "system calls");
    for (std::size_t p = 0; p < programs.size(); ++p) {
        const Traced traced = trace(programs[p], directory);
        std::printf("%-10s %11.1f us %6ld KiB %14d\n", programs[p].name, median(all[p]) * 1e6,
                    traced.peak_kib, traced.system_calls);
    }
    const char* against[] = {"the floor", "/bin/true"};
    for (std::size_t r = 0; r < 2; ++r) {
        const auto [low, high] =
            std::minmax_element(repeat_ratios[r].begin(), repeat_ratios[r].end());
        std::printf("tervox / %-9s median ratio %.3f (repeats' medians %.3f to %.3f)\n", against[r],
                    median(all[0]) / median(all[r + 1]), *low, *high);
    }
    return 0;
}
