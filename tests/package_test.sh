#!/bin/sh
# SPDX-License-Identifier: MIT
# The Debian package as a distribution would take it: built from a clean
# copy of the tree by `make package`, clean under lintian (no error, no
# warning), holding the programs, manual pages and examples, its programs
# linked dynamically as position-independent executables, and giving the
# examples' reports byte for byte.
# Usage: tests/package_test.sh [BUILD_DIR]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

DEB_BUILD_OPTIONS="parallel=$(nproc)" make -C "$root" package BUILD="$build" \
    >"$scratch/build.log" 2>&1 || {
    # The failing tests' own words first, then how the build ended.
    grep -B 3 -A 25 ': Failure$' "$scratch/build.log" | head -n 200 || true
    tail -50 "$scratch/build.log"
    exit 1
}
deb=$(ls "$build"/package/tervox_*_*.deb)
echo "built $(basename "$deb")"

lintian --fail-on error,warning "$deb" >"$scratch/lintian" 2>&1 || {
    cat "$scratch/lintian"
    echo "lintian: $(basename "$deb") is not clean"
    exit 1
}
if [ -s "$scratch/lintian" ]; then
    cat "$scratch/lintian"
fi
echo "lintian: no error, no warning"

dpkg-deb -c "$deb" >"$scratch/contents"
for file in ./usr/bin/tervox ./usr/bin/tervox-check ./usr/share/man/man1/tervox.1.gz \
    ./usr/share/man/man1/tervox-check.1.gz \
    ./usr/share/man/ja/man1/tervox.1.gz ./usr/share/man/ja/man1/tervox-check.1.gz \
    ./usr/share/doc/tervox/copyright ./usr/share/doc/tervox/changelog.gz \
    ./usr/share/doc/tervox/examples/box-hull/tervox.dat; do
    grep -q " $file\$" "$scratch/contents" || {
        echo "not in the package: $file"
        cat "$scratch/contents"
        exit 1
    }
done

dpkg-deb -x "$deb" "$scratch/root"
for program in "$scratch"/root/usr/bin/*; do
    readelf -lh "$program" >"$scratch/elf"
    grep -q 'Type:.*DYN' "$scratch/elf" || { echo "not position-independent: $program"; exit 1; }
    grep -q 'Requesting program interpreter' "$scratch/elf" || {
        echo "not linked dynamically: $program"
        exit 1
    }
done

examples="$scratch/root/usr/share/doc/tervox/examples"
for example in "$examples"/*/; do
    run="$scratch/run/$(basename "$example")"
    mkdir -p "$run"
    cp "$example/tervox.dat" "$run/"
    : >"$run/tervox.out"
    (cd "$run" && "$scratch/root/usr/bin/tervox")
    cmp "$run/tervox.out" "$example/expected.out"
    status=0
    "$scratch/root/usr/bin/tervox-check" "$run/tervox.dat" >/dev/null || status=$?
    [ "$status" -le 1 ] || { echo "tervox-check: $example: status $status"; exit 1; }
done
echo "the packaged tervox gives every packaged example's report byte for byte"
