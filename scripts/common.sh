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

# Runs a command as a client of a headless Weston of its own, as on a Wayland
# desktop: no X display, Qt's Wayland platform.
with_weston() {
  local runtime
  runtime=$(mktemp -d)
  chmod 700 "$runtime"
  XDG_RUNTIME_DIR="$runtime" weston --backend=headless-backend.so --socket=wayland-ventorel --idle-time=0 \
    > "$runtime/weston.log" 2>&1 &
  local weston=$!
  local waited=0
  until [ -S "$runtime/wayland-ventorel" ] || [ $waited -ge 100 ]; do sleep 0.1; waited=$((waited + 1)); done
  local status=0
  # An absolute socket, so that programs with a runtime folder of their own find it too.
  env -u DISPLAY WAYLAND_DISPLAY="$runtime/wayland-ventorel" QT_QPA_PLATFORM=wayland \
    QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:-} --disable-gpu" "$@" || status=$?
  kill "$weston" 2> /dev/null || true
  wait "$weston" 2> /dev/null || true
  rm -rf "$runtime"
  return $status
}
