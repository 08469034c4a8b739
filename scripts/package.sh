#!/usr/bin/env bash
# Builds the Debian packages the Debian way (debian/, dpkg-buildpackage and
# debhelper): the relay with no window, for a board with no screen,
# ventorel-service_<version>_<arch>.deb, and where Debian builds the browser
# engine (amd64, arm64) the window program, ventorel_<version>_<arch>.deb, in
# build/packages, for each architecture named (amd64, arm64, armhf), by
# default this machine's and, on x86-64, arm64 and armhf too, cross-built
# with Debian's cross compilers.
# Installs what debian/control says a build needs first.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

native=$(dpkg --print-architecture)
if [ $# -gt 0 ]; then
  architectures=("$@")
elif [ "$native" = amd64 ]; then
  architectures=(amd64 arm64 armhf)
else
  architectures=("$native")
fi
"$repo/scripts/install-deps.sh" --packages "${architectures[@]}"

out="$build/packages"
mkdir -p "$out"
for arch in "${architectures[@]}"; do
  # dpkg-buildpackage writes its packages beside the source tree, and its
  # build inside it: a copy of the tree keeps the repository as it is.
  work="$out/build-$arch"
  rm -rf "$work"
  mkdir -p "$work/ventorel"
  (cd "$repo" && git ls-files -z --cached --others --exclude-standard |
    tar --null -T - --ignore-failed-read -cf - 2> /dev/null) | tar -xf - -C "$work/ventorel"
  cross=()
  [ "$arch" = "$native" ] || cross=(-a "$arch")
  # No debug symbols: the package ships none (no -dbgsym), and they would
  # only slow the build.
  (cd "$work/ventorel" &&
    DEB_BUILD_OPTIONS="nocheck noautodbgsym parallel=$(nproc)" DEB_CXXFLAGS_APPEND=-g0 \
      dpkg-buildpackage -B --no-sign "${cross[@]}" > "$work/log" 2>&1) ||
    { tail -n 40 "$work/log"; exit 1; }
  mv "$work"/*.deb "$out/"
  rm -rf "$work"
done
ls -1 "$out"/*.deb
