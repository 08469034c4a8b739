#!/usr/bin/env bash
# Builds the Debian package of the relay with no window, for a board with no
# screen: ventorel-service_<version>_<arch>.deb in build/packages, for each
# architecture named (amd64, arm64, armhf), by default this machine's and, on
# x86-64, arm64 and armhf too, cross-built with Debian's cross compilers.
# Installs what it needs first; reuses the build folders of scripts/test.sh.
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

sources="$repo/dist/package"
out="$build/packages"
version=$(dpkg-parsechangelog -l "$sources/changelog" -S Version)
mkdir -p "$out"

# The build folder and toolchain of each architecture; this machine's is build/.
build_folder() {
  if [ "$1" = "$native" ]; then echo "$build"; else echo "$repo/build-$1"; fi
}
triplet() { dpkg-architecture -a "$1" -q DEB_HOST_GNU_TYPE 2> /dev/null; }

build_program() {
  local arch=$1 folder
  folder=$(build_folder "$arch")
  local options=(-DCMAKE_BUILD_TYPE=Release -DVENTOREL_WERROR=ON)
  [ "$arch" = "$native" ] || options+=(-DCMAKE_TOOLCHAIN_FILE="$repo/cmake/$(triplet "$arch").cmake")
  [ -f "$folder/CMakeCache.txt" ] || cmake -S "$repo" -B "$folder" "${options[@]}" > /dev/null
  cmake --build "$folder" -j"$(nproc)" --target ventorel-service
}

# The libraries the program links, as package versions: dpkg-shlibdeps reads
# them in the staged tree's debian/ folder.
dependencies() {
  local arch=$1 work=$2
  printf 'Source: ventorel\n\nPackage: ventorel-service\nArchitecture: any\n' > "$work/debian/control"
  (cd "$work" && DEB_HOST_ARCH=$arch dpkg-shlibdeps -O debian/ventorel-service/usr/bin/ventorel-service |
    sed -n 's/^shlibs:Depends=//p')
}

package() {
  local arch=$1 work="$out/work-$1"
  local stage="$work/debian/ventorel-service"
  local doc="$stage/usr/share/doc/ventorel-service" man="$stage/usr/share/man/man1"
  rm -rf "$work"
  install -d "$stage/DEBIAN" "$stage/usr/bin" "$stage/usr/lib/systemd/user" "$doc" "$man"
  install -m 755 "$(build_folder "$arch")/ventorel-service" "$stage/usr/bin/"
  "$(triplet "$arch")-strip" --strip-unneeded --remove-section=.comment --remove-section=.note \
    "$stage/usr/bin/ventorel-service"
  install -m 755 "$sources/ventorel-service-enable" "$stage/usr/bin/"
  install -m 644 "$sources/ventorel-service@.service" "$stage/usr/lib/systemd/user/"
  install -m 644 "$sources/copyright" "$doc/"
  gzip -9n < "$sources/changelog" > "$doc/changelog.gz"
  gzip -9n < "$sources/ventorel-service.1" > "$man/ventorel-service.1.gz"
  ln -s ventorel-service.1.gz "$man/ventorel-service-enable.1.gz"
  chmod 644 "$doc/changelog.gz" "$man/ventorel-service.1.gz"

  cat > "$stage/DEBIAN/control" <<CONTROL
Package: ventorel-service
Version: $version
Architecture: $arch
Maintainer: Ventorel developers <equipe@ventorel.fr>
Installed-Size: $(du -sk --exclude=DEBIAN "$stage" | cut -f1)
Depends: $(dependencies "$arch" "$work"), systemd
Section: misc
Priority: optional
Description: weather station relay with no window, for systemd
 Reads the history file of a home weather station and posts its newest
 reading to the owner's web site every 20 minutes, as the Ventorel window
 does, on a board with no screen. One systemd user unit instance relays for
 each station folder; its status line and journal say whether each reading
 arrived.
CONTROL
  (cd "$stage" && find usr -type f -exec md5sum {} + | sort -k2 > DEBIAN/md5sums)
  chmod 644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"
  dpkg-deb --root-owner-group -Zxz --build "$stage" "$out/ventorel-service_${version}_$arch.deb"
  rm -rf "$work"
}

for arch in "${architectures[@]}"; do
  build_program "$arch"
  package "$arch"
done
