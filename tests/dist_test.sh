#!/bin/sh
# SPDX-License-Identifier: MIT
# The Windows archive as a user gets it: unpacked into a folder whose name
# code page 1252 cannot write, both programs run under Wine from `cmd /c` on
# every example, tervox's report compared byte for byte with the expected
# one, tervox-check's prediction with it; the programs import only system
# DLLs; the text files have CR LF line ends. Usage:
#   tests/dist_test.sh ZIP WINDOWS_BUILD_DIR
set -eu
zip=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
build=$(cd "$2" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
name=$(basename "$zip" .zip)
folder="$scratch/船体 ハル"
mkdir -p "$folder"
unzip -q "$zip" -d "$folder"
dir="$folder/$name"
fail() {
    echo "$*"
    exit 1
}

for file in tervox.exe tervox-check.exe tervox.html tervox-check.html tervox.txt \
    tervox-check.txt ja/tervox.html ja/tervox-check.html ja/tervox.txt ja/tervox-check.txt \
    README.txt LICENSE.txt; do
    [ -f "$dir/$file" ] || fail "not in the archive: $file"
done
for file in "$dir"/*.txt "$dir"/*.html "$dir"/ja/*.txt "$dir"/ja/*.html "$dir"/examples/*/README.txt; do
    # Every line ends with CR LF: no LF without its CR.
    if grep -q -v "$(printf '\r')\$" "$file"; then
        fail "not CR LF text: $file"
    fi
done
grep -q "VERSION" "$dir/README.txt" && fail "README.txt: the version was not filled in"
echo "the archive holds the programs, manuals, README.txt and LICENSE.txt as CR LF text"

for program in "$dir"/*.exe; do
    dlls=$(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p' |
        tr 'A-Z' 'a-z' | sort -u | tr '\n' ' ')
    [ "$dlls" = "kernel32.dll msvcrt.dll " ] || fail "$(basename "$program") imports: $dlls"
done
echo "both programs import only KERNEL32.dll and msvcrt.dll"

# Code page 1252, which has no character of the folder's name.
mkdir -p "$scratch/locale"
for locale in en_US ja_JP; do
    localedef -i $locale -f UTF-8 "$scratch/locale/$locale.UTF-8" 2>/dev/null ||
        [ -d "$scratch/locale/$locale.UTF-8" ] || fail "cannot make the $locale.UTF-8 locale"
done
export LOCPATH="$scratch/locale" LC_ALL=en_US.UTF-8 WINEDEBUG=-all
export WINEPREFIX="${WINEPREFIX:-$build/wineprefix}"
# One Wine server for all the runs: a server that is shutting down as the
# next run starts makes that run fail.
wineserver -p
trap 'wineserver -k 2>/dev/null; rm -rf "$scratch"' EXIT
examples=0
for example in "$dir"/examples/*/; do
    run="$dir/runs/$(basename "$example")"
    mkdir -p "$run"
    cp "$example/tervox.dat" "$run/"
    : > "$run/tervox.out"
    status=0
    (cd "$run" && wine cmd /c '..\..\tervox.exe' > "$scratch/out" 2> "$scratch/err") || status=$?
    [ "$status" -eq 0 ] || fail "tervox.exe on $(basename "$example"): status $status: $(cat "$scratch/err")"
    cmp "$run/tervox.out" "$example/expected.out" ||
        fail "tervox.exe on $(basename "$example"): the report differs"
    status=0
    (cd "$run" && wine cmd /c '..\..\tervox-check.exe' tervox.dat > "$scratch/out") || status=$?
    [ "$status" -le 1 ] || fail "tervox-check.exe on $(basename "$example"): status $status"
    grep -q ': complete report, exit status 0' "$scratch/out" ||
        fail "tervox-check.exe on $(basename "$example") predicts another run: $(cat "$scratch/out")"
    examples=$((examples + 1))
done
[ "$examples" -ge 5 ] || fail "only $examples examples in the archive"

# Without its report, tervox stops naming it by the folder's name in the
# code page; tervox-check predicts those lines exactly.
run="$dir/runs/box-hull"
rm "$run/tervox.out"
status=0
(cd "$run" && wine cmd /c '..\..\tervox.exe' 2> "$scratch/err") || status=$?
[ "$status" -ne 0 ] || fail "tervox.exe ran without its report"
grep -q 'tervox.out' "$scratch/err" || fail "tervox.exe: $(cat "$scratch/err")"
(cd "$run" && wine cmd /c '..\..\tervox-check.exe' tervox.dat > "$scratch/out") || true
tr -d '\r' < "$scratch/out" > "$scratch/predicted"
tr -d '\r' < "$scratch/err" | while IFS= read -r line; do
    grep -qxF "    $line" "$scratch/predicted" ||
        fail "tervox-check.exe does not predict tervox.exe's line: $line"
done
echo "under Wine, in a folder named outside the code page: $examples examples' reports byte for byte"
echo "and tervox-check.exe predicts tervox.exe's diagnostic there exactly"

# A Japanese user interface: tervox-check.exe speaks Japanese, written in
# the code page (932) when redirected; --lang=en speaks English.
(cd "$run" && LC_ALL=ja_JP.UTF-8 wine cmd /c '..\..\tervox-check.exe' -q tervox.dat \
    > "$scratch/out") || true
iconv -f CP932 -t UTF-8 "$scratch/out" > "$scratch/japanese" ||
    fail "tervox-check.exe's Japanese is not code page 932: $(cat "$scratch/out")"
grep -q '^tervox.dat: error: 報告ファイル .*tervox.out がない.* \[report-missing\]' \
    "$scratch/japanese" || fail "tervox-check.exe in Japanese: $(cat "$scratch/japanese")"
(cd "$run" && LC_ALL=ja_JP.UTF-8 wine cmd /c '..\..\tervox-check.exe' -q --lang=en tervox.dat \
    > "$scratch/out") || true
grep -q '^tervox.dat: error: there is no report file ' "$scratch/out" ||
    fail "tervox-check.exe --lang=en under a Japanese interface: $(cat "$scratch/out")"
echo "under a Japanese interface tervox-check.exe speaks Japanese in code page 932, and English on request"
