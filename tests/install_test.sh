#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs into a temporary prefix and runs the installed program on an
# installed example. Usage: install_test.sh BUILD_DIR
set -eu
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
for file in bin/tervox bin/tervox-check share/man/man1/tervox.1 share/man/man1/tervox-check.1 \
    share/man/ja/man1/tervox.1 share/man/ja/man1/tervox-check.1 \
    share/doc/tervox/README.md share/doc/tervox/README.ja.md \
    share/doc/tervox/examples/box-hull/tervox.dat share/doc/tervox/examples/box-hull/expected.out; do
    [ -f "$scratch/prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done
mkdir "$scratch/run"
cp "$scratch/prefix/share/doc/tervox/examples/wigley/tervox.dat" "$scratch/run/"
: > "$scratch/run/tervox.out"
(cd "$scratch/run" && "$scratch/prefix/bin/tervox")
cmp "$scratch/run/tervox.out" "$scratch/prefix/share/doc/tervox/examples/wigley/expected.out"
(cd "$scratch/run" && "$scratch/prefix/bin/tervox-check" >/dev/null)
echo "installed tervox reproduces the installed Wigley example, which tervox-check finds clean"
