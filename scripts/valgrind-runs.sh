#!/bin/sh
# SPDX-License-Identifier: MIT
# Memcheck on three runs of a dynamically linked tervox: a complete run, a
# failed one (an unreadable value) and one interrupted by SIGINT. Fails on
# any memory error or definitely lost block, or an unexpected exit status.
# Usage: scripts/valgrind-runs.sh PATH_TO_TERVOX
set -eu
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
root=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
VALGRIND="valgrind -q --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite"

expect() { # expect NAME STATUS DIRECTORY
    set +e
    (cd "$3" && $VALGRIND "$program" 2>"$scratch/$1.err")
    status=$?
    set -e
    if [ "$status" -ne "$2" ]; then
        echo "valgrind: $1 run ended with $status, expected $2" >&2
        cat "$scratch/$1.err" >&2
        exit 1
    fi
    echo "valgrind: $1 run clean (status $status)"
}

mkdir "$scratch/complete" "$scratch/failed" "$scratch/interrupted"
cp "$root/examples/box-hull/tervox.dat" "$scratch/complete/"
: > "$scratch/complete/tervox.out"
expect complete 0 "$scratch/complete"

sed '17s/.*/  1.5 abc/' "$root/examples/box-hull/tervox.dat" > "$scratch/failed/tervox.dat"
: > "$scratch/failed/tervox.out"
expect failed 64 "$scratch/failed"

# A data file that never delivers: the run waits in its read until SIGINT.
mkfifo "$scratch/interrupted/tervox.dat"
: > "$scratch/interrupted/tervox.out"
(cd "$scratch/interrupted" && exec $VALGRIND "$program" 2>"$scratch/interrupted.err") &
pid=$!
# Signal only once the report is open: the handler is in place by then.
tries=0
until ls -l "/proc/$pid/fd" 2>/dev/null | grep -q tervox.out; do
    tries=$((tries + 1))
    [ "$tries" -lt 300 ] || { echo "valgrind: the run never opened its report" >&2; exit 1; }
    sleep 0.1
done
sleep 0.5
kill -INT "$pid"
set +e
wait "$pid"
status=$?
set -e
if [ "$status" -ne 130 ] || ! grep -q "control-C event" "$scratch/interrupted.err" ||
   [ "$(grep -c '==' "$scratch/interrupted.err")" -ne 0 ]; then
    echo "valgrind: interrupted run ended with $status" >&2
    cat "$scratch/interrupted.err" >&2
    exit 1
fi
echo "valgrind: interrupted run clean (status $status)"
