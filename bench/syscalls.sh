#!/bin/sh
# SPDX-License-Identifier: MIT
# The system calls of one complete run on the box hull, by strace: those of
# tervox, then those of the floor program. Usage: bench/syscalls.sh [BUILD_DIR]
set -eu
build=$(cd "${1:-build-bench}" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$root/examples/box-hull/tervox.dat" "$scratch/"
for program in "$build/src/tervox" "$build/bench/floor"; do
    : > "$scratch/tervox.out"
    echo "== $(basename "$program")"
    (cd "$scratch" && strace -c "$program" 2>&1)
done
