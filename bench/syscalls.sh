#!/bin/sh
# SPDX-License-Identifier: MIT
# The system calls of one complete run of tervox on the box hull, counted by
# strace (installed when missing). Usage: bench/syscalls.sh [BUILD_DIR]
set -eu
build=${1:-build-bench}
root=$(cd "$(dirname "$0")/.." && pwd)
if ! command -v strace >/dev/null 2>&1; then
    if [ "$(id -u)" -eq 0 ]; then apt-get install -y -q strace; else sudo apt-get install -y -q strace; fi
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$root/examples/box-hull/tervox.dat" "$scratch/"
: > "$scratch/tervox.out"
program=$(cd "$build/src" && pwd)/tervox
cd "$scratch" && strace -f -c "$program"
