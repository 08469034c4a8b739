#!/usr/bin/env bash
# Checks each package that scripts/package.sh built: lintian finds nothing to
# say but information, the template unit verifies as a station's instance,
# and the program unpacked from it, told a station's folder, posts the first
# reading's exact bytes (under qemu-user for ARM), through the service tests
# built for that architecture. The window program's package, where there is
# one, likewise: lintian, its desktop entry, its AppStream metadata and its
# icons, and its program posting the first reading under a display.
#   package_test.sh REPO ARCH...
set -euo pipefail
repo=$1
shift
packages="$repo/build/packages"
native=$(dpkg --print-architecture)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
source "$repo/tests/checks.sh"
source "$repo/scripts/common.sh"

version=$(dpkg-parsechangelog -l "$repo/debian/changelog" -S Version)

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

# The package's enabling command where no user manager answers (none is
# reachable without the session's runtime folder and bus):
# the instance's drop-in carries this session's locale names, the commands
# are said for a session with an exit status that says nothing was enabled,
# the example's command pastes as it is, whatever the folder's name, and
# --disable takes the drop-in away.
enables_with_its_locale() {
  local root=$1 station="$scratch/station d'été-1" home="$scratch/home"
  mkdir -p "$station" "$home"
  local unit dropin
  unit="ventorel-service@$(systemd-escape --path "$station").service"
  dropin="$home/.config/systemd/user/$unit.d/locale.conf"
  local -x HOME="$home"
  local away=(env -u XDG_CONFIG_HOME -u XDG_RUNTIME_DIR -u DBUS_SESSION_BUS_ADDRESS)
  "${away[@]}" -u LC_ALL -u LANGUAGE -u LC_TIME LANG=fr_FR.UTF-8 LC_NUMERIC=de_DE.UTF-8 \
    LC_COLLATE='x"y' sh "$root/usr/bin/ventorel-service-enable" "$station" > "$scratch/said" && return 1
  [ $? = 3 ] && ! grep -q '^Activé' "$scratch/said" || { cat "$scratch/said"; return 1; }
  [ "$(cat "$dropin")" = "$(printf '[Service]\nEnvironment=LANG=fr_FR.UTF-8\nEnvironment=LC_NUMERIC=de_DE.UTF-8')" ] ||
    { echo "the drop-in: $(cat "$dropin")"; return 1; }
  grep -qxF "  systemctl --user enable --now '$unit'" "$scratch/said" || { cat "$scratch/said"; return 1; }
  local example
  example=$(grep '^  install ' "$scratch/said")
  [ "$(eval "set -- $example" && echo "$5")" = "$station/ventorel.ini" ] || { echo "pasted: $example"; return 1; }
  "${away[@]}" sh "$root/usr/bin/ventorel-service-enable" --disable "$station" > "$scratch/said" && return 1
  grep -qxF "  systemctl --user disable --now '$unit'" "$scratch/said" && [ ! -e "$dropin" ]
}

