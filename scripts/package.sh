#!/usr/bin/env bash
# Builds the Debian package: installs what is missing, builds a release without tests or
# benchmarks into build-package/ (or $QUORVEL_PACKAGE_BUILD_DIR), runs cpack, checks the .deb
# and its desktop entry and AppStream metadata as a distribution would, and prints the .deb's
# path. Fails when a check reports an error (lintian: an error or a warning).
# Install it with: sudo apt-get install ./quorvel_*.deb
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUORVEL_PACKAGE_BUILD_DIR:-$root/build-package}"

# dpkg-shlibdeps (dpkg-dev) and file find the libraries the program links; lintian,
# desktop-file-validate (desktop-file-utils) and appstreamcli (appstream) check the result.
"$root/scripts/setup.sh" dpkg-dev file lintian desktop-file-utils appstream
# Built with Debian's hardening flags, as a Debian package build would be.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    -DCMAKE_INSTALL_PREFIX=/usr -DQUORVEL_BUILD_TESTS=OFF -DQUORVEL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j2
rm -f "$build"/quorvel_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb="$(ls -t "$build"/quorvel_*.deb | head -n 1)"

# The checks look at what was packaged, not at the source tree.
contents="$(mktemp -d)"
trap 'rm -rf "$contents"' EXIT
dpkg-deb -x "$deb" "$contents"
desktop-file-validate "$contents/usr/share/applications/org.quorvel.Quorvel.desktop" >&2
appstreamcli validate --no-net --pedantic \
    "$contents/usr/share/metainfo/org.quorvel.Quorvel.metainfo.xml" >&2
# lintian runs as root only when told to (CI and containers run as root).
lintian_args=(--fail-on error,warning --info)
if [ "$(id -u)" -eq 0 ]; then
    lintian_args+=(--allow-root)
fi
lintian "${lintian_args[@]}" "$deb" >&2
echo "$deb"
