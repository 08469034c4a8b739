#!/usr/bin/env bash
# Installs the Debian 12 packages that Ventorel needs, only those missing.
#   install-deps.sh            to build and run both programs (and the demo)
#   install-deps.sh --service  to build and run the relay with no window alone,
#                              for a board with no screen: no browser engine
#                              (Debian's qt6-base-dev still brings Qt's Gui and
#                              X development packages, which it never links)
#   install-deps.sh --packages [ARCH...]
#                              to build the Debian packages (the service's, and
#                              the window's where Debian builds the browser
#                              engine) for each architecture named (amd64,
#                              arm64, armhf), cross-built from this machine's
#                              with Debian's multiarch packages: what
#                              debian/control says their build needs
#   install-deps.sh --tests    also the test frameworks, clang and clang-format, apprise,
#                              lintian, and on x86-64 what cross-builds and runs
#                              the programs for 64-bit ARM and the service for
#                              32-bit ARM under qemu-user, and packages them
# Works as root or as a user with sudo.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

service_packages=(cmake make g++ pkg-config qt6-base-dev libsystemd-dev)
packages=(
  "${service_packages[@]}" python3
  qt6-webengine-dev qt6-wayland qt6-translations-l10n libgl-dev libxcb1-dev
  xvfb xauth fonts-dejavu-core fonts-liberation2
)
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
native=$(dpkg --print-architecture)

# What builds the service for another architecture: its cross compiler and its libraries.
add_cross_service_packages() {
  case "$1" in
    arm64) packages+=(g++-aarch64-linux-gnu) ;;
    armhf) packages+=(g++-arm-linux-gnueabihf) ;;
    *) echo "no cross-build for $1" >&2; exit 2 ;;
  esac
  packages+=(qt6-base-dev:"$1" libsystemd-dev:"$1")
  dpkg --print-foreign-architectures | grep -qx "$1" || "${as_root[@]}" dpkg --add-architecture "$1"
}

install_missing() {
  local missing=() package
  for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" apt-get update -q
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
}

case "${1:-}" in
  --service)
    packages=("${service_packages[@]}") ;;
  --packages)
    shift
    packages=(dpkg-dev debhelper)
    for arch in "$@"; do
      if [ "$arch" != "$native" ]; then add_cross_service_packages "$arch"; packages+=("crossbuild-essential-$arch"); fi
    done
    install_missing
    for arch in "$@"; do
      cross=()
      [ "$arch" = "$native" ] || cross=(-a "$arch")
      (cd "$repo" && dpkg-checkbuilddeps "${cross[@]}" 2> /dev/null) ||
        "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -q "${cross[@]}" "$repo"
    done
    exit 0 ;;
  --tests)
    packages+=(libgtest-dev libbenchmark-dev clang-14 libclang-rt-14-dev clang-format-14 clang-tidy-14 xdotool x11-utils
               desktop-file-utils libgtk-3-bin openssl procps systemd util-linux weston dpkg-dev lintian ninja-build
               debhelper systemd-container dbus-user-session libpam-systemd python3 file appstream apprise)
    if [ "$native" = amd64 ]; then
      for arch in arm64 armhf; do
        add_cross_service_packages $arch
        packages+=(libgtest-dev:$arch)
      done
      packages+=(qemu-user qt6-webengine-dev:arm64 libxcb1-dev:arm64)
    fi ;;
esac

install_missing