posts_first_reading() {
  local arch=$1 root=$2 tests emulator=()
  tests=$(tests_of "$arch")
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

tests_of() { if [ "$1" = "$native" ]; then echo "$repo/build/tests"; else echo "$repo/build-$1/tests"; fi; }

icons_in_every_size() {
  local icons=$1/usr/share/icons/hicolor size
  [ -f "$icons/scalable/apps/ventorel.svg" ] || return 1
  for size in 16 24 32 48 64 128 256; do
    file "$icons/${size}x$size/apps/ventorel.png" | grep -q "PNG image data, $size x $size" || return 1
  done
}

window_posts_first_reading() {
  local arch=$1 root=$2 emulator=() flags=()
  # qemu-user cannot start the engine's helper programs: the page stays in the
  # program's process; nor can the tests start again as a French user.
  [ "$arch" = "$native" ] || { emulator=(qemu-aarch64); flags=(QTWEBENGINE_CHROMIUM_FLAGS=--single-process); }
  with_display env -u LC_ALL -u LC_NUMERIC -u LC_TIME -u LC_MESSAGES -u LANGUAGE LANG=fr_FR.UTF-8 "${flags[@]}" \
    VENTOREL_PACKAGED_WINDOW="$root/usr/bin/ventorel" "${emulator[@]}" "$(tests_of "$arch")/ventorel_window_tests" \
    --gtest_filter='ProgramStartTest.ThePackagedProgramToldAFolderPostsItsFirstReading' 2>&1 |
    tee "$scratch/gtest.log" | grep -E '^\[ +(OK|FAILED|SKIPPED) +\]' || true
  grep -q '^\[  PASSED  \] 1 test' "$scratch/gtest.log"
}

# The window's enabling command as an owner uses it: entries that validate
# and name the program they start, its folder's name escaped; a station
# moved and enabled again at its new place still starts at login;
# --no-autostart takes that start away, and --disable every entry.
enable_keeps_the_start_at_login() {
  local enable="$1/usr/bin/ventorel-enable" home="$scratch/enable-home" station="$scratch/station \"météo\" a\\s"
  mkdir -p "$home" "$station"
  local at_login="$home/config/autostart" menu="$home/share/applications"
  local -x HOME="$home" XDG_DATA_HOME="$home/share" XDG_CONFIG_HOME="$home/config"
  sh "$enable" --autostart "$station" > /dev/null
  desktop-file-validate "$menu"/ventorel-*.desktop "$at_login"/ventorel-*.desktop || return 1
  grep -qx 'TryExec=ventorel' "$menu"/ventorel-*.desktop || { echo "no TryExec"; return 1; }
  # Quotes escaped in the argument, then every backslash doubled.
  grep -qxF "Exec=ventorel \"$scratch/station \\\\\"météo\\\\\" a\\\\\\\\s\"" "$menu"/ventorel-*.desktop ||
    { grep Exec "$menu"/ventorel-*.desktop; return 1; }
  mv "$station" "$scratch/moved"
  sh "$enable" "$scratch/moved" > /dev/null
  grep -qxF "Exec=ventorel \"$scratch/moved\"" "$at_login"/ventorel-*.desktop ||
    { echo "the move lost the start at login"; ls -R "$home"; return 1; }
  [ "$(find "$at_login" "$menu" -name 'ventorel-*.desktop' | wc -l)" = 2 ] || { ls -R "$home"; return 1; }
  sh "$enable" --no-autostart "$scratch/moved" > /dev/null
  [ -z "$(ls "$at_login")" ] && [ -n "$(ls "$menu")" ] || { ls -R "$home"; return 1; }
  sh "$enable" --autostart "$scratch/moved" > /dev/null
  sh "$enable" --disable "$scratch/moved" > /dev/null
  [ -z "$(find "$menu" "$at_login" -name 'ventorel-*.desktop')" ] || { ls -R "$home"; return 1; }
}

check_window_package() {
  local arch=$1 deb="$packages/ventorel_${version}_$1.deb" root="$scratch/window-$1"
  echo "== $(basename "$deb"): $(stat -c %s "$deb") bytes, $(dpkg-deb -f "$deb" Installed-Size) KiB installed"
  echo "   Depends: $(dpkg-deb -f "$deb" Depends)"
  dpkg-deb -x "$deb" "$root"
  check "lintian on the window's $arch package" lintian_clean "$deb"
  check "its desktop entry validates" desktop-file-validate "$root/usr/share/applications/fr.ventorel.ventorel.desktop"
  check "its AppStream metadata validates" \
    appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/fr.ventorel.ventorel.metainfo.xml"
  check "its icon in every size" icons_in_every_size "$root"
  if [ "$arch" = "$native" ]; then
    check "ventorel-enable keeps a moved station's start at login" enable_keeps_the_start_at_login "$root"
    check "the window program gives the package's version" [ "$("$root/usr/bin/ventorel" --version)" = "ventorel $version" ]
  fi
  check "the $arch window program, told a station's folder, posts the first reading" \
    window_posts_first_reading "$arch" "$root"
}

for arch in "$@"; do
  deb="$packages/ventorel-service_${version}_$arch.deb"
  echo "== $(basename "$deb"): $(stat -c %s "$deb") bytes, $(dpkg-deb -f "$deb" Installed-Size) KiB installed"
  echo "   Depends: $(dpkg-deb -f "$deb" Depends)"
  root="$scratch/$arch"
  dpkg-deb -x "$deb" "$root"
  check "lintian on $arch" lintian_clean "$deb"
  if [ "$arch" = "$native" ]; then
    check "its program gives the package's version" \
      [ "$("$root/usr/bin/ventorel-service" --version)" = "ventorel-service $version" ]
    check "the template unit as an instance" template_verifies "$root"
    check "ventorel-service-enable with the session's locale" enables_with_its_locale "$root"
  fi
  check "the $arch package's program posts the first reading" posts_first_reading "$arch" "$root"
  [ ! -e "$packages/ventorel_${version}_$arch.deb" ] || check_window_package "$arch"
done
checks_end packages
