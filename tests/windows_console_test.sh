#!/bin/sh
# SPDX-License-Identifier: MIT
# tervox.exe on a console under Wine: `script` gives Wine a terminal, so a
# console. Two cases:
#  - control-C: tervox.dat is a named pipe that delivers 40 lines and then
#    waits; once the report has its first lines, the byte 0x03 goes to the
#    terminal. The run ends with its line on standard error, the exit code
#    0xC000013A, and the report as written up to then.
#  - a console's text: standard error is the console, under a French locale;
#    a directory as tervox.dat is refused with the system's "Accès refusé.",
#    which the terminal must show as the characters it is, in UTF-8.
#  - tervox-check.exe on a console under a Japanese interface: its Japanese
#    reaches the terminal as the characters they are (the console's wide
#    characters), whatever the code page.
# Usage: windows_console_test.sh TERVOX_EXE LAUNCHER_EXE EXAMPLES_DIR CHECK_EXE
# (the environment names the Wine prefix and LOCPATH).
set -u
tervox=$1 launcher=$2 examples=$3 checker=$4
scratch=$(mktemp -d)
trap 'kill $writer 2>/dev/null; rm -rf "$scratch"' EXIT
writer=""
failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

# --- control-C ---------------------------------------------------------------
run="$scratch/interrupt"
mkdir "$run" && cd "$run" || exit 1
mkfifo tervox.dat terminal
printf 'older report\r\n' > tervox.out
( exec 3>tervox.dat; head -40 "$examples/box-hull/tervox.dat" >&3; sleep 120 ) &
writer=$!
( timeout 120 script -qfec "wine '$launcher' '$tervox' error.txt status.txt" /dev/null \
      <terminal >typescript 2>&1; echo $? > script.status ) &
exec 4>terminal
# 40 data lines: the particulars and the half-breadths of stations 1 to 14
# give 20 report lines, 4 + 1 + 1 + 14, of 31, 2, 31 and 14 x 31 bytes.
before=622
for i in $(seq 1 600); do
    [ "$(wc -c < tervox.out)" -ge $before ] && break
    sleep 0.1
done
[ "$(wc -c < tervox.out)" -eq $before ] || fail "the report had $(wc -c < tervox.out) bytes, not $before, before control-C"
printf '\003' >&4
for i in $(seq 1 600); do
    [ -f script.status ] && break
    sleep 0.1
done
exec 4>&-
code=$(tr -d "\r" < status.txt 2>/dev/null)
[ "$code" = "0xC000013A" ] || fail "exit code $code, not 0xC000013A"
[ "$(cat error.txt 2>/dev/null)" = "tervox: error (200): program aborting due to control-C event" ] ||
    fail "standard error: $(cat error.txt 2>/dev/null)"
head -c $before "$examples/box-hull/expected.out" > expected-part
cmp -s tervox.out expected-part || fail "the report is not the first $before bytes of the box hull's"
[ $failures -eq 0 ] && echo "control-C: line, exit code 0xC000013A and report as written"

# --- the console's text ------------------------------------------------------------
run="$scratch/console"
mkdir -p "$run/tervox.dat" && cd "$run" || exit 1
: > tervox.out
LC_ALL=fr_FR.UTF-8 timeout 120 script -qfec "wine '$tervox'" /dev/null </dev/null >typescript 2>&1
grep -q 'tervox: Accès refusé\.' typescript ||
    fail "the console shows: $(tr -d '\033' < typescript | head -c 300)"
grep -q 'tervox: severe (9): permission to access file denied, unit 5, file ' typescript ||
    fail "no diagnostic line on the console"
[ $failures -eq 0 ] && echo "console: the system's text in the console's characters"

# --- tervox-check's Japanese on a console --------------------------------------------
run="$scratch/japanese"
mkdir -p "$run" && cd "$run" || exit 1
cp "$examples/box-hull/tervox.dat" .
: > tervox.out
LC_ALL=ja_JP.UTF-8 timeout 120 script -qfec "wine '$checker' -q" /dev/null </dev/null \
    >typescript 2>&1
grep -q 'tervox.dat: tervox を .* で実行すると：報告を最後まで書き、終了ステータスは 0' typescript ||
    fail "tervox-check.exe on a Japanese console shows: $(tr -d '\033' < typescript | head -c 300)"
[ $failures -eq 0 ] && echo "console: tervox-check.exe's Japanese in the console's characters"

exit $((failures != 0))
