#!/bin/sh
# Installs what a fresh Debian machine lacks, and nothing that is already
# there: the tools to build and test tervox, and with --ci also those of the
# fuzz and memcheck runs (clang with its sanitizer runtimes, valgrind) and of
# the Windows build; with --windows only what the Windows build adds
# (mingw-w64, Wine, GoogleTest's sources).
set -eu
missing=""
need() { # need COMMAND_OR_FILE PACKAGE
    if [ "${1#/}" != "$1" ]; then
        [ -e "$1" ] || missing="$missing $2"
    else
        command -v "$1" >/dev/null 2>&1 || missing="$missing $2"
    fi
}
need cmake cmake
need g++ g++
need make make
need iconv libc-bin
need setpriv util-linux
need groff groff-base
need dpkg-deb dpkg
need /usr/include/gtest/gtest.h libgtest-dev
if [ "${1:-}" = "--ci" ] || [ "${1:-}" = "--windows" ]; then
    need x86_64-w64-mingw32-g++-posix g++-mingw-w64-x86-64-posix
    need wine wine64
    need /usr/src/googletest/CMakeLists.txt googletest
fi
if [ "${1:-}" = "--ci" ]; then
    need clang++ clang
    need valgrind valgrind
    [ -n "$(ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a 2>/dev/null)" ] ||
        missing="$missing libclang-rt-dev"
fi
[ -z "$missing" ] && exit 0

echo "installing:$missing"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q $missing
