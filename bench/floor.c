// SPDX-License-Identifier: MIT
// The floor of a run: the smallest program that does the file work a
// complete tervox run must do on the box hull, and nothing else. It takes
// the same share locks on both files, installs the same console-event
// handlers and makes refused writes errors, reads the data file once, writes
// the 34 report lines one by one, asks the report's kind and cuts it behind
// the first line, and closes both files. It computes nothing: the lines are
// the box hull's report, byte for byte examples/box-hull/expected.out.
// Built static with gcc -O2; `make bench` times tervox against it.
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

static const char* const REPORT[34] = {
    " \x95\xBD\x8B\xCF\x8Bh\x90\x85               4.000\r\n",
    " \x94r\x90\x85\x97\xCA              4100.000\r\n",
    " \x83L\x81[\x83\x8B\x8F\xE3\x8F\x64\x90S\x8D\x82\x82\xB3       3.000\r\n",
    " \x83I\x81[\x83\x61\x83l\x81[\x83g\x8A\xD4\x92\xB7\x82\xB3     5.000\r\n",
    "\r\n",
    " \x83I\x81[\x83\x61\x83l\x81[\x83g\x94\xD4\x8D\x86    \x90\x85\x90\xFC\x94\xBC\x95\x9D\r\n",
    "              1         5.000\r\n",
    "          1 1/2         5.000\r\n",
    "              2         5.000\r\n",
    "              3         5.000\r\n",
    "              4         5.000\r\n",
    "              5         5.000\r\n",
    "              6         5.000\r\n",
    "              7         5.000\r\n",
    "              8         5.000\r\n",
    "              9         5.000\r\n",
    "             10         5.000\r\n",
    "             11         5.000\r\n",
    "             12         5.000\r\n",
    "             13         5.000\r\n",
    "             14         5.000\r\n",
    "             15         5.000\r\n",
    "             16         5.000\r\n",
    "             17         5.000\r\n",
    "             18         5.000\r\n",
    "             19         5.000\r\n",
    "             20         5.000\r\n",
    "         20 1/2         5.000\r\n",
    "             21         5.000\r\n",
    "\r\n",
    " \x90\x85\x90\xFC\x96\xCA\x90\xCF            1000.000\r\n",
    " \x83L\x81[\x83\x8B\x8F\xE3\x95\x82\x90S\x8D\x82\x82\xB3       2.000\r\n",
    " \x83\x81\x83^\x83Z\x83\x93\x83^\x94\xBC\x8C\x61         2.083\r\n",
    " \x83\x81\x83^\x83Z\x83\x93\x83^\x8D\x82\x82\xB3         1.083\r\n",
};

static char data[8192];

static void on_event(int signal_number) {
    static const char line[] = "floor: error (200): program aborting due to console event\n";
    (void)write(STDERR_FILENO, line, sizeof line - 1);
    _exit(128 + signal_number);
}

static int open_locked(const char* name) {
    const int fd = open(name, O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0 || flock(fd, LOCK_EX | LOCK_NB) != 0) {
        _exit(30);
    }
    return fd;
}

int main(void) {
    struct sigaction ignore;
    memset(&ignore, 0, sizeof ignore);
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, 0);
    sigaction(SIGXFSZ, &ignore, 0);
    struct sigaction event;
    memset(&event, 0, sizeof event);
    event.sa_handler = on_event;
    const int events[] = {SIGINT, SIGQUIT, SIGHUP, SIGTERM};
    for (int i = 0; i < 4; ++i) {
        sigaction(events[i], &event, 0);
    }

    const int data_file = open_locked("tervox.dat");
    const int report = open_locked("tervox.out");
    if (read(data_file, data, sizeof data) <= 0) {
        _exit(24);
    }
    for (int line = 0; line < 34; ++line) {
        const size_t size = strlen(REPORT[line]);
        if (write(report, REPORT[line], size) != (ssize_t)size) {
            _exit(38);
        }
        if (line == 0) {
            struct stat status;
            if (fstat(report, &status) == 0 && S_ISREG(status.st_mode) &&
                ftruncate(report, (off_t)size) != 0) {
                _exit(38);
            }
        }
    }
    if (close(data_file) != 0 || close(report) != 0) {
        _exit(28);
    }
    return 0;
}
