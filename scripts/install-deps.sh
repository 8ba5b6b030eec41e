#!/bin/sh
# Installs the build and test tools that a fresh Debian machine lacks: cmake,
# g++, make, GoogleTest. Installs nothing that is already there.
set -eu
missing=""
command -v cmake >/dev/null 2>&1 || missing="$missing cmake"
command -v g++ >/dev/null 2>&1 || missing="$missing g++"
command -v make >/dev/null 2>&1 || missing="$missing make"
command -v iconv >/dev/null 2>&1 || missing="$missing libc-bin"
command -v setpriv >/dev/null 2>&1 || missing="$missing util-linux"
[ -f /usr/include/gtest/gtest.h ] || missing="$missing libgtest-dev"
[ -z "$missing" ] && exit 0

echo "installing:$missing"
if [ "$(id -u)" -eq 0 ]; then
    apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing
else
    sudo apt-get update -q && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing
fi
