#!/usr/bin/env bash
# Installs the programs as a user does, twice over the same folder, then puts
# the folder in the desktop's menu and autostart folders and its relay among
# systemd's user units, before and after moving it, beside a second
# station's folder, and takes it out again; once with the XDG folders at
# their defaults, once set elsewhere. The relay's instance carries the
# locale it was enabled with; one replaced after a move, or removed, is
# disabled and stopped. Where no user manager answers, as here, what it
# would be asked is said; the walk under systemd runs it.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
field() { sed -n "s/^$1=//p" "$2"; }

# A folder name that needs every kind of escape in a desktop entry and a unit
# (a backslash, before a letter that is an escape in a desktop entry, is added
# after the install, which cmake cannot take).
folder="$scratch/Relais météo \"1\" \$HOME 50%"
cmake --install "$build" --prefix "$folder" > /dev/null
for file in ventorel ventorel-service ventorel.ini ventorel.svg install-desktop-entry.sh relay-units.sh \
  ventorel-folder@.service; do
  [ -e "$folder/$file" ] || fail "$file not installed"
done
[ "$(stat -c %a "$folder/ventorel.ini")" = 600 ] || fail "ventorel.ini readable by others"
echo "adresse=http://meteo.example.org" >> "$folder/ventorel.ini"
cmake --install "$build" --prefix "$folder" > /dev/null
grep -q '^adresse=http://meteo.example.org$' "$folder/ventorel.ini" || fail "a second install replaced ventorel.ini"

mv "$folder" "$folder a\\s"
folder="$folder a\\s"

export HOME="$scratch/home"
# The one entry of the folder in $1, whatever its name.
entry_in() {
  local found
  found=$(grep -lxF "Path=$(printf '%s' "$2" | sed 's/\\/\\\\/g')" "$1"/ventorel-*.desktop 2> /dev/null || true)
  [ "$(printf '%s\n' "$found" | grep -c .)" = 1 ] || fail "$1 holds $(printf '%s' "$found" | grep -c .) entries of $2"
  printf '%s' "$found"
}

check_entries_for() {
  local where=$1
  menu=$(entry_in "$menus" "$where")
  autostart=$(entry_in "$autostarts" "$where")
  [ "$(field Name "$menu")" = "Ventorel ($(basename "$where" | sed 's/\\/\\\\/g'))" ] || fail "$menu: Name=$(field Name "$menu")"
  for entry in "$menu" "$autostart"; do
    desktop-file-validate "$entry" || fail "$entry does not validate"
    [ "$(field Path "$entry" | sed 's/\\\\/\\/g')" = "$where" ] || fail "$entry: Path=$(field Path "$entry"), not $where"
    [ "$(field Icon "$entry" | sed 's/\\\\/\\/g')" = "$where/ventorel.svg" ] || fail "$entry: Icon=$(field Icon "$entry")"
  done
  # The relay's instance, with the folder's own unit and what enabling it left.
  service=$(systemd-escape --path --template=ventorel-folder@.service -- "$where")
  [ -f "$services/$service.d/locale.conf" ] || fail "$service: not enabled"
  mkdir -p "$scratch/units"
  ln -sfn "$services/ventorel-folder@.service" "$scratch/units/$service"
  # A key in the wrong section is only a warning to systemd, and a silent loss to the owner.
  systemd-analyze verify "$scratch/units/$service" > "$scratch/verify.log" 2>&1 &&
    ! grep -q "Unknown key" "$scratch/verify.log" || fail "$service: $(cat "$scratch/verify.log")"
  rm -f "$scratch/units/$service"
}

# The menu entry started as the desktop starts it, with a stand-in for the
# program that says where it was started from.
launched_from() {
  local where=$1 marker="$scratch/launched"
  mv "$where/ventorel" "$where/ventorel.real"
  printf '#!/bin/sh\npwd > "%s"\n' "$marker" > "$where/ventorel"
  chmod +x "$where/ventorel"
  rm -f "$marker"
  gtk-launch "$(basename "$menu" .desktop)" > /dev/null 2>&1 || true
  local waited=0
  until [ -s "$marker" ] || [ $waited -ge 50 ]; do sleep 0.1; waited=$((waited + 1)); done
  mv "$where/ventorel.real" "$where/ventorel"
  cat "$marker" 2> /dev/null || true
}

# A shell starts the program, the folder its argument.
exec_start='Exec=/bin/sh -c "exec \\"\\$0/ventorel\\"" '

