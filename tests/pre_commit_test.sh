#!/bin/sh
# SPDX-License-Identifier: MIT
# The project's pre-commit hook under Debian's pre-commit, in a repository of
# hull folders without a tervox.out beside any file: a commit of a correct
# hull passes, one of a mistaken hull is refused with the finding shown, and
# the finding's id given in the hook's args lets it through; a name ending in
# .dat in any case, and a link, are checked like the others. The fixing hook
# mends a decimal comma, refuses the commit that changed, and lets the
# mended file through.
# Usage: tests/pre_commit_test.sh TERVOX_CHECK_DIR
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
programs=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export PATH="$programs:$PATH" PRE_COMMIT_HOME="$scratch/cache" HOME="$scratch"
git config --global user.name tester
git config --global user.email tester@example.invalid
git config --global init.defaultBranch main

# The hook's repository holds the project's hook definition, as it stands.
mkdir "$scratch/hooks"
cp "$root/.pre-commit-hooks.yaml" "$scratch/hooks/"
git -C "$scratch/hooks" init -q
git -C "$scratch/hooks" add .pre-commit-hooks.yaml
git -C "$scratch/hooks" commit -q -m hooks
rev=$(git -C "$scratch/hooks" rev-parse HEAD)

hulls="$scratch/hulls"
git init -q "$hulls"
hook=tervox-check
config() { # config [ARG]: the hook, with one argument for it when given
    {
        echo "repos:"
        echo "  - repo: $scratch/hooks"
        echo "    rev: $rev"
        echo "    hooks:"
        echo "      - id: $hook"
        [ $# -eq 0 ] || echo "        args: [$1]"
    } > "$hulls/.pre-commit-config.yaml"
    git -C "$hulls" add .pre-commit-config.yaml
}
config
(cd "$hulls" && pre-commit install >/dev/null)

mkdir -p "$hulls/yacht" "$hulls/coaster"
cp "$root/tests/hulls/correct/yacht.dat" "$hulls/yacht/tervox.dat"
git -C "$hulls" add yacht/tervox.dat
git -C "$hulls" commit -q -m "a correct hull" > "$scratch/log" 2>&1 || {
    cat "$scratch/log"
    echo "the commit of a correct hull was refused"
    exit 1
}
echo "a correct hull is committed"

cp "$root/tests/hulls/mistaken/kg-point-one-place-right.dat" "$hulls/coaster/tervox.dat"
git -C "$hulls" add coaster/tervox.dat
if git -C "$hulls" commit -q -m "a mistaken hull" > "$scratch/log" 2>&1; then
    cat "$scratch/log"
    echo "the commit of a mistaken hull went through"
    exit 1
fi
grep -q 'coaster/tervox.dat:6:10: warning: KG 56 .*\[kg-out-of-scale\]' "$scratch/log" || {
    cat "$scratch/log"
    echo "the refusal does not show the finding at its line"
    exit 1
}
[ "$(git -C "$hulls" rev-list --count HEAD)" -eq 1 ] || { echo "a commit was made"; exit 1; }
echo "a mistaken hull is refused, with its finding shown"

config --disable=kg-out-of-scale
git -C "$hulls" commit -q -m "a model whose KG is meant" > "$scratch/log" 2>&1 || {
    cat "$scratch/log"
    echo "the hook's args do not switch the finding off"
    exit 1
}
echo "an id given in the hook's args lets it through"

# A data file's name in any case, and a link by such a name, are checked:
# each mistaken hull is refused with its finding shown.
config
mkdir "$hulls/names"
cp "$root/tests/hulls/mistaken/kg-point-one-place-right.dat" "$hulls/names/kept.bin"
git -C "$hulls" add names/kept.bin
git -C "$hulls" commit -q -m "a hull kept under another name" > "$scratch/log" 2>&1 || {
    cat "$scratch/log"
    echo "a file not named .dat was checked"
    exit 1
}
for name in HULL.DAT hull.Dat link/tervox.dat; do
    case $name in
    link/*)
        mkdir -p "$hulls/names/link"
        ln -s ../kept.bin "$hulls/names/$name"
        ;;
    *) cp "$root/tests/hulls/mistaken/kg-point-one-place-right.dat" "$hulls/names/$name" ;;
    esac
    git -C "$hulls" add "names/$name"
    if git -C "$hulls" commit -q -m "$name" > "$scratch/log" 2>&1; then
        cat "$scratch/log"
        echo "the commit of a mistaken hull as $name went through"
        exit 1
    fi
    grep -q "names/$name:6:10: warning: KG 56 .*\[kg-out-of-scale\]" "$scratch/log" || {
        cat "$scratch/log"
        echo "the refusal of $name does not show the finding at its line"
        exit 1
    }
    git -C "$hulls" reset -q
    rm -rf "$hulls/names/$name"
done
echo "a data file named in any case, or a link, is checked"

hook=tervox-check-fix
config
git -C "$hulls" commit -q -m "the fixing hook" > "$scratch/log" 2>&1 || {
    cat "$scratch/log"
    echo "the fixing hook refused a commit of nothing to mend"
    exit 1
}
mkdir "$hulls/tanker"
awk 'NR == 4 { sub(/\./, ",") } { print }' "$root/tests/hulls/correct/tanker.dat" \
    > "$hulls/tanker/tervox.dat"
git -C "$hulls" add tanker/tervox.dat
if git -C "$hulls" commit -q -m "a decimal comma" > "$scratch/log" 2>&1; then
    cat "$scratch/log"
    echo "the fixing hook let a file it changed through"
    exit 1
fi
cmp -s "$hulls/tanker/tervox.dat" "$root/tests/hulls/correct/tanker.dat" || {
    cat "$scratch/log"
    echo "the fixing hook did not mend the decimal comma"
    exit 1
}
git -C "$hulls" add tanker/tervox.dat
git -C "$hulls" commit -q -m "the comma mended" > "$scratch/log" 2>&1 || {
    cat "$scratch/log"
    echo "the mended file was refused"
    exit 1
}
echo "the fixing hook mends a decimal comma and refuses the commit that changed"
