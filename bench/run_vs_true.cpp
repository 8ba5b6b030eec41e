// SPDX-License-Identifier: MIT
// Times complete runs of a program against /bin/true, alternating the two so
// that both see the same machine state, and prints the median wall times,
// their ratio and the peak resident memory of each.
//
// usage: run_vs_true PROGRAM DIRECTORY [RUNS]
// PROGRAM runs in DIRECTORY, whose files it may rewrite; /bin/true runs there too.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Sample {
    double seconds;
    long max_rss_kib;
};

Sample time_run(const char* program, const char* directory) {
    timespec start{};
    timespec end{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(directory) != 0) {
            _exit(127);
        }
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    clock_gettime(CLOCK_MONOTONIC, &end);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed with status %d\n", program, status);
        std::exit(1);
    }
    return {static_cast<double>(end.tv_sec - start.tv_sec) +
                static_cast<double>(end.tv_nsec - start.tv_nsec) * 1e-9,
            usage.ru_maxrss};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PROGRAM DIRECTORY [RUNS]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 3 ? std::atoi(argv[3]) : 2000;
    std::vector<double> program_times;
    std::vector<double> true_times;
    long program_rss = 0;
    long true_rss = 0;
    for (int i = 0; i < runs; ++i) {
        const Sample program = time_run(argv[1], argv[2]);
        const Sample truth = time_run("/bin/true", argv[2]);
        program_times.push_back(program.seconds);
        true_times.push_back(truth.seconds);
        program_rss = std::max(program_rss, program.max_rss_kib);
        true_rss = std::max(true_rss, truth.max_rss_kib);
    }
    const double program_median = median(program_times);
    const double true_median = median(true_times);
    std::printf("runs:              %d of each, alternating\n", runs);
    std::printf("median wall time:  tervox %.1f us, /bin/true %.1f us\n", program_median * 1e6,
                true_median * 1e6);
    std::printf("ratio:             %.3f\n", program_median / true_median);
    std::printf("peak resident:     tervox %ld KiB, /bin/true %ld KiB\n", program_rss, true_rss);
    return 0;
}
