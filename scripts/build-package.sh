#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the Debian package as the distribution would, from a copy of the
# project's tracked files (a clean tree: no build folders, nothing
# untracked), in OUT_DIR/tervox-VERSION. The package lands in OUT_DIR.
# Usage: scripts/build-package.sh OUT_DIR
set -eu
out=$1
root=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n '1s/^tervox (\([^)]*\)).*/\1/p' "$root/debian/changelog")
tree="$out/tervox-$version"
rm -rf "$out"
mkdir -p "$tree"
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$root" ls-files -z | (cd "$root" && xargs -0 tar cf -) | tar xf - -C "$tree"
else
    (cd "$root" && tar cf - --exclude='./build*' --exclude='./.git' .) | tar xf - -C "$tree"
fi
(cd "$tree" && dpkg-buildpackage -us -uc -b)
ls "$out"/tervox_"$version"_*.deb
