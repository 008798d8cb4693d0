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
  DISPLAY=":$n" start_x
  server=$n
}
# Runs a program on display $1 with a home of its own; the process id is left in $started.
start_on() {
  local display=$1 home="$work/home-$1"
  shift
  mkdir -p "$home/data"
  (cd "$home/data" && program_env "$home" && DISPLAY=":$display" exec "$@") >/dev/null 2>&1 &
  started=$!
  pids+=("$started")
}
on() { DISPLAY=":$1" "${@:2}"; }
# A window that never came stops the script, named.
window_missing() { echo "moving_pair: \"$1\" did not show on display $DISPLAY in 30 s; stopping" >&2; }
# Opens every window of the desktop on display $1 and starts the plane and the boat.
set_moving() {
  on "$1" window_of "VELMORA SOFTWARE - Desktop" >/dev/null
  on "$1" open_everything
  sleep 2
  on "$1" start_moving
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
  on "$display_floor" window_of "Ticking floor" >/dev/null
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
