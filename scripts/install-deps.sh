#!/usr/bin/env bash
# Installs the Debian 12 packages that Ventorel needs, only those missing.
#   install-deps.sh            to build and run both programs (and the demo)
#   install-deps.sh --service  to build and run the relay with no window alone,
#                              for a board with no screen: no browser engine,
#                              no X, no Wayland
#   install-deps.sh --tests    also the test frameworks, clang and clang-format,
#                              and on x86-64 what cross-builds and runs the
#                              programs for 64-bit ARM (Debian's arm64 packages)
# Works as root or as a user with sudo.
set -euo pipefail

service_packages=(cmake make g++ pkg-config qt6-base-dev libsystemd-dev)
packages=(
  "${service_packages[@]}" python3
  qt6-webengine-dev qt6-wayland qt6-translations-l10n libgl-dev libxcb1-dev
  xvfb xauth fonts-dejavu-core fonts-liberation2
)
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

case "${1:-}" in
  --service)
    packages=("${service_packages[@]}") ;;
  --tests)
    packages+=(libgtest-dev libbenchmark-dev clang-14 libclang-rt-14-dev clang-format-14 clang-tidy-14 xdotool x11-utils
               desktop-file-utils libgtk-3-bin openssl procps systemd util-linux weston)
    if [ "$(dpkg --print-architecture)" = amd64 ]; then
      packages+=(g++-aarch64-linux-gnu qemu-user
                 qt6-base-dev:arm64 qt6-webengine-dev:arm64 libxcb1-dev:arm64 libsystemd-dev:arm64 libgtest-dev:arm64)
      dpkg --print-foreign-architectures | grep -qx arm64 || "${as_root[@]}" dpkg --add-architecture arm64
    fi ;;
esac

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
