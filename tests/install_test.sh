#!/usr/bin/env bash
# Installs the program as a user does, twice over the same folder, then puts
# the folder in the desktop's menu and autostart folders, before and after
# moving it, and takes it out again.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
field() { sed -n "s/^$1=//p" "$2"; }

# A folder name that needs every kind of escape in a desktop entry.
folder="$scratch/Relais météo \"1\" \$HOME 50%"
cmake --install "$build" --prefix "$folder" > /dev/null
for file in ventorel ventorel.ini ventorel.svg install-desktop-entry.sh; do
  [ -e "$folder/$file" ] || fail "$file not installed"
done
[ "$(stat -c %a "$folder/ventorel.ini")" = 600 ] || fail "ventorel.ini readable by others"
echo "adresse=http://meteo.example.org" >> "$folder/ventorel.ini"
cmake --install "$build" --prefix "$folder" > /dev/null
grep -q '^adresse=http://meteo.example.org$' "$folder/ventorel.ini" || fail "a second install replaced ventorel.ini"

export HOME="$scratch/home"
unset XDG_DATA_HOME XDG_CONFIG_HOME
menu="$HOME/.local/share/applications/ventorel.desktop"
autostart="$HOME/.config/autostart/ventorel.desktop"
check_entries_for() {
  local where=$1
  for entry in "$menu" "$autostart"; do
    desktop-file-validate "$entry" || fail "$entry does not validate"
    [ "$(field Path "$entry")" = "$where" ] || fail "$entry: Path=$(field Path "$entry"), not $where"
    [ "$(field Icon "$entry")" = "$where/ventorel.svg" ] || fail "$entry: Icon=$(field Icon "$entry")"
  done
}

"$folder/install-desktop-entry.sh" --autostart > /dev/null
check_entries_for "$folder"
# Written out by hand: quotes, backquotes and dollars escaped twice, percent doubled.
expected="Exec=\"$scratch/Relais météo \\\\\"1\\\\\" \\\\\$HOME 50%%/ventorel\""
grep -qxF "$expected" "$menu" || fail "$(grep ^Exec "$menu"), not $expected"

moved="$scratch/ailleurs/ventorel"
mkdir -p "$scratch/ailleurs"
mv "$folder" "$moved"
"$moved/install-desktop-entry.sh" --autostart > /dev/null
check_entries_for "$moved"
grep -qxF "Exec=\"$moved/ventorel\"" "$menu" || fail "$(grep ^Exec "$menu") after the move"

"$moved/install-desktop-entry.sh" --remove > /dev/null
[ ! -e "$menu" ] && [ ! -e "$autostart" ] || fail "--remove left an entry"
echo "install and desktop entries: 1 passed, 0 failed"
