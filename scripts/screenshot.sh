#!/usr/bin/env bash
# Runs the demo on a virtual display and saves its window as docs/window.png;
# with --first-start, the first start of a program with no station beside
# it: its folder being chosen, as docs/first-start.png, and the question that
# follows for a folder with no ventorel.ini, the server's address, as
# docs/first-start-address.png.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

if ! command -v import > /dev/null || ! command -v xdotool > /dev/null; then
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  "${as_root[@]}" apt-get update -q
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q imagemagick xdotool
fi
unset DISPLAY WAYLAND_DISPLAY

if [ "${1:-}" = --first-start ]; then
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  [ -x "$build/ventorel" ] || { echo "no $build/ventorel: run scripts/run-demo.sh first" >&2; exit 1; }
  mkdir -p "$scratch/program" "$scratch/home/station"
  cp "$build/ventorel" "$scratch/program/"
  HOME="$scratch/home" with_display bash -c '
    "$1/program/ventorel" > /dev/null 2>&1 &
    program=$!
    xdotool search --sync --onlyvisible --class ventorel > /dev/null
    sleep 1
    xdotool type --delay 20 "$1/home/station"
    import -window root -crop 630x414+316+153 +repage "$2/docs/first-start.png"
    xdotool key Return
    sleep 2
    import -window root -trim +repage "$2/docs/first-start-address.png"
    kill "$program"
  ' _ "$scratch" "$repo"
  echo "saved $repo/docs/first-start.png and first-start-address.png"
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
