#!/usr/bin/env bash
# Start-up, idle CPU and memory of the desktop against a bare Qt window, and its CPU with the
# plane and the boat moving against a bare Qt window that moves a cell as often as the plane
# steps, on a private X server with a window manager (Xvfb + openbox), all in one run so that the
# ratios share the machine's load. Usage: bench/startup.sh BUILD_DIR [ROUNDS]
set -euo pipefail
build=$(cd "$1" && pwd)
rounds=${2:-9}
floor=$build/bench/startup_floor
ticking_floor=$build/bench/ticking_floor
desktop=$build/app/velmora-desktop
timer=$build/bench/startup_timer

# shellcheck source=bench/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
display=$(free_display 271 330)
export DISPLAY=":$display"
bench_scratch startup
program_env "$work"
start_x
sleep 1

mkdir "$work/data"
echo "== start-up: fork to a viewable window, and to its first paint (openbox on Xvfb)"
for clients in 0 20; do
  "$timer" --rounds "$rounds" --clients "$clients" --cwd "$work/data" -- "$floor" -- "$desktop" --data-dir "$work/data" ||
    echo "start-up with $clients other windows: not measured, startup_timer ended with status $?"
done

# ---- CPU and memory of the running program, everything open ----------------------------------
# Every figure is printed at the end, or a line saying why it could not be measured; a step that
# fails leaves the figures after it unmeasured instead of ending the script.
seconds=${CPU_SECONDS:-60}
alive() { kill -0 "$1" 2>/dev/null; }
# Percent of one core the process used over $seconds; fails when it did not live through them.
cpu_percent() {
  local a b
  alive "$1" || return 1
  a=$(cputime "$1"); sleep "$seconds"; b=$(cputime "$1")
  alive "$1" || return 1
  awk -v d=$((b - a)) -v s="$seconds" 'BEGIN { printf "%.3f", d / (s * 1e9) * 100 }'
}
rss_kb() { awk '/^VmRSS:/ { print $2 }' /proc/"$1"/status 2>/dev/null | grep . ; }
# Figures by name; what could not be measured, by name, with the reason.
declare -A figure=() missing=()
unmeasured() {  # reason name...
  local reason=$1 name
  shift
  for name; do [[ -n ${figure[$name]:-} || -n ${missing[$name]:-} ]] || missing[$name]=$reason; done
}
measure() {  # name command...: the command's output is the figure
  local name=$1 out
  shift
  if out=$("$@") && [[ -n $out ]]; then figure[$name]=$out; else missing[$name]="it could not be read"; fi
}

# The bare Qt window: its memory and idle CPU.
"$floor" >/dev/null 2>&1 &
floor_pid=$!
pids+=("$floor_pid")
if window_of Floor >/dev/null; then
  sleep 2
  measure floor_rss rss_kb "$floor_pid"
  measure floor_cpu cpu_percent "$floor_pid"
fi
unmeasured "the bare window did not show in 30 s, or ended" floor_rss floor_cpu
kill "$floor_pid" 2>/dev/null || true

# What moving a cell every 20 ms costs a bare Qt window: the floor of the moving figure.
"$ticking_floor" >/dev/null 2>&1 &
ticking_pid=$!
pids+=("$ticking_pid")
if window_of "Ticking floor" >/dev/null; then
  sleep 2
  measure ticking_cpu cpu_percent "$ticking_pid"
fi
unmeasured "the ticking window did not show in 30 s, or ended" ticking_cpu
kill "$ticking_pid" 2>/dev/null || true

(cd "$work/data" && exec "$desktop" --data-dir "$work/data") >/dev/null 2>&1 &
desktop_pid=$!
pids+=("$desktop_pid")
if ! window_of "VELMORA SOFTWARE - Desktop" >/dev/null; then
  unmeasured "the desktop did not show in 30 s" all_rss still_cpu moving_cpu moving_rss
elif ! open_everything; then
  unmeasured "the tile button opened no world view in 30 s" all_rss still_cpu moving_cpu moving_rss
else
  sleep 3
  measure all_rss rss_kb "$desktop_pid"
  measure still_cpu cpu_percent "$desktop_pid"
  if start_moving; then
    sleep 1
    measure moving_cpu cpu_percent "$desktop_pid"
    measure moving_rss rss_kb "$desktop_pid"
  fi
  unmeasured "the world view's plane and boat buttons could not be clicked, or the desktop ended" \
    all_rss still_cpu moving_cpu moving_rss
fi
kill "$desktop_pid" 2>/dev/null || true

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2fx", a / b; else print "no ratio, the floor is 0" }'; }
# One line a figure: the figure, or why it is missing.
report() {  # label name unit [floor-name floor-label]
  local label=$1 name=$2 unit=$3 floor=${4:-} against=${5:-}
  if [[ -z ${figure[$name]:-} ]]; then
    printf '%-38s not measured: %s\n' "$label" "${missing[$name]:-it was not reached}"
  elif [[ -n $floor && -n ${figure[$floor]:-} ]]; then
    printf '%-38s %s %s (%s %s)\n' "$label" "${figure[$name]}" "$unit" "$(ratio "${figure[$name]}" "${figure[$floor]}")" "$against"
  else
    printf '%-38s %s %s\n' "$label" "${figure[$name]}" "$unit"
  fi
}
echo "== CPU over ${seconds} s and memory, every window open (openbox on Xvfb)"
report "floor (bare Qt window), CPU" floor_cpu "% of a core"
report "floor (bare Qt window), RSS" floor_rss kB
report "desktop, nothing moving, CPU" still_cpu "% of a core"
report "desktop, every window open, RSS" all_rss kB floor_rss "the floor"
report "floor moving a cell every 20 ms, CPU" ticking_cpu "% of a core"
report "desktop, plane and boat moving, CPU" moving_cpu "% of a core" ticking_cpu "the moving floor"
report "desktop, plane and boat moving, RSS" moving_rss kB
(( ${#missing[@]} == 0 ))
