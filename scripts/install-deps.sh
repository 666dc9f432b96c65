#!/usr/bin/env bash
# Installs every Debian 12 package that building, running and testing the program needs.
# Idempotent: only missing packages are installed. Works as root or through sudo.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libhidapi-dev libudev-dev
    libsystemd-dev dbus-daemon
    libxkbcommon-dev libxkbcommon-x11-dev xkb-data
    libx11-dev libxi-dev libxdamage-dev xvfb xdotool x11-xkb-utils
    qt6-base-dev qt6-svg-dev libqt6opengl6-dev
    python3 imagemagick fonts-dejavu-core clang-format valgrind
    appstream desktop-file-utils at-spi2-core python3-pyatspi
    python3-dbus python3-gi python3-xlib libxcb1-dev
)

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -eq 0 ]]; then
    as_root=()
elif command -v sudo >/dev/null; then
    as_root=(sudo)
else
    echo "install-deps: missing packages (${missing[*]}) and no root or sudo to install them" >&2
    exit 1
fi
echo "install-deps: installing ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
