#!/bin/sh
# SPDX-License-Identifier: MIT
# The release archives, the same bytes from every build of one tree: file
# times from the newest changelog entry's date, entries sorted, owners and
# modes fixed, no build paths. Each writes SHA256SUMS beside the archives
# in OUT_DIR. Usage:
#   scripts/dist.sh source OUT_DIR
#       tervox-VERSION.tar.gz, from the tracked files
#   scripts/dist.sh windows WINDOWS_BUILD_DIR OUT_DIR
#       tervox-VERSION-windows-x86_64.zip: the two programs, the manuals as
#       HTML and plain text (those of another language in its folder, ja\ for
#       Japanese), README.txt, LICENSE.txt and the examples; text files with
#       CR LF
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
changelog="$root/debian/changelog"
version=$(sed -n '1s/^tervox (\([^)]*\)).*/\1/p' "$changelog")
epoch=$(date -d "$(sed -n 's/^ -- .*>  //p' "$changelog" | head -n 1)" +%s)
export TZ=UTC LC_ALL=C SOURCE_DATE_EPOCH="$epoch"

# The project's tracked files (all files but the build folders outside git),
# one per line, sorted.
tracked_files() {
    if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git -C "$root" ls-files
    else
        (cd "$root" && find . -path './build*' -prune -o -path ./.git -prune -o -type f -print |
            sed 's|^\./||')
    fi | sort
}

# Text for Windows: LF line ends made CR LF (none doubled).
crlf() { # crlf SOURCE TARGET
    sed 's/\r$//; s/$/\r/' "$1" > "$2"
}

# Fixed modes and times on a staged tree, so that the archive does not
# depend on the umask or the clock.
settle() { # settle DIR
    find "$1" -type d -exec chmod 755 {} +
    find "$1" -type f -exec chmod 644 {} +
    find "$1" -name '*.exe' -exec chmod 755 {} +
    find "$1" -exec touch -h -d "@$epoch" {} +
}

sums() { # sums OUT_DIR
    (cd "$1" && sha256sum -- $(ls tervox-*.tar.gz tervox-*.zip 2>/dev/null | sort) > SHA256SUMS)
}

kind=${1:?usage: scripts/dist.sh source OUT_DIR | windows WINDOWS_BUILD_DIR OUT_DIR}
case $kind in
source)
    out=$(mkdir -p "$2" && cd "$2" && pwd)
    name="tervox-$version"
    stage=$(mktemp -d)
    trap 'rm -rf "$stage"' EXIT
    mkdir "$stage/$name"
    tracked_files | (cd "$root" && tar cf - --no-recursion -T -) | tar xf - -C "$stage/$name"
    # Modes as git keeps them: executable or not.
    find "$stage/$name" -type d -exec chmod 755 {} +
    find "$stage/$name" -type f -perm -u+x -exec chmod 755 {} +
    find "$stage/$name" -type f ! -perm -u+x -exec chmod 644 {} +
    (cd "$stage" && tar cf - --sort=name --format=gnu --mtime="@$epoch" --owner=0 --group=0 \
        --numeric-owner "$name") | gzip -n -9 > "$out/$name.tar.gz"
    sums "$out"
    echo "$out/$name.tar.gz"
    ;;
windows)
    build=$(cd "$2" && pwd)
    out=$(mkdir -p "$3" && cd "$3" && pwd)
    name="tervox-$version-windows-x86_64"
    stage=$(mktemp -d)
    trap 'rm -rf "$stage"' EXIT
    dir="$stage/$name"
    mkdir -p "$dir/examples"
    cp "$build/src/tervox.exe" "$build/src/tervox-check.exe" "$dir/"
    for page in tervox tervox-check; do
        # mandoc writes tables as HTML tables (groff makes them images) and
        # stamps nothing of the time of the run.
        mandoc -T html "$build/man/$page.1" > "$stage/$page.html"
        crlf "$stage/$page.html" "$dir/$page.html"
        groff -man -Tutf8 -P-cbou "$build/man/$page.1" > "$stage/$page.txt"
        crlf "$stage/$page.txt" "$dir/$page.txt"
    done
    # Each other language's manuals, UTF-8, in the folder of its code (ja\).
    for manuals in "$build"/man/*/; do
        [ -d "$manuals" ] || continue
        language=$(basename "$manuals")
        mkdir -p "$dir/$language" "$stage/$language"
        for source in "$manuals"*.1; do
            [ -f "$source" ] || continue
            page=$(basename "$source" .1)
            mandoc -T html "$source" > "$stage/$language/$page.html"
            crlf "$stage/$language/$page.html" "$dir/$language/$page.html"
            groff -k -man -Tutf8 -P-cbou "$source" > "$stage/$language/$page.txt"
            crlf "$stage/$language/$page.txt" "$dir/$language/$page.txt"
        done
    done
    sed "s/VERSION/$version/" "$root/docs/windows/README.txt" > "$stage/README.txt"
    crlf "$stage/README.txt" "$dir/README.txt"
    crlf "$root/LICENSE" "$dir/LICENSE.txt"
    for example in "$root"/examples/*/; do
        target="$dir/examples/$(basename "$example")"
        mkdir "$target"
        # The data and the report are kept byte for byte; the notes are text.
        cp "$example/tervox.dat" "$example/expected.out" "$target/"
        crlf "$example/README.md" "$target/README.txt"
        # An example's copy in another language (the template's Japanese one).
        for language in "$example"*/; do
            [ -f "$language/tervox.dat" ] || continue
            mkdir "$target/$(basename "$language")"
            cp "$language/tervox.dat" "$target/$(basename "$language")/"
        done
    done
    settle "$dir"
    rm -f "$out/$name.zip"
    (cd "$stage" && find "$name" -type f | sort | zip -X -D -q -9 "$out/$name.zip" -@)
    sums "$out"
    echo "$out/$name.zip"
    ;;
*)
    echo "usage: scripts/dist.sh source OUT_DIR | windows WINDOWS_BUILD_DIR OUT_DIR" >&2
    exit 2
    ;;
esac
