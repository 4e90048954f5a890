#!/usr/bin/env bash
# Builds the Debian package: installs what is missing, builds a release without tests or
# benchmarks into build-package/ (or $QUORVEL_PACKAGE_BUILD_DIR), runs cpack and prints the
# .deb's path. Install it with: sudo apt-get install ./quorvel_*.deb
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUORVEL_PACKAGE_BUILD_DIR:-$root/build-package}"

# dpkg-shlibdeps (dpkg-dev) and file find the libraries the program links.
"$root/scripts/setup.sh" dpkg-dev file
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX=/usr -DQUORVEL_BUILD_TESTS=OFF -DQUORVEL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j2
(cd "$build" && cpack -G DEB >/dev/null)
ls -t "$build"/quorvel_*.deb | head -n 1
