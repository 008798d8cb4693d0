#!/usr/bin/env bash
# The moving figure of two builds side by side: in each round both desktops run at once, each on
# an X server of its own with openbox, every window open and the plane and the boat moving, and
# a bare Qt window moving a cell as often (the floor) runs on a third server at the same time, so
# that all three share the machine's load. The builds start in turn first and second from one
# round to the next. Prints a line a round and the medians.
#   bench/moving_pair.sh BUILD_BEFORE BUILD_AFTER [ROUNDS]   (CPU_SECONDS sets the length, 100 s)
set -euo pipefail
before=$(cd "$1" && pwd)
after=$(cd "$2" && pwd)
rounds=${3:-6}
seconds=${CPU_SECONDS:-100}
# shellcheck source=bench/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
bench_scratch pair

# Starts an X server with openbox on a display number nobody uses; the number is left in $server.
start_server() {
  local n
  n=$(free_display 331 420)
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do DISPLAY=":$n" xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  DISPLAY=":$n" openbox >/dev/null 2>&1 &
  pids+=($!)
  server=$n
}
# Runs a program on display $1 with a home of its own; the process id is left in $started.
start_on() {
  local display=$1 home="$work/home-$1"
  shift
  mkdir -p "$home/data" && mkdir -m 700 -p "$home/runtime"
  (cd "$home/data" && DISPLAY=":$display" QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=disabled: \
    XDG_RUNTIME_DIR="$home/runtime" XDG_DATA_HOME="$home/share" exec "$@") >/dev/null 2>&1 &
  started=$!
  pids+=("$started")
}
on() { DISPLAY=":$1" "${@:2}"; }
# The id of the window titled $2 on display $1, waiting up to 30 s: a search that finds nothing
# yet, or fails while windows come and go, is tried again. Names the window if it never came.
window_of() {
  local id _
  for _ in $(seq 300); do
    id=$(on "$1" xdotool search --limit 1 --name "^$2\$" 2>/dev/null | head -1) || true
    [[ -n $id ]] && { echo "$id"; return 0; }
    sleep 0.1
  done
  echo "moving_pair: \"$2\" did not show on display :$1 in 30 s; stopping" >&2
  return 1
}
# A click at client position (x, y) of the window titled $2 on display $1.
click() {
  local id xy
  id=$(window_of "$1" "$2")
  read -r -a xy <<<"$(on "$1" xwininfo -id "$id" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } END { print x, y }')"
  on "$1" xdotool windowactivate --sync "$id" >/dev/null 2>&1 || true
  on "$1" xdotool mousemove $((xy[0] + $3)) $((xy[1] + $4)) click 1 mousemove 0 0
}
# Opens every window of the desktop on display $1 and starts the plane and the boat: the tile
# button (58) of the desktop's bar, the plane (251) and boat (25) buttons of the world view's.
set_moving() {
  window_of "$1" "VELMORA SOFTWARE - Desktop" >/dev/null
  sleep 1
  click "$1" "VELMORA SOFTWARE - Desktop" 368 17
  window_of "$1" "World Time View" >/dev/null
  sleep 2
  click "$1" "World Time View" 58 15
  click "$1" "World Time View" 281 15
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

start_server; display_before=$server
start_server; display_after=$server
start_server; display_floor=$server
printf '%-6s %-14s %-14s %-14s %-12s %-12s %s\n' round "before %" "after %" "floor %" "before/floor" "after/floor" "after/before"
: >"$work/results"
for round in $(seq "$rounds"); do
  if ((round % 2)); then order=(before after); else order=(after before); fi
  for which in "${order[@]}"; do
    if [[ $which == before ]]; then
      start_on "$display_before" "$before/app/velmora-desktop" --data-dir "$work/home-$display_before/data"
      pid_before=$started
    else
      start_on "$display_after" "$after/app/velmora-desktop" --data-dir "$work/home-$display_after/data"
      pid_after=$started
    fi
  done
  start_on "$display_floor" "$after/bench/ticking_floor"
  pid_floor=$started
  for which in "${order[@]}"; do
    if [[ $which == before ]]; then set_moving "$display_before"; else set_moving "$display_after"; fi
  done
  window_of "$display_floor" "Ticking floor" >/dev/null
  sleep 1
  a0=$(cputime "$pid_before"); b0=$(cputime "$pid_after"); f0=$(cputime "$pid_floor")
  sleep "$seconds"
  a1=$(cputime "$pid_before"); b1=$(cputime "$pid_after"); f1=$(cputime "$pid_floor")
  kill "$pid_before" "$pid_after" "$pid_floor"
  wait "$pid_before" "$pid_after" "$pid_floor" 2>/dev/null || true
  awk -v r="$round" -v a=$((a1 - a0)) -v b=$((b1 - b0)) -v f=$((f1 - f0)) -v s="$seconds" 'BEGIN {
    pa = a / (s * 1e9) * 100; pb = b / (s * 1e9) * 100; pf = f / (s * 1e9) * 100
    printf "%-6s %-14.3f %-14.3f %-14.3f %-12.2f %-12.2f %.2f\n", r, pa, pb, pf, pa / pf, pb / pf, pb / pa
  }' | tee -a "$work/results"
done
printf 'median %-14.3f %-14.3f %-14.3f %-12.2f %-12.2f %.2f\n' \
  "$(awk '{ print $2 }' "$work/results" | median)" "$(awk '{ print $3 }' "$work/results" | median)" \
  "$(awk '{ print $4 }' "$work/results" | median)" "$(awk '{ print $5 }' "$work/results" | median)" \
  "$(awk '{ print $6 }' "$work/results" | median)" "$(awk '{ print $7 }' "$work/results" | median)"
echo "cheaper after in $(awk '$7 < 1' "$work/results" | wc -l) of $rounds rounds"
