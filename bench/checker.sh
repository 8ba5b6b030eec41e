#!/bin/sh
# SPDX-License-Identifier: MIT
# tervox-check on many files at once: files per second and peak memory for
# the text output (in English and in Japanese, with the particulars),
# --working, --brief, --json and --csv. The files are the hull collection's
# correct and mistaken hulls, copied round to FILES names in one folder
# beside a writable report. Usage:
#   bench/checker.sh [BUILD_DIR] [FILES]
set -eu
build=$(cd "${1:-build-bench}" && pwd)
files=${2:-10000}
root=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/hulls"
: > "$scratch/hulls/tervox.out"
set -- "$root"/tests/hulls/correct/*.dat "$root"/tests/hulls/mistaken/*.dat
kinds=$#
# One awk for all the copies: a process per file would take longer than the
# checking.
awk -v files="$files" -v dir="$scratch/hulls" 'BEGIN { RS = "\001" }
    FNR == 1 { n++; name[n] = FILENAME; sub(/.*\//, "", name[n]) }
    { text[n] = text[n] $0 }
    END {
        for (i = 1; i <= files; i++) {
            k = (i - 1) % n + 1
            out = sprintf("%s/%05d-%s", dir, i, name[k])
            printf "%s", text[k] > out
            close(out)
        }
    }' "$@"
echo "tervox-check on $files files ($kinds hulls, each copied round):"
printf '%-10s %12s %10s %14s\n' output seconds files/s "peak memory"
# English, unless the mode is Japanese text (ja: in UTF-8).
for mode in text --working --brief --json --csv ja; do
    option=$mode
    locale=C.UTF-8
    [ "$mode" = text ] && option=""
    [ "$mode" = ja ] && option="" && locale=ja_JP.UTF-8
    # Exit status 2 (some files would stop) is what these hulls give.
    (cd "$scratch/hulls" && LC_ALL=$locale /usr/bin/time -f '%e %M' -o "$scratch/time" \
        "$build/src/tervox-check" $option -- *.dat > "$scratch/out" || [ $? -le 2 ])
    set -- $(tail -n 1 "$scratch/time")
    seconds=$1
    kilobytes=$2
    awk -v m="$mode" -v s="$seconds" -v k="$kilobytes" -v n="$files" 'BEGIN {
        printf "%-10s %12.2f %10.0f %11.1f MB\n", m, s, (s > 0 ? n / s : 0), k / 1024 }'
done
