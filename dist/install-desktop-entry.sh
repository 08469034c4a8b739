#!/bin/sh
# Puts the Ventorel relay of this folder in the desktop's menu, wherever the
# folder now lies; run it again after moving the folder, and every entry that
# exists follows it. Each folder (each station) has entries of its own, named
# ventorel-<digest of the folder's path>, which name the folder inside.
#   install-desktop-entry.sh              the menu entry (and the others that exist, rewritten)
#   install-desktop-entry.sh --autostart  the menu entry, and a start at every login
#   install-desktop-entry.sh --service    the relay with no window, ventorel-service, for a
#                                         board with no screen: this folder's instance of
#                                         the systemd user unit ventorel-folder@.service,
#                                         enabled now and at every boot, restarted when it
#                                         fails or hangs
#   install-desktop-entry.sh --remove     takes this folder's entries and relay away
# The relay of the same station at an earlier place is stopped and disabled.
# Where no user manager answers, the commands are said, to run in a session.
set -eu

folder=$(cd "$(dirname "$0")" && pwd -P)
. "$folder/relay-units.sh"
menu="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
autostart="${XDG_CONFIG_HOME:-$HOME/.config}/autostart"
name="ventorel-$(printf '%s' "$folder" | sha256sum | cut -c1-12)"
# Stays with the folder when it moves within its file system: how its entries
# are found again after a move.
identity=$(stat -c '%d:%i' "$folder")

# This folder's desktop entries in $1: those that carry its identity.
entries_of_this_folder() {
  for entry in "$1"/ventorel-*.desktop; do
    [ -f "$entry" ] && grep -qxF "X-Ventorel-Folder-Identity=$identity" "$entry" && printf '%s\n' "$entry"
  done
  return 0
}
has_entry() { [ -n "$(entries_of_this_folder "$1")" ]; }

# Puts the new entry $1/$name.desktop, from standard input, in place of this
# folder's earlier ones there.
replace_entries() {
  written="$1/$name.desktop"
  mkdir -p "$1"
  cat > "$written.new"
  entries_of_this_folder "$1" | while IFS= read -r earlier; do
    [ "$earlier" = "$written" ] || rm -f "$earlier"
  done
  mv "$written.new" "$written"
  echo "Written: $written"
}

remove_entries() {
  entries_of_this_folder "$1" | while IFS= read -r entry; do
    rm -f "$entry"
    echo "Removed: $entry"
  done
}

# This folder's relay with no window, with the unit its build gave.
enable_service() {
  mkdir -p "$units"
  cp "$folder/ventorel-folder@.service" "$units/"
  enable_relay ventorel-folder@.service "$folder"
}

# The folder is an argument of a shell rather than part of the program's
# name: launchers look for the program named in Exec before they undo its
# escapes, and would not find one whose folder holds a "%".
write_entry() {
  replace_entries "$1" <<ENTRY
[Desktop Entry]
Type=Application
Name=Ventorel ($(string_value "$(basename "$folder")"))
GenericName=Relais de station météo
Comment=Affiche l'historique de la station météo et envoie le dernier relevé au site toutes les 20 minutes
Exec=/bin/sh -c $(exec_argument 'exec "$0/ventorel"') $(exec_argument "$folder")
Path=$(string_value "$folder")
Icon=$(string_value "$folder/ventorel.svg")
Terminal=false
Categories=Utility;
X-Ventorel-Folder-Identity=$identity
ENTRY
}

relay_enabled() { [ -n "$(instances_of_station ventorel-folder@.service "$identity")" ]; }

case "${1:-}" in
  "")
    if [ -e "$folder/ventorel" ] || has_entry "$menu"; then write_entry "$menu"; fi
    if has_entry "$autostart"; then write_entry "$autostart"; fi
    if relay_enabled; then enable_service; fi ;;
  --autostart)
    write_entry "$menu"
    write_entry "$autostart" ;;
  --service)
    enable_service ;;
  --remove)
    remove_entries "$menu"
    remove_entries "$autostart"
    for unit in $(instances_of_station ventorel-folder@.service "$identity"); do retire_instance "$unit"; done ;;
  *)
    echo "usage: $0 [--autostart | --service | --remove]" >&2
    exit 2 ;;
esac
