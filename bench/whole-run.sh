#!/bin/sh
# SPDX-License-Identifier: MIT
# Complete runs of tervox on the box hull against the floor program and
# /bin/true (bench/whole_run.cpp says what is measured), after checking that
# tervox and the floor write the same report. Usage:
#   bench/whole-run.sh [BUILD_DIR] [RUNS [REPEATS]]
set -eu
build=$(cd "${1:-build-bench}" && pwd)
runs=${2:-200}
repeats=${3:-10}
root=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$root/examples/box-hull/tervox.dat" "$scratch/"
for program in "$build/src/tervox" "$build/bench/floor"; do
    : > "$scratch/tervox.out"
    (cd "$scratch" && "$program")
    cmp "$scratch/tervox.out" "$root/examples/box-hull/expected.out"
done
"$build/bench/whole_run" "$build/src/tervox" "$build/bench/floor" "$scratch" "$runs" "$repeats"
