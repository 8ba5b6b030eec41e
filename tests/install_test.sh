#!/bin/sh
# Installs into a temporary prefix and runs the installed program on an
# installed example; then builds the Debian package and lists its contents.
# Usage: install_test.sh BUILD_DIR install|package
set -eu
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

case $2 in
install)
    cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
    for file in bin/tervox share/man/man1/tervox.1 share/doc/tervox/README.md \
        share/doc/tervox/examples/box-hull/tervox.dat share/doc/tervox/examples/box-hull/expected.out; do
        [ -f "$scratch/prefix/$file" ] || { echo "not installed: $file"; exit 1; }
    done
    mkdir "$scratch/run"
    cp "$scratch/prefix/share/doc/tervox/examples/wigley/tervox.dat" "$scratch/run/"
    : > "$scratch/run/tervox.out"
    (cd "$scratch/run" && "$scratch/prefix/bin/tervox")
    cmp "$scratch/run/tervox.out" "$scratch/prefix/share/doc/tervox/examples/wigley/expected.out"
    echo "installed tervox reproduces the installed Wigley example"
    ;;
package)
    (cd "$build" && cpack -G DEB -B "$scratch/package" >/dev/null)
    deb=$(ls "$scratch"/package/tervox_*.deb)
    dpkg-deb -c "$deb" > "$scratch/contents"
    for file in ./usr/bin/tervox ./usr/share/man/man1/tervox.1 \
        ./usr/share/doc/tervox/examples/box-hull/tervox.dat; do
        grep -q " $file\$" "$scratch/contents" || { echo "not in the package: $file"; cat "$scratch/contents"; exit 1; }
    done
    echo "$(basename "$deb") holds $(wc -l < "$scratch/contents") entries"
    ;;
esac
