#!/bin/sh
# SPDX-License-Identifier: MIT
# A language is a translation file and nothing else: the tracked tree
# copied, po/en.po copied to po/eo.po and no other file touched, the copy's
# tervox-check built, and tervox-check --lang eo says byte for byte what
# --lang en says (the JSON's "language" apart, which names the code) over
# data files with and without findings, --brief, --json, --svg, --explain,
# --help and an option error, while both list eo among the languages.
# Usage: added_language_test.sh SOURCE_DIR CXX_COMPILER
set -eu
root=$(cd "$1" && pwd -P)
compiler=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
    echo "$*"
    exit 1
}

# The tracked files, as git has them (or, where the source is not the top
# of a git work tree, such as the copy a package is built from inside the
# build folder of a checkout, all but the build folders), into the scratch
# tree.
tracked() {
    if [ "$(git -C "$root" rev-parse --show-toplevel 2>/dev/null)" = "$root" ]; then
        git -C "$root" ls-files
    else
        # A build folder is one that holds a CMakeCache.txt.
        (cd "$root" && find . -name CMakeCache.txt | sed 's|^\./||; s|/CMakeCache.txt$|/|' \
            >"$scratch/builds" &&
            find . -path ./.git -prune -o -type f -print | sed 's|^\./||' |
            grep -v -F -f "$scratch/builds" -e CMakeCache.txt)
    fi | sort
}
tree="$scratch/tree"
mkdir "$tree"
tracked > "$scratch/files"
(cd "$root" && tar cf - --no-recursion -T "$scratch/files") | tar xf - -C "$tree"
cp "$tree/po/en.po" "$tree/po/eo.po"

cmake -S "$tree" -B "$scratch/build" -DCMAKE_BUILD_TYPE=Release -DTERVOX_TESTS=OFF \
    -DCMAKE_CXX_COMPILER="$compiler" >"$scratch/build.log" 2>&1 &&
    cmake --build "$scratch/build" -j 4 --target tervox-check >>"$scratch/build.log" 2>&1 ||
    { tail -n 30 "$scratch/build.log"; fail "the tree with po/eo.po does not build"; }
checker="$scratch/build/src/tervox-check"

# No file but po/eo.po was added or changed, by the copy or the build.
(cd "$tree" && find . -type f | sed 's|^\./||' | sort) > "$scratch/now"
{ cat "$scratch/files"; echo po/eo.po; } | sort > "$scratch/expected"
cmp -s "$scratch/now" "$scratch/expected" ||
    fail "files added or missing besides po/eo.po: $(diff "$scratch/expected" "$scratch/now" | head -5)"
while IFS= read -r file; do
    cmp -s "$root/$file" "$tree/$file" || fail "changed: $file"
done < "$scratch/files"

# Each run's standard output, standard error and exit status, in the given
# language, from a folder of copies of the data files.
run() { # run LANGUAGE OUTPUT ARGUMENT...
    language=$1
    output=$2
    shift 2
    status=0
    (cd "$scratch/hulls" && "$checker" --lang "$language" "$@" >"$output.out" 2>"$output.err") ||
        status=$?
    echo "$status" > "$output.status"
}
mkdir "$scratch/hulls"
cp "$root/examples/box-hull/tervox.dat" "$scratch/hulls/box.dat"
cp "$root/examples/naval-architect/tervox.dat" "$scratch/hulls/naval-architect.dat"
cp "$root/tests/hulls/mistaken/kg-point-one-place-right.dat" "$scratch/hulls/kg.dat"
cp "$root/tests/hulls/mistaken/a-blank-half-breadth.dat" "$scratch/hulls/blank.dat"
cp "$root/examples/wigley/tervox.dat" "$scratch/hulls/tervox.dat"
: > "$scratch/hulls/tervox.out"
compared=0
same() { # same NAME ARGUMENT...: the runs in eo and in en agree
    name=$1
    shift
    run eo "$scratch/eo-$name" "$@"
    run en "$scratch/en-$name" "$@"
    for part in out err status; do
        cmp -s "$scratch/eo-$name.$part" "$scratch/en-$name.$part" ||
            fail "$name: --lang eo and --lang en differ on standard $part: $*"
    done
    compared=$((compared + 1))
}
for file in box.dat naval-architect.dat kg.dat blank.dat tervox.dat; do
    same "text-$file" "$file"
    same "brief-$file" --brief "$file"
done
same several box.dat kg.dat blank.dat tervox.dat
same explain --explain
same explain-one --explain=kg-out-of-scale
same help --help
same bad-option --bogus
same bad-language --lang=xx
same fix-of-input --fix -
run eo "$scratch/eo-svg" --svg=eo.svg kg.dat
run en "$scratch/en-svg" --svg=en.svg kg.dat
cmp -s "$scratch/hulls/eo.svg" "$scratch/hulls/en.svg" || fail "the pictures differ"
cmp -s "$scratch/eo-svg.out" "$scratch/en-svg.out" || fail "the text with --svg differs"

# The JSON alike but for its language, which is the code.
run eo "$scratch/eo-json" --json box.dat kg.dat blank.dat tervox.dat
run en "$scratch/en-json" --json box.dat kg.dat blank.dat tervox.dat
grep -q '^  "language": "eo",$' "$scratch/eo-json.out" || fail "the JSON does not name eo"
sed 's/^  "language": "eo",$/  "language": "en",/' "$scratch/eo-json.out" |
    cmp -s - "$scratch/en-json.out" || fail "the JSON in eo and in en differ"
cmp -s "$scratch/eo-json.status" "$scratch/en-json.status" || fail "the JSON's status differs"

# Both offer eo now, in the help and in the error on a language none has.
grep -q 'eo (English), ja (Japanese) or en (English)' "$scratch/en-help.out" ||
    fail "the help does not list eo: $(grep -e '--lang' "$scratch/en-help.out")"
grep -q "(eo, ja or en)" "$scratch/en-bad-language.err" ||
    fail "the error does not list eo: $(cat "$scratch/en-bad-language.err")"
grep -q "\[kg-out-of-scale\]" "$scratch/eo-text-kg.dat.out" ||
    fail "--lang eo did not check the mistaken hull: $(head -c 300 "$scratch/eo-text-kg.dat.err")"
echo "po/eo.po, a copy of po/en.po, alone makes a language: $compared runs in eo are those in en"
