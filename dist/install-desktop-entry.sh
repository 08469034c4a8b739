#!/bin/sh
# Puts the Ventorel relay of this folder in the desktop's menu, wherever the
# folder now lies; run it again after moving the folder, and every entry that
# exists follows it. Each folder (each station) has entries of its own, named
# ventorel-<digest of the folder's path>, which name the folder inside.
#   install-desktop-entry.sh              the menu entry (and the others that exist, rewritten)
#   install-desktop-entry.sh --autostart  the menu entry, and a start at every login
#   install-desktop-entry.sh --service    a systemd user service that runs ventorel-service,
#                                         the relay with no window, for a board with no
#                                         screen: started at boot, restarted when it fails
#                                         or hangs (the script says how to enable it)
#   install-desktop-entry.sh --remove     takes this folder's entries away
set -eu

folder=$(cd "$(dirname "$0")" && pwd -P)
menu="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
autostart="${XDG_CONFIG_HOME:-$HOME/.config}/autostart"
services="${XDG_CONFIG_HOME:-$HOME/.config}/systemd/user"
name="ventorel-$(printf '%s' "$folder" | sha256sum | cut -c1-12)"
# Stays with the folder when it moves within its file system: how its entries
# are found again after a move.
identity=$(stat -c '%d:%i' "$folder")

# A string value of a desktop entry: backslashes doubled.
string_value() { printf '%s' "$1" | sed -e 's/\\/\\\\/g'; }
# An Exec argument in double quotes: \ " ` $ escaped there, then every
# backslash doubled as in any string value, and % doubled so that it is no
# field code.
exec_argument() { printf '"%s"' "$(printf '%s' "$1" | sed -e 's/[\\"`$]/\\&/g' -e 's/\\/\\\\/g' -e 's/%/%%/g')"; }

# A systemd value: % doubled so that it is no specifier.
unit_value() { printf '%s' "$1" | sed -e 's/%/%%/g'; }

# This folder's entries among the files in $1 ending in $2: those that carry
# its identity, and those an earlier version wrote for its path.
entries_of_this_folder() {
  for entry in "$1"/ventorel*"$2"; do
    [ -f "$entry" ] || continue
    if grep -qxF "X-Ventorel-Folder-Identity=$identity" "$entry" ||
       grep -qxF "Path=$(string_value "$folder")" "$entry" ||
       grep -qxF "WorkingDirectory=$(unit_value "$folder")" "$entry"; then
      printf '%s\n' "$entry"
    fi
  done
}
has_entry() { [ -n "$(entries_of_this_folder "$1" "$2")" ]; }

# Puts the new entry $1/$name$2, from standard input, in place of this folder's earlier ones there.
replace_entries() {
  mkdir -p "$1"
  cat > "$1/$name$2.new"
  entries_of_this_folder "$1" "$2" | while IFS= read -r earlier; do
    [ "$earlier" = "$1/$name$2" ] || rm -f "$earlier"
  done
  mv "$1/$name$2.new" "$1/$name$2"
  echo "Written: $1/$name$2"
}

remove_entries() {
  entries_of_this_folder "$1" "$2" | while IFS= read -r entry; do
    rm -f "$entry"
    echo "Removed: $entry"
    case "$entry" in
      *.service) echo "  a service still running stops with: systemctl --user stop $(basename "$entry"); systemctl --user daemon-reload" ;;
    esac
  done
}

write_service() {
  replace_entries "$services" .service <<UNIT
[Unit]
Description=Ventorel, relais de station météo de $(unit_value "$folder")
X-Ventorel-Folder-Identity=$identity

[Service]
Type=notify
NotifyAccess=main
# systemd refuses quotes and backslashes in the name of the program it
# starts, which a folder may hold: the shell starts it from its folder.
WorkingDirectory=$(unit_value "$folder")
ExecStart=/bin/sh -c 'exec ./ventorel-service'
WatchdogSec=60
Restart=on-failure
RestartSec=10

[Install]
WantedBy=default.target
UNIT
  echo "To start it now and at every boot, even before you log in:"
  echo "  systemctl --user enable --now $name.service"
  echo "  loginctl enable-linger $(id -un)"
}

# The folder is an argument of a shell rather than part of the program's
# name: launchers look for the program named in Exec before they undo its
# escapes, and would not find one whose folder holds a "%".
write_entry() {
  replace_entries "$1" .desktop <<ENTRY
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

case "${1:-}" in
  "")
    if [ -e "$folder/ventorel" ] || has_entry "$menu" .desktop; then write_entry "$menu"; fi
    if has_entry "$autostart" .desktop; then write_entry "$autostart"; fi
    if has_entry "$services" .service; then write_service; fi ;;
  --autostart)
    write_entry "$menu"
    write_entry "$autostart" ;;
  --service)
    write_service ;;
  --remove)
    remove_entries "$menu" .desktop
    remove_entries "$autostart" .desktop
    remove_entries "$services" .service ;;
  *)
    echo "usage: $0 [--autostart | --service | --remove]" >&2
    exit 2 ;;
esac
