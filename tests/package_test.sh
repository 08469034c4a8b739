#!/usr/bin/env bash
# Checks each package that scripts/package.sh built: lintian finds nothing to
# say but information, the template unit verifies as a station's instance,
# and the program unpacked from it, told a station's folder, posts the first
# reading's exact bytes (under qemu-user for ARM), through the service tests
# built for that architecture.
#   package_test.sh REPO ARCH...
set -euo pipefail
repo=$1
shift
packages="$repo/build/packages"
native=$(dpkg --print-architecture)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
passed=0
failed=0
check() {
  local what=$1
  shift
  if "$@"; then passed=$((passed + 1)); else echo "FAIL: $what" >&2; failed=$((failed + 1)); fi
}

version=$(dpkg-parsechangelog -l "$repo/dist/package/changelog" -S Version)

lintian_clean() {
  lintian --fail-on error,warning --display-info "$1"
}

# The instance of a station folder whose name needs escaping, against the unpacked files.
template_verifies() {
  local root=$1 units="$scratch/units"
  rm -rf "$units" && mkdir -p "$units"
  cp "$root/usr/lib/systemd/user/ventorel-service@.service" "$units/"
  local instance
  instance="ventorel-service@$(systemd-escape --path "/home/marie/station météo-1").service"
  ln -s ventorel-service@.service "$units/$instance"
  # ExecStart names the installed program: the unpacked one stands in for it.
  sed -i "s|/usr/bin/ventorel-service|$root/usr/bin/ventorel-service|" "$units/ventorel-service@.service"
  SYSTEMD_LOG_LEVEL=warning systemd-analyze verify --man=no "$units/$instance"
}

posts_first_reading() {
  local arch=$1 root=$2 tests emulator=()
  if [ "$arch" = "$native" ]; then tests="$repo/build/tests"; else tests="$repo/build-$arch/tests"; fi
  case "$arch" in
    "$native") ;;
    arm64) emulator=(qemu-aarch64) ;;
    armhf) emulator=(qemu-arm) ;;
  esac
  VENTOREL_PACKAGED_SERVICE="$root/usr/bin/ventorel-service" "${emulator[@]}" "$tests/ventorel_service_tests" \
    --gtest_filter='Installed/FirstReadingTest.*/FromItsPackage' 2>&1 |
    tee "$scratch/gtest.log" | grep -E '^\[ +(OK|FAILED|SKIPPED) +\]' || true
  grep -q '^\[  PASSED  \] 1 test' "$scratch/gtest.log"
}

for arch in "$@"; do
  deb="$packages/ventorel-service_${version}_$arch.deb"
  echo "== $(basename "$deb"): $(stat -c %s "$deb") bytes, $(dpkg-deb -f "$deb" Installed-Size) KiB installed"
  echo "   Depends: $(dpkg-deb -f "$deb" Depends)"
  root="$scratch/$arch"
  dpkg-deb -x "$deb" "$root"
  check "lintian on $arch" lintian_clean "$deb"
  [ "$arch" != "$native" ] || check "the template unit as an instance" template_verifies "$root"
  check "the $arch package's program posts the first reading" posts_first_reading "$arch" "$root"
done
echo "packages: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
