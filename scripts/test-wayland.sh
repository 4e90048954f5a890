#!/usr/bin/env bash
# Installs what is missing, builds, and runs the paste tests under real Wayland compositors
# (headless sway, and weston nested in it) with keys typed by the compositor's keyboard and
# the clipboard read by another program. As root, the compositors and tests run as `nobody`.
# QUORVEL_WAYLAND_COMPOSITORS=sway runs them under sway alone.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUORVEL_BUILD_DIR:-$root/build}"

"$root/scripts/setup.sh"
"$root/scripts/build.sh"
"$root/scripts/unprivileged.sh" "$root/scripts/wayland-session.sh" "$build"
