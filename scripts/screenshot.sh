#!/usr/bin/env bash
# Takes the README's picture of the main window under a virtual display.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUORVEL_BUILD_DIR:-$root/build}"

"$root/scripts/setup.sh"
"$root/scripts/build.sh"
mkdir -p "$root/docs"
xvfb-run -a -s "-screen 0 1280x800x24" "$build/tests/app/quorvel-screenshot" "$root/docs/screenshot.png"
xvfb-run -a -s "-screen 0 1280x800x24" "$build/tests/app/quorvel-dialog-screenshots" "$root/docs"
echo "Saved docs/screenshot.png, docs/article-editor.png, docs/link-dialog.png and docs/image-dialog.png"
