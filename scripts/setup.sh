#!/usr/bin/env bash
# Installs the Debian packages Quorvel needs to build, test and run.
# Extra package names given as arguments are installed too (scripts/package.sh asks for its tools).
# Safe to run again: packages already present are left alone, nothing prompts.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-tools-dev-tools
    qt6-webengine-dev qt6-webengine-dev-tools libqt6webenginecore6-bin qt6-webchannel-dev
    qt6-qpa-plugins libgl-dev libxkbcommon-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libqt6svg6 xvfb xauth xdg-utils openssl
    hunspell-en-us libhunspell-dev
    clang libclang-rt-14-dev
    qt6-wayland sway weston wtype wl-clipboard
    qtkeychain-qt6-dev
    # The keyring tests' private Secret Service (scripts/test-keyring.sh)
    dbus-daemon gnome-keyring libsecret-tools
    "$@"
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
fi
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
