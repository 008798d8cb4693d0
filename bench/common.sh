# shellcheck shell=bash
# What the benchmark scripts share; sourced, not run.

# A scratch folder in $work and the processes started, listed in $pids: both gone at exit.
bench_scratch() {  # name
  work=$(mktemp -d "/tmp/velmora-$1-XXXXXX")
  pids=()
  trap bench_cleanup EXIT
}
bench_cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}

# The first X display number from $1 to $2 that nobody uses.
free_display() {  # first last
  local n
  for n in $(seq "$1" "$2"); do
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] || { echo "$n"; return; }
  done
  return 1
}

# Run time of every thread of a process, in nanoseconds.
cputime() {
  local s=0 t f
  for f in /proc/"$1"/task/*/schedstat; do read -r t _ <"$f" 2>/dev/null && s=$((s + t)); done
  echo "$s"
}

# ---- A private X server and the windows on it: each on the display $DISPLAY names ----------

# Starts Xvfb on $DISPLAY, waits until it answers, and starts openbox on it.
start_x() {
  Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  openbox >/dev/null 2>&1 &
  pids+=($!)
}
# What a program started here runs with: Qt's X platform, no session bus, and the runtime and
# data folders under $1.
program_env() {  # folder
  export QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=disabled: XDG_RUNTIME_DIR=$1/runtime XDG_DATA_HOME=$1/share
  [[ -d $XDG_RUNTIME_DIR ]] || mkdir -m 700 "$XDG_RUNTIME_DIR"
}
# The id of the window titled $1, waiting up to 30 s for it. A search that finds nothing yet, or
# fails while windows come and go, is tried again. When it never came, window_missing is told.
window_of() {
  local id _
  for _ in $(seq 300); do
    id=$(xdotool search --limit 1 --name "^$1\$" 2>/dev/null | head -1) || true
    [[ -n $id ]] && { echo "$id"; return 0; }
    sleep 0.1
  done
  window_missing "$1"
  return 1
}
window_missing() { :; }  # title; a script that stops there says so
client_origin() { xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } END { if (x != "") print x, y }'; }
# A click at client position (x, y) of the window titled $1.
click() {
  local id xy
  id=$(window_of "$1") || return 1
  read -r -a xy <<<"$(client_origin "$id")"
  (( ${#xy[@]} == 2 )) || return 1
  xdotool windowactivate --sync "$id" >/dev/null 2>&1 || true
  xdotool mousemove $((xy[0] + $2)) $((xy[1] + $3)) click 1 mousemove 0 0
}
# Opens every window of the desktop, once its own shows: a click on the tile button (58) of its
# bar, then the world view awaited.
open_everything() {
  sleep 1
  click "VELMORA SOFTWARE - Desktop" 368 17 && window_of "World Time View" >/dev/null
}
# Starts the plane and the boat: the plane (251) and boat (25) start buttons of the world view's bar.
start_moving() { click "World Time View" 58 15 && click "World Time View" 281 15; }
