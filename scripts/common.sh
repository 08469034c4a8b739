# Shared by the scripts: where things are, and how to run a windowed program here.
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$repo/build"
demo="$build/demo"

# The browser engine refuses its sandbox as root; say so explicitly for our runs.
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1

# Runs a command on the current display, or on a virtual one when there is none.
with_display() {
  if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    "$@"
  else
    xvfb-run -a -s '-screen 0 1280x800x24' "$@"
  fi
}
