#!/usr/bin/env bash
# Runs the demo on a virtual display and saves its window as docs/window.png.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
unset DISPLAY WAYLAND_DISPLAY
out="$repo/docs/window.png"
with_display bash -c '
  "$1/scripts/run-demo.sh" > /dev/null 2>&1 &
  demo=$!
  sleep "${2:-20}"
  import -window root -crop 896x466+265+180 +repage "$3"
  pkill -f "$4/ventorel$" || true
  wait $demo || true
' _ "$repo" "${WAIT_SECONDS:-20}" "$out" "$build"
echo "saved $out"
