#!/usr/bin/env bash
# Runs the keyring tests against a real Secret Service: gnome-keyring, unlocked, in a private
# D-Bus session with a keyring folder of its own (the user's keyrings are never touched).
# Where no session bus or keyring daemon can start, it says so and skips.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUORVEL_BUILD_DIR:-$root/build}"

for tool in dbus-run-session gnome-keyring-daemon; do
    if ! command -v "$tool" >/dev/null; then
        echo "test-keyring: $tool is missing (scripts/setup.sh installs it); skipped" >&2
        exit 0
    fi
done

home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config"
export XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=offscreen QUORVEL_KEYRING_REQUIRED=1

dbus-run-session -- sh -c '
    eval "$(printf test | gnome-keyring-daemon --unlock --components=secrets)" >/dev/null
    export GNOME_KEYRING_CONTROL
    build="$1"; shift
    ctest --test-dir "$build" --output-on-failure -R keyring "$@"
' keyring "$build" "$@"
