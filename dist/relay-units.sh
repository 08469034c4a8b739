# What the scripts that put a station's relay in the desktop's menu or among
# systemd's user units share: sourced by them, never run. POSIX shell.

# A string value of a desktop entry: backslashes doubled.
string_value() { printf '%s' "$1" | sed -e 's/\\/\\\\/g'; }
# An Exec argument in double quotes: \ " ` $ escaped there, then every
# backslash doubled as in any string value, and % doubled so that it is no
# field code.
exec_argument() { printf '"%s"' "$(printf '%s' "$1" | sed -e 's/[\\"`$]/\\&/g' -e 's/\\/\\\\/g' -e 's/%/%%/g')"; }

# A word for the owner to paste into a shell, whatever it holds.
shell_word() { printf "'%s'" "$(printf '%s' "$1" | sed "s/'/'\\\\''/g")"; }

# A user manager answers in a desktop session, or with lingering; elsewhere
# what it would have been asked is said, for the owner to run in a session.
if systemctl --user show-environment > /dev/null 2>&1; then manager=yes; else manager=no; fi
systemctl_user() {
  if [ $manager = yes ]; then
    systemctl --user "$@"
    return
  fi
  printf '  systemctl --user'
  for word in "$@"; do
    case "$word" in *[!A-Za-z0-9_.@:/=-]*) printf ' %s' "$(shell_word "$word")" ;; *) printf ' %s' "$word" ;; esac
  done
  echo
}
no_manager_here() {
  echo "Aucun gestionnaire systemd de l'utilisateur ne répond ici : rien n'est encore $1."
  echo "À lancer dans une session de $(id -un) :"
}

units="${XDG_CONFIG_HOME:-$HOME/.config}/systemd/user"
# The instance of the template unit $1 (ventorel-service@.service) for the
# folder $2, an absolute path.
instance_of() { systemd-escape --path --template="$1" -- "$2"; }

# Stops and disables the instance $1, and takes its drop-ins away.
retire_instance() {
  systemctl_user disable --now "$1"
  rm -rf "${units:?}/$1.d"
}

# The enabled instances of the template $1 whose station has the identity
# $2 (device:inode of its folder, which a move within its file system keeps).
instances_of_station() {
  for kept in "$units/${1%@.service}"@*.service.d/station; do
    [ -f "$kept" ] && [ "$(cat "$kept")" = "$2" ] && basename "$(dirname "$kept")" .d
  done
  return 0
}

# Relays for the station of the folder $2 now and at every boot, with the
# instance of the template $1 and the locale of the session that runs this,
# so that the relay posts the separators the owner's window would. An
# instance enabled for the same station at an earlier place is stopped and
# disabled: one relay per station.
enable_relay() {
  unit=$(instance_of "$1" "$2")
  identity=$(stat -c '%d:%i' "$2")
  [ $manager = yes ] || no_manager_here activé
  for earlier in $(instances_of_station "$1" "$identity"); do
    [ "$earlier" != "$unit" ] || continue
    retire_instance "$earlier"
    echo "Remplacé : $earlier, dont le dossier est maintenant $2"
  done
  mkdir -p "$units/$unit.d"
  echo "$identity" > "$units/$unit.d/station"
  {
    echo "[Service]"
    for variable in LANG LANGUAGE LC_ALL LC_CTYPE LC_NUMERIC LC_TIME LC_MESSAGES LC_COLLATE LC_MONETARY; do
      value=$(printenv "$variable" || true)
      # Only a locale's name, which needs no quoting in a unit.
      case "$value" in "" | *[!A-Za-z0-9_.@:-]*) continue ;; esac
      echo "Environment=$variable=$value"
    done
  } > "$units/$unit.d/locale.conf"
  systemctl_user daemon-reload
  systemctl_user enable --now "$unit"
  [ $manager = yes ] || return 3
  echo "Activé : $unit"
  echo "Pour qu'il tourne aussi sans session ouverte :"
  echo "  sudo loginctl enable-linger $(id -un)"
}

# Stops and disables the relay of the folder $2 with the template $1, the
# folder there or gone.
disable_relay() {
  [ $manager = yes ] || no_manager_here désactivé
  unit=$(instance_of "$1" "$2")
  retire_instance "$unit"
  [ $manager = yes ] || return 3
  echo "Désactivé : $unit"
}
