#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs what a fresh Debian machine lacks for one target, and nothing that
# is already there. Targets:
#   program   the programs alone (make run, make install)
#   tests     and their tests (make test)
#   bench     and the benchmarks (make bench)
#   evaluate  tervox-check over the generated hull population (make evaluate)
#   package   the Debian package (make package)
#   windows   the Windows build and its tests under Wine (make test-windows)
#   dist      the release archives and their tests (make dist-windows, test-dist)
#   web       the page and its tests in Chromium (make web, test-web, bench-web)
#   ci        all of these, and the fuzz, memcheck and analysis runs of CI
# Without root, it installs through sudo; where there is no sudo either, it
# names the missing packages and the command that installs them, and fails.
set -eu
target=${1:-tests}
missing=""
need() { # need COMMAND_OR_FILE PACKAGE
    if [ "${1#/}" != "$1" ]; then
        [ -e "$1" ] || missing="$missing $2"
    else
        command -v "$1" >/dev/null 2>&1 || missing="$missing $2"
    fi
}
program() {
    need cmake cmake
    need g++ g++
    need make make
    need iconv libc-bin
    need /usr/include/nlohmann/json.hpp nlohmann-json3-dev
}
tests() {
    program
    need setpriv util-linux
    need git git
    need pre-commit pre-commit
    need groff groff-base
    need jq jq # the README's commands for scripts
    need python3 python3 # the stations' picture against its drawing
    need /usr/include/gtest/gtest.h libgtest-dev
    need /usr/include/libxml2/libxml/parser.h libxml2-dev
    need python3 python3 # the hull population's generator
    need nvim neovim # the language server in Neovim's client
    need emacs emacs-nox # and in Emacs's eglot
    need /usr/share/doc/elpa-eglot elpa-eglot
}
evaluate() {
    program
    need python3 python3
}
bench() {
    tests
    need /usr/include/benchmark/benchmark.h libbenchmark-dev
    need strace strace
    need /usr/bin/time time
}
package() {
    program
    need dpkg-buildpackage dpkg-dev
    need dh debhelper
    need lintian lintian
    need /usr/include/gtest/gtest.h libgtest-dev
    need /usr/include/libxml2/libxml/parser.h libxml2-dev
    need groff groff-base
}
windows() {
    need cmake cmake
    need make make
    need x86_64-w64-mingw32-g++-posix g++-mingw-w64-x86-64-posix
    need wine wine # the command itself; wine64 only recommends it
    need /usr/lib/wine/wine64 wine64
    need script bsdutils
    need /usr/src/googletest/CMakeLists.txt googletest
    need /usr/include/nlohmann/json.hpp nlohmann-json3-dev
    need /usr/share/i18n/locales/ja_JP locales # the tests' locales are made from these
}
dist() {
    windows
    package
    need zip zip
    need unzip unzip
    need mandoc mandoc # HTML manuals
}
web() {
    need cmake cmake
    need make make
    need clang++-14 clang-14
    need wasm-ld-14 lld-14
    need /usr/lib/wasm32-wasi/libc.a wasi-libc
    need /usr/lib/wasm32-wasi/libc++.a libc++-14-dev-wasm32
    need /usr/lib/wasm32-wasi/libc++abi.a libc++abi-14-dev-wasm32
    [ -n "$(ls /usr/lib/llvm-14/lib/clang/*/lib/wasi/libclang_rt.builtins-wasm32.a 2>/dev/null)" ] ||
        missing="$missing libclang-rt-14-dev-wasm32"
    need node nodejs
    need npm npm
    need mandoc mandoc
    need python3 python3
    need chromium chromium
    need chromedriver chromium-driver
    need /usr/lib/python3/dist-packages/selenium python3-selenium
    need /usr/share/fonts/opentype/ipafont-gothic fonts-ipafont-gothic # the report's captions
    need pdftotext poppler-utils # the printed sheet's pages and texts
}
case $target in
program) program ;;
tests) tests ;;
bench) bench ;;
evaluate) evaluate ;;
package) package ;;
windows) windows ;;
dist) dist ;;
web) web ;;
ci)
    tests
    dist
    web
    need clang++ clang
    need valgrind valgrind
    need strace strace
    need clang-tidy clang-tidy
    need cppcheck cppcheck
    need clang-format clang-format
    [ -n "$(ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a 2>/dev/null)" ] ||
        missing="$missing libclang-rt-dev"
    ;;
*)
    echo "usage: $0 [program|tests|bench|evaluate|package|windows|dist|web|ci]" >&2
    exit 2
    ;;
esac
[ -z "$missing" ] && exit 0

# Each package once, in the order first needed.
packages=$(printf '%s\n' $missing | awk '!seen[$0]++' | tr '\n' ' ')
packages=${packages% }
if [ "$(id -u)" -eq 0 ]; then
    sudo=""
elif command -v sudo >/dev/null 2>&1; then
    sudo=sudo
else
    echo "missing packages: $packages" >&2
    echo "install them as root with: apt-get install $packages" >&2
    exit 1
fi
# apt's own lines go to a log, shown when it fails.
log=$(mktemp "${TMPDIR:-/tmp}/tervox-install-deps.XXXXXX")
echo "installing: $packages (log: $log)"
if ! { $sudo apt-get update -q && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q $packages; } >"$log" 2>&1; then
    tail -n 20 "$log" >&2
    echo "installing failed: $log has all of it" >&2
    exit 1
fi