# Runs the installer $1 with the options after it, saying what it said in
# $scratch/said; without a user manager, enabling exits with 3.
install_entries() {
  local status=0
  "$@" > "$scratch/said" || status=$?
  [ $status = 0 ] || { [ $status = 3 ] && [ "$user_manager" = no ]; } || fail "$* exited with $status"
}
# Said for the owner to run, each word quoted where a shell needs it.
said() {
  [ "$user_manager" = no ] || return 0
  local line="  systemctl --user" word
  for word; do
    case "$word" in *[!A-Za-z0-9_.@:/=-]*) line+=" '$word'" ;; *) line+=" $word" ;; esac
  done
  grep -qxF "$line" "$scratch/said" || fail "not said: $line"
}

entries_test() {
  "$folder/install-desktop-entry.sh" --autostart > /dev/null
  # The unit carries the locale of the session that writes it: names only.
  install_entries env -u LC_ALL -u LANGUAGE -u LC_TIME LANG=fr_FR.UTF-8 LC_NUMERIC=de_DE.UTF-8 LC_COLLATE='x"y' \
    "$folder/install-desktop-entry.sh" --service
  check_entries_for "$folder"
  said enable --now "$service"
  [ "$(grep '^Environment=' "$services/$service.d/locale.conf")" = \
    "$(printf 'Environment=LANG=fr_FR.UTF-8\nEnvironment=LC_NUMERIC=de_DE.UTF-8')" ] ||
    fail "$service: the locale is $(grep '^Environment=' "$services/$service.d/locale.conf")"
  if [ -n "${DISPLAY:-}" ]; then
    [ "$(launched_from "$folder")" = "$folder" ] || fail "gtk-launch did not start the folder's program"
  fi
  # Written out by hand: quotes, backquotes and dollars escaped, backslashes
  # escaped then doubled, percent doubled.
  local expected="$exec_start\"$scratch/Relais météo \\\\\"1\\\\\" \\\\\$HOME 50%% a\\\\\\\\s\""
  grep -qxF "$expected" "$menu" || fail "$(grep ^Exec "$menu"), not $expected"

  local earlier=$service moved="$scratch/ailleurs/ventorel"
  mkdir -p "$scratch/ailleurs"
  mv "$folder" "$moved"
  install_entries "$moved/install-desktop-entry.sh"  # no option: every entry that exists follows
  check_entries_for "$moved"
  grep -qxF "$exec_start\"$moved\"" "$menu" || fail "$(grep ^Exec "$menu") after the move"
  # The earlier instance stopped and disabled, the new one enabled in its place.
  [ ! -e "$services/$earlier.d" ] || fail "$earlier is left"
  said disable --now "$earlier"
  said enable --now "$service"

  # A second station beside it: entries of its own, and --remove of one keeps the other's.
  local second="$scratch/ailleurs/station 2"
  cp -a "$moved" "$second"
  install_entries "$second/install-desktop-entry.sh" --service
  "$second/install-desktop-entry.sh" --autostart > /dev/null
  check_entries_for "$second"
  check_entries_for "$moved"
  install_entries "$moved/install-desktop-entry.sh" --remove
  [ ! -e "$menu" ] && [ ! -e "$autostart" ] && [ ! -e "$services/$service.d" ] || fail "--remove left an entry"
  said disable --now "$service"
  check_entries_for "$second"
  install_entries "$second/install-desktop-entry.sh" --remove
  rm -rf "$second" "$services/ventorel-folder@.service"
  [ -z "$(find "$menus" "$autostarts" "$services" -type f)" ] || fail "entries left: $(find "$menus" "$autostarts" "$services" -type f)"

  mv "$moved" "$folder"
}

# Where a user manager answers, the installer asks it; elsewhere it says what to run.
if systemctl --user show-environment > /dev/null 2>&1; then user_manager=yes; else user_manager=no; fi
unset XDG_DATA_HOME XDG_CONFIG_HOME
menus="$HOME/.local/share/applications"
autostarts="$HOME/.config/autostart"
services="$HOME/.config/systemd/user"
entries_test

export HOME="$scratch/other-home" XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config"
menus="$XDG_DATA_HOME/applications"
autostarts="$XDG_CONFIG_HOME/autostart"
services="$XDG_CONFIG_HOME/systemd/user"
entries_test
[ ! -e "$HOME/.local" ] && [ ! -e "$HOME/.config" ] || fail "the XDG folders were not followed"
echo "install and desktop entries: 1 passed, 0 failed"
