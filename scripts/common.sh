# Shared by the scripts: where things are, and how to run a windowed program here.
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$repo/build"
demo="$build/demo"

# The browser engine refuses its sandbox as root; say so explicitly for our runs.
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1

# Outside a desktop session (CI, ssh) Qt would warn that it has no runtime folder.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$build/xdg-runtime"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
fi

# Runs a command on the current display, or on a virtual one when there is
# none; a virtual display has no GPU, so the engine draws in software there.
with_display() {
  if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    "$@"
  else
    QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:-} --disable-gpu" \
      xvfb-run -a -s '-screen 0 1280x800x24' "$@"
  fi
}
