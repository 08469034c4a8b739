#!/usr/bin/env bash
# Runs the demo on a virtual display and saves its window as docs/window.png.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

if ! command -v import > /dev/null; then
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  "${as_root[@]}" apt-get update -q
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q imagemagick
fi
unset DISPLAY WAYLAND_DISPLAY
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
