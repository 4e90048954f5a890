#!/usr/bin/env bash
# Installs what is missing, builds, and starts Quorvel.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUORVEL_BUILD_DIR:-$root/build}"

"$root/scripts/setup.sh"
"$root/scripts/build.sh"

app="$build/src/app/quorvel"
if [ ! -x "$app" ]; then
    echo "Quorvel is built as far as its data layer; the program window comes next."
    exit 0
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: run it under a virtual one with: xvfb-run -a $app" >&2
    exit 1
fi
exec "$app" "$@"
