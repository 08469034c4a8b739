#!/bin/sh
# Puts the Ventorel relay of this folder in the desktop's menu, wherever the
# folder now lies; run it again after moving the folder.
#   install-desktop-entry.sh              the menu entry
#   install-desktop-entry.sh --autostart  the menu entry, and a start at every login
#   install-desktop-entry.sh --remove     takes both away
set -eu

folder=$(cd "$(dirname "$0")" && pwd -P)
menu="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
autostart="${XDG_CONFIG_HOME:-$HOME/.config}/autostart"

# A string value of a desktop entry: backslashes doubled.
string_value() { printf '%s' "$1" | sed -e 's/\\/\\\\/g'; }
# An Exec argument in double quotes: \ " ` $ escaped there, then as a string
# value, and % doubled so that it is no field code.
exec_argument() { printf '"%s"' "$(printf '%s' "$1" | sed -e 's/[\\"`$]/\\\\&/g' -e 's/%/%%/g')"; }

write_entry() {
  mkdir -p "$1"
  cat > "$1/ventorel.desktop.new" <<ENTRY
[Desktop Entry]
Type=Application
Name=Ventorel
GenericName=Relais de station météo
Comment=Affiche l'historique de la station météo et envoie le dernier relevé au site toutes les 20 minutes
Exec=$(exec_argument "$folder/ventorel")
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
    write_entry "$menu" ;;
  --autostart)
    write_entry "$menu"
    write_entry "$autostart" ;;
  --remove)
    rm -f "$menu/ventorel.desktop" "$autostart/ventorel.desktop"
    echo "Removed: $menu/ventorel.desktop $autostart/ventorel.desktop" ;;
  *)
    echo "usage: $0 [--autostart | --remove]" >&2
    exit 2 ;;
esac
