#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs the Windows end-to-end tests under Wine as the unprivileged user
# "nobody" when started as root: Wine keeps a file's read-only attribute in
# its Unix permission bits, which root would write through. The test
# program, tervox.exe, tervox-check.exe and the examples are copied into a scratch home of that
# user (the build tree may lie where it cannot reach), with a Wine prefix of
# its own. Started by another user, the tests run where they are.
# Usage: run_unprivileged.sh EMULATOR TEST_PROGRAM TERVOX_EXE CHECK_EXE EXAMPLES_DIR
set -eu
emulator=$1 tests=$2 program=$3 checker=$4 examples=$5
if [ "$(id -u)" -ne 0 ]; then
    exec env TERVOX_PROGRAM="$program" TERVOX_CHECK_PROGRAM="$checker" \
        TERVOX_EXAMPLES="$examples" "$emulator" "$tests"
fi
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
cp "$tests" "$home/tests.exe"
cp "$program" "$home/tervox.exe"
cp "$checker" "$home/tervox-check.exe"
cp -R "$examples" "$home/examples"
chmod 755 "$home"
chown -R 65534:65534 "$home"
set +e
setpriv --reuid=65534 --regid=65534 --clear-groups \
    env HOME="$home" WINEPREFIX="$home/wine" WINEDEBUG=-all \
    TERVOX_PROGRAM="$home/tervox.exe" TERVOX_CHECK_PROGRAM="$home/tervox-check.exe" \
    TERVOX_EXAMPLES="$home/examples" \
    "$emulator" "$home/tests.exe"
status=$?
set -e
exit $status
