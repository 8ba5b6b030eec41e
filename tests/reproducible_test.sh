#!/bin/sh
# SPDX-License-Identifier: MIT
# Two builds of one tree give the same bytes: the source archive is made,
# unpacked into two folders of different names, and each copy makes the
# source archive again, the Windows archive and the Debian package; each
# pair must be identical, and the source archives equal to the first.
# Usage: tests/reproducible_test.sh [JOBS]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${1:-2}
scratch=$(mktemp -d)
[ -n "${KEEP_SCRATCH:-}" ] || trap 'rm -rf "$scratch"' EXIT
fail() {
    echo "$*"
    exit 1
}

sh "$root/scripts/dist.sh" source "$scratch/first" >/dev/null
tarball=$(ls "$scratch"/first/tervox-*.tar.gz)
for copy in a a-second-folder-with-a-longer-name; do
    mkdir "$scratch/$copy"
    tar xzf "$tarball" -C "$scratch/$copy"
    tree=$(ls -d "$scratch/$copy"/tervox-*)
    out="$scratch/$copy/out"
    sh "$tree/scripts/dist.sh" source "$out" >/dev/null
    cmake -S "$tree" -B "$tree/build-windows" -DCMAKE_TOOLCHAIN_FILE="$tree/cmake/mingw-w64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DTERVOX_TESTS=OFF >"$scratch/$copy.log" 2>&1 ||
        fail "$(cat "$scratch/$copy.log")"
    cmake --build "$tree/build-windows" -j "$jobs" >>"$scratch/$copy.log" 2>&1 ||
        fail "$(tail -30 "$scratch/$copy.log")"
    sh "$tree/scripts/dist.sh" windows "$tree/build-windows" "$out" >/dev/null
    DEB_BUILD_OPTIONS="nocheck parallel=$jobs" sh "$tree/scripts/build-package.sh" "$out/package" \
        >>"$scratch/$copy.log" 2>&1 || fail "$(tail -30 "$scratch/$copy.log")"
done

a="$scratch/a/out"
b="$scratch/a-second-folder-with-a-longer-name/out"
cmp "$tarball" "$a/$(basename "$tarball")" || fail "the source archive of the unpacked tree differs"
for file in $(cd "$a" && ls tervox-*.tar.gz) $(cd "$a" && ls tervox-*.zip) \
    $(cd "$a" && ls package/*.deb) SHA256SUMS; do
    cmp "$a/$file" "$b/$file" || fail "two builds differ: $file"
    echo "the same bytes twice: $(basename "$file")"
done
