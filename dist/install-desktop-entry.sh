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
# A unit it replaces or removes is stopped and disabled first (through
# systemctl --user where a user manager answers; elsewhere it says the
# commands), and one that was enabled is followed by its replacement. The
# unit carries the locale of the session that runs this.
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
# its identity.
entries_of_this_folder() {
  for entry in "$1"/ventorel*"$2"; do
    [ -f "$entry" ] && grep -qxF "X-Ventorel-Folder-Identity=$identity" "$entry" && printf '%s\n' "$entry"
  done
  return 0
}
has_entry() { [ -n "$(entries_of_this_folder "$1" "$2")" ]; }

# A user manager answers in a desktop session, or with lingering; without
# one, what it would have been asked is said, for the owner to run in a session.
if systemctl --user show-environment > /dev/null 2>&1; then manager=yes; else manager=no; fi
systemctl_user() {
  if [ $manager = yes ]; then
    systemctl --user "$@"
  else
    [ -n "${said_no_manager:-}" ] || echo "No systemd user manager answers here; to run in a session of $(id -un):"
    said_no_manager=yes
    printf '  systemctl --user'
    for word in "$@"; do
      case "$word" in *[!A-Za-z0-9_.@:/=-]*) printf " '%s'" "$word" ;; *) printf ' %s' "$word" ;; esac
    done
    echo
  fi
}

# The links that enable the unit named $1, which systemd no longer sees once
# the unit's file is gone.
enabling_links() { find "$services" -mindepth 2 -maxdepth 2 -path "*.wants/$1" 2> /dev/null; }

# The unit file $1, about to be deleted, stopped and disabled first, so that
# no relay runs on under a deleted unit. Succeeds when it was enabled.
retire_unit() {
  unit=$(basename "$1")
  links=$(enabling_links "$unit")
  if [ $manager = yes ]; then systemctl --user disable --now "$unit" > /dev/null 2>&1 || true
  else systemctl_user stop "$unit"; fi
  enabling_links "$unit" | xargs -r rm -f
  [ -n "$links" ]
}

# Puts the new entry $1/$name$2, from standard input, in place of this
# folder's earlier ones there. The loops read their entries from a
# here-document, in this shell rather than a pipe's, so that what they find
# outlives them.
replace_entries() {
  mkdir -p "$1"
  cat > "$1/$name$2.new"
  enable=no
  while IFS= read -r earlier; do
    [ -n "$earlier" ] && [ "$earlier" != "$1/$name$2" ] || continue
    if [ "$2" = .service ] && retire_unit "$earlier"; then enable=yes; fi
    rm -f "$earlier"
  done <<ENTRIES
$(entries_of_this_folder "$1" "$2")
ENTRIES
  mv "$1/$name$2.new" "$1/$name$2"
  echo "Written: $1/$name$2"
  if [ "$2" = .service ]; then
    systemctl_user daemon-reload
    # The folder's earlier unit was enabled: its relay carries on under this one.
    if [ $enable = yes ]; then
      [ $manager = yes ] || { mkdir -p "$1/default.target.wants"; ln -sfn "../$name$2" "$1/default.target.wants/$name$2"; }
      systemctl_user enable --now "$name$2"
    fi
  fi
}

remove_entries() {
  removed=no
  while IFS= read -r entry; do
    [ -n "$entry" ] || continue
    [ "$2" != .service ] || retire_unit "$entry" || true
    rm -f "$entry"
    echo "Removed: $entry"
    removed=yes
  done <<ENTRIES
$(entries_of_this_folder "$1" "$2")
ENTRIES
  [ "$2" != .service ] || [ $removed = no ] || systemctl_user daemon-reload
}

# The locale of the session that writes the unit, so that its relay posts
# the separators this owner's window would: only locale names, which need
# no quoting in a unit.
locale_environment() {
  for variable in LANG LANGUAGE LC_ALL LC_CTYPE LC_NUMERIC LC_TIME LC_MESSAGES LC_COLLATE LC_MONETARY; do
    value=$(printenv "$variable" || true)
    case "$value" in "" | *[!A-Za-z0-9_.@:-]*) continue ;; esac
    echo "Environment=$variable=$value"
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
$(locale_environment)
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
