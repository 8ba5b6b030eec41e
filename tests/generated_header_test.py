#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A committed generated header is what its generator writes now: runs the
generator (writing the header to standard output) and compares the bytes,
showing the first lines that differ. Exits with 1 when they differ.
Usage: generated_header_test.py HEADER GENERATOR [ARGUMENT...]"""
import difflib
import subprocess
import sys


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    header, command = sys.argv[1], sys.argv[2:]
    made = subprocess.run([sys.executable] + command, stdout=subprocess.PIPE, check=True).stdout
    with open(header, "rb") as committed:
        kept = committed.read()
    if made == kept:
        return
    diff = difflib.unified_diff(kept.decode("utf-8", "replace").splitlines(),
                                made.decode("utf-8", "replace").splitlines(),
                                header, "written by " + " ".join(command), lineterm="", n=0)
    for k, line in enumerate(diff):
        if k == 20:
            print("...")
            break
        print(line)
    print("%s is not what its generator writes: run the command in its opening lines" % header)
    sys.exit(1)


if __name__ == "__main__":
    main()
