#!/bin/sh
# Puts the Ventorel relay of this folder in the desktop's menu, wherever the
# folder now lies; run it again after moving the folder, and every entry that
# exists follows it.
#   install-desktop-entry.sh              the menu entry (and the others that exist, rewritten)
#   install-desktop-entry.sh --autostart  the menu entry, and a start at every login
#   install-desktop-entry.sh --service    the menu entry, and a systemd user service for a
#                                         board with no screen: started at boot, restarted
#                                         after a crash (enable it with systemctl --user)
#   install-desktop-entry.sh --remove     takes them all away
set -eu

folder=$(cd "$(dirname "$0")" && pwd -P)
menu="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
autostart="${XDG_CONFIG_HOME:-$HOME/.config}/autostart"
services="${XDG_CONFIG_HOME:-$HOME/.config}/systemd/user"

# A string value of a desktop entry: backslashes doubled.
string_value() { printf '%s' "$1" | sed -e 's/\\/\\\\/g'; }
# An Exec argument in double quotes: \ " ` $ escaped there, then every
# backslash doubled as in any string value, and % doubled so that it is no
# field code.
exec_argument() { printf '"%s"' "$(printf '%s' "$1" | sed -e 's/[\\"`$]/\\&/g' -e 's/\\/\\\\/g' -e 's/%/%%/g')"; }

# A systemd value: % doubled so that it is no specifier.
unit_value() { printf '%s' "$1" | sed -e 's/%/%%/g'; }

write_service() {
  mkdir -p "$services"
  cat > "$services/ventorel.service.new" <<UNIT
[Unit]
Description=Ventorel, relais de station météo

[Service]
# systemd refuses quotes and backslashes in the name of the program it
# starts, which a folder may hold: the shell starts it from its folder.
WorkingDirectory=$(unit_value "$folder")
ExecStart=/bin/sh -c 'exec ./ventorel'
Environment=QT_QPA_PLATFORM=offscreen
Restart=on-failure
RestartSec=10

[Install]
WantedBy=default.target
UNIT
  mv "$services/ventorel.service.new" "$services/ventorel.service"
  echo "Written: $services/ventorel.service"
}

# The folder is an argument of a shell rather than part of the program's
# name: launchers look for the program named in Exec before they undo its
# escapes, and would not find one whose folder holds a "%".
write_entry() {
  mkdir -p "$1"
  cat > "$1/ventorel.desktop.new" <<ENTRY
[Desktop Entry]
Type=Application
Name=Ventorel
GenericName=Relais de station météo
Comment=Affiche l'historique de la station météo et envoie le dernier relevé au site toutes les 20 minutes
Exec=/bin/sh -c $(exec_argument 'exec "$0/ventorel"') $(exec_argument "$folder")
Path=$(string_value "$folder")
Icon=$(string_value "$folder/ventorel.svg")
Terminal=false
Categories=Utility;
ENTRY
  mv "$1/ventorel.desktop.new" "$1/ventorel.desktop"
  echo "Written: $1/ventorel.desktop"
}

case "${1:-}" in
  "")
    write_entry "$menu"
    if [ -e "$autostart/ventorel.desktop" ]; then write_entry "$autostart"; fi
    if [ -e "$services/ventorel.service" ]; then write_service; fi ;;
  --autostart)
    write_entry "$menu"
    write_entry "$autostart" ;;
  --service)
    write_entry "$menu"
    write_service ;;
  --remove)
    rm -f "$menu/ventorel.desktop" "$autostart/ventorel.desktop" "$services/ventorel.service"
    echo "Removed: $menu/ventorel.desktop $autostart/ventorel.desktop $services/ventorel.service" ;;
  *)
    echo "usage: $0 [--autostart | --service | --remove]" >&2
    exit 2 ;;
esac
