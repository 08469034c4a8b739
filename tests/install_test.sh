#!/usr/bin/env bash
# Installs the program as a user does, twice over the same folder, then puts
# the folder in the desktop's menu and autostart folders and in a systemd user
# service, before and after moving it, and takes it out again; once with the
# XDG folders at their defaults, once set elsewhere.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
field() { sed -n "s/^$1=//p" "$2"; }

# A folder name that needs every kind of escape in a desktop entry and a unit
# (a backslash is added after the install, which cmake cannot take).
folder="$scratch/Relais météo \"1\" \$HOME 50%"
cmake --install "$build" --prefix "$folder" > /dev/null
for file in ventorel ventorel.ini ventorel.svg install-desktop-entry.sh; do
  [ -e "$folder/$file" ] || fail "$file not installed"
done
[ "$(stat -c %a "$folder/ventorel.ini")" = 600 ] || fail "ventorel.ini readable by others"
echo "adresse=http://meteo.example.org" >> "$folder/ventorel.ini"
cmake --install "$build" --prefix "$folder" > /dev/null
grep -q '^adresse=http://meteo.example.org$' "$folder/ventorel.ini" || fail "a second install replaced ventorel.ini"

mv "$folder" "$folder a\\b"
folder="$folder a\\b"

export HOME="$scratch/home"
check_entries_for() {
  local where=$1
  for entry in "$menu" "$autostart"; do
    desktop-file-validate "$entry" || fail "$entry does not validate"
    [ "$(field Path "$entry" | sed 's/\\\\/\\/g')" = "$where" ] || fail "$entry: Path=$(field Path "$entry"), not $where"
    [ "$(field Icon "$entry" | sed 's/\\\\/\\/g')" = "$where/ventorel.svg" ] || fail "$entry: Icon=$(field Icon "$entry")"
  done
  systemd-analyze verify "$service" > "$scratch/verify.log" 2>&1 || fail "$service: $(cat "$scratch/verify.log")"
  [ "$(field WorkingDirectory "$service" | sed 's/%%/%/g')" = "$where" ] ||
    fail "$service: WorkingDirectory=$(field WorkingDirectory "$service"), not $where"
}

# The menu entry started as the desktop starts it, with a stand-in for the
# program that says where it was started from.
launched_from() {
  local where=$1 marker="$scratch/launched"
  mv "$where/ventorel" "$where/ventorel.real"
  printf '#!/bin/sh\npwd > "%s"\n' "$marker" > "$where/ventorel"
  chmod +x "$where/ventorel"
  rm -f "$marker"
  gtk-launch ventorel > /dev/null 2>&1 || true
  local waited=0
  until [ -s "$marker" ] || [ $waited -ge 50 ]; do sleep 0.1; waited=$((waited + 1)); done
  mv "$where/ventorel.real" "$where/ventorel"
  cat "$marker" 2> /dev/null || true
}

# A shell starts the program, the folder its argument.
exec_start='Exec=/bin/sh -c "exec \\"\\$0/ventorel\\"" '

entries_test() {
  "$folder/install-desktop-entry.sh" --autostart > /dev/null
  "$folder/install-desktop-entry.sh" --service > /dev/null
  check_entries_for "$folder"
  if [ -n "${DISPLAY:-}" ]; then
    [ "$(launched_from "$folder")" = "$folder" ] || fail "gtk-launch did not start the folder's program"
  fi
  # Written out by hand: quotes, backquotes and dollars escaped, backslashes
  # escaped then doubled, percent doubled.
  local expected="$exec_start\"$scratch/Relais météo \\\\\"1\\\\\" \\\\\$HOME 50%% a\\\\\\\\b\""
  grep -qxF "$expected" "$menu" || fail "$(grep ^Exec "$menu"), not $expected"

  local moved="$scratch/ailleurs/ventorel"
  mkdir -p "$scratch/ailleurs"
  mv "$folder" "$moved"
  "$moved/install-desktop-entry.sh" > /dev/null  # no option: every entry that exists follows
  check_entries_for "$moved"
  grep -qxF "$exec_start\"$moved\"" "$menu" || fail "$(grep ^Exec "$menu") after the move"

  "$moved/install-desktop-entry.sh" --remove > /dev/null
  [ ! -e "$menu" ] && [ ! -e "$autostart" ] && [ ! -e "$service" ] || fail "--remove left an entry"
  mv "$moved" "$folder"
}

unset XDG_DATA_HOME XDG_CONFIG_HOME
menu="$HOME/.local/share/applications/ventorel.desktop"
autostart="$HOME/.config/autostart/ventorel.desktop"
service="$HOME/.config/systemd/user/ventorel.service"
entries_test

export HOME="$scratch/other-home" XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config"
menu="$XDG_DATA_HOME/applications/ventorel.desktop"
autostart="$XDG_CONFIG_HOME/autostart/ventorel.desktop"
service="$XDG_CONFIG_HOME/systemd/user/ventorel.service"
entries_test
[ ! -e "$HOME/.local" ] && [ ! -e "$HOME/.config" ] || fail "the XDG folders were not followed"
echo "install and desktop entries: 1 passed, 0 failed"
