#!/usr/bin/env bash
# Runs a command as an unprivileged user: as the caller when that is not root, otherwise as
# `nobody` (through setpriv) with a home and a runtime folder of its own, removed afterwards.
# For what root cannot show: permission bits that stop a user, and a Wayland compositor.
set -euo pipefail

if [ "$(id -u)" -ne 0 ]; then
    exec "$@"
fi

home="$(mktemp -d /tmp/quorvel-nobody.XXXXXX)"
trap 'rm -rf "$home"' EXIT
mkdir -m 0700 "$home/runtime"
chown -R nobody:nogroup "$home"
chmod 0700 "$home"

program="$(realpath "$1")"
shift
if ! setpriv --reuid=nobody --regid=nogroup --clear-groups test -x "$program"; then
    echo "SKIPPED: $program cannot be reached as nobody here (a folder on its way is closed to others)"
    exit 0
fi

status=0
cd "$home"
env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME -u DISPLAY -u WAYLAND_DISPLAY \
    HOME="$home" USER=nobody LOGNAME=nobody XDG_RUNTIME_DIR="$home/runtime" \
    setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$program" "$@" || status=$?
exit "$status"
