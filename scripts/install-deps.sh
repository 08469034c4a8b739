#!/usr/bin/env bash
# Installs the Debian 12 packages that Ventorel needs, only those missing.
#   install-deps.sh          to build and run the program (and its demo)
#   install-deps.sh --tests  also the test frameworks, clang for the fuzzers
# Works as root or as a user with sudo.
set -euo pipefail

packages=(
  cmake make g++ python3 pkg-config
  qt6-base-dev qt6-webengine-dev qt6-translations-l10n libgl-dev libxcb1-dev
  xvfb xauth fonts-dejavu-core fonts-liberation2
)
if [ "${1:-}" = "--tests" ]; then
  packages+=(libgtest-dev libbenchmark-dev clang-14 libclang-rt-14-dev g++-aarch64-linux-gnu qemu-user xdotool desktop-file-utils)
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
