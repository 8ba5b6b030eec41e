#!/bin/sh
# Runs a command as the unprivileged user "nobody" when started as root, with
# a Wine prefix of its own: Wine keeps a file's read-only attribute in its
# Unix permission bits, which root would write through. Started by another
# user, the command runs as it is.
# Usage: run_unprivileged.sh COMMAND [ARGUMENT ...]
set -eu
if [ "$(id -u)" -ne 0 ]; then
    exec "$@"
fi
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
chown 65534:65534 "$home"
set +e
setpriv --reuid=65534 --regid=65534 --clear-groups \
    env HOME="$home" WINEPREFIX="$home/wine" WINEDEBUG=-all "$@"
status=$?
set -e
exit $status
