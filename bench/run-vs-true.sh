#!/bin/sh
# SPDX-License-Identifier: MIT
# A complete run of tervox on the box hull against /bin/true: median wall
# time of each, their ratio, and peak resident memory. Usage:
#   bench/run-vs-true.sh [BUILD_DIR] [RUNS]
set -eu
build=${1:-build-bench}
runs=${2:-2000}
root=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$root/examples/box-hull/tervox.dat" "$scratch/"
: > "$scratch/tervox.out"
build=$(cd "$build" && pwd)
"$build/bench/run_vs_true" "$build/src/tervox" "$scratch" "$runs"
