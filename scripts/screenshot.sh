#!/usr/bin/env bash
# Runs the demo on a virtual display and saves its window as docs/window.png;
# with --first-start, the first start of a program with no station beside
# it, for an owner whose station is /home/marie/station météo: its folder
# being chosen, as docs/first-start.png; what it says of a folder with no
# history file, as docs/first-start-no-history.png; and, for a folder with
# no ventorel.ini, the server's address asked again after a wrong one, as
# docs/first-start-address.png. That home is made on a /home of its own,
# which nothing outside the script sees (root's work).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

if ! command -v import > /dev/null || ! command -v xdotool > /dev/null; then
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  "${as_root[@]}" apt-get update -q
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q imagemagick xdotool
fi
unset DISPLAY WAYLAND_DISPLAY

# The program's first start, its dialogs answered by the keys given
# ("type:TEXT" types a text, "shot:FILE" saves the dialog), then the screen
# saved: first_start PICTURE KEYS...
first_start() {
  local picture=$1
  shift
  HOME=/home/marie LANG=fr_FR.UTF-8 with_display bash -c '
    /home/marie/program/ventorel > /dev/null 2>&1 &
    program=$!
    xdotool search --sync --onlyvisible --class ventorel > /dev/null
    sleep 1
    shift
    for keys in "$@"; do
      case "$keys" in
        shot:*) import -window root -crop 630x414+316+153 +repage "${keys#shot:}" ;;
        type:*) xdotool type --delay 20 "${keys#type:}" ;;
        eacute) xdotool key eacute ;;
        *) xdotool key "$keys"; sleep 2 ;;
      esac
    done
    import -window root -trim +repage "$0"
    kill "$program"
  ' "$picture" _ "$@"
}

if [ "${1:-}" = --first-start ]; then
  [ -x "$build/ventorel" ] || { echo "no $build/ventorel: run scripts/run-demo.sh first" >&2; exit 1; }
  if [ -z "${VENTOREL_OWN_HOME:-}" ]; then
    as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    exec "${as_root[@]}" unshare --mount env VENTOREL_OWN_HOME=1 bash "$0" --first-start
  fi
  mount --make-rprivate /
  mount -t tmpfs tmpfs /home
  mkdir -p "/home/marie/program" "/home/marie/station météo"
  cp "$build/ventorel" /home/marie/program/
  # xdotool types an "é" alone surely, not within a text.
  folder=("type:/home/marie/station m" eacute type:t eacute type:o)
  first_start "$repo/docs/first-start-no-history.png" "${folder[@]}" "shot:$repo/docs/first-start.png" Return
  "$build/ventorel_make_history" "/home/marie/station météo/history.dat" 100
  first_start "$repo/docs/first-start-address.png" "${folder[@]}" Return "type:htpp://meteo.example.org" Return
  echo "saved $repo/docs/first-start.png, first-start-no-history.png and first-start-address.png"
  exit 0
fi

out="$repo/docs/window.png"
with_display bash -c '
  "$1/scripts/run-demo.sh" > /dev/null 2>&1 &
  demo=$!
  sleep "$2"
  import -window root -crop 896x466+265+180 +repage "$3"
  # The program is the demo script'"'"'s child; the script stops its server once it ends.
  if program=$(pgrep -P "$demo" -x ventorel); then kill "$program"; fi
  wait "$demo" || true
' _ "$repo" "${WAIT_SECONDS:-20}" "$out"
echo "saved $out"
