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

# A display number nobody uses.
for n in $(seq 271 330); do
  [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] || { display=$n; break; }
done
work=$(mktemp -d /tmp/velmora-startup-XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=disabled: XDG_RUNTIME_DIR=$work/runtime \
  XDG_DATA_HOME=$work/share
mkdir -m 700 "$XDG_RUNTIME_DIR"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

mkdir "$work/data"
echo "== start-up: fork to a viewable window, and to its first paint (openbox on Xvfb)"
for clients in 0 20; do
  "$timer" --rounds "$rounds" --clients "$clients" --cwd "$work/data" -- "$floor" -- "$desktop" --data-dir "$work/data"
done

# ---- CPU and memory of the running program, everything open ----------------------------------
seconds=${CPU_SECONDS:-60}
# Run time of every thread of a process, in nanoseconds.
cputime() {
  local s=0 t f
  for f in /proc/"$1"/task/*/schedstat; do read -r t _ <"$f" 2>/dev/null && s=$((s + t)); done
  echo "$s"
}
# Percent of one core the process used over $seconds.
cpu_percent() {
  local a b
  a=$(cputime "$1"); sleep "$seconds"; b=$(cputime "$1")
  awk -v d=$((b - a)) -v s="$seconds" 'BEGIN { printf "%.3f", d / (s * 1e9) * 100 }'
}
rss_kb() { awk '/^VmRSS:/ { print $2 }' /proc/"$1"/status; }
window_of() { xdotool search --sync --limit 1 --name "^$1\$" 2>/dev/null | head -1; }
client_origin() { xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } END { print x, y }'; }
# A click at client position (x, y) of the window titled $1.
click() {
  local id xy
  id=$(window_of "$1")
  read -r -a xy <<<"$(client_origin "$id")"
  xdotool windowactivate --sync "$id" >/dev/null 2>&1 || true
  xdotool mousemove $((xy[0] + $2)) $((xy[1] + $3)) click 1 mousemove 0 0
}

"$floor" >/dev/null 2>&1 &
floor_pid=$!
pids+=("$floor_pid")
window_of Floor >/dev/null
sleep 2
floor_rss=$(rss_kb "$floor_pid")
floor_cpu=$(cpu_percent "$floor_pid")
kill "$floor_pid"

# What moving a cell every 20 ms costs a bare Qt window: the floor of the moving figure.
"$ticking_floor" >/dev/null 2>&1 &
ticking_pid=$!
pids+=("$ticking_pid")
window_of "Ticking floor" >/dev/null
sleep 2
ticking_cpu=$(cpu_percent "$ticking_pid")
kill "$ticking_pid"

(cd "$work/data" && exec "$desktop" --data-dir "$work/data") >/dev/null 2>&1 &
desktop_pid=$!
pids+=("$desktop_pid")
window_of "VELMORA SOFTWARE - Desktop" >/dev/null
sleep 1
# Where the desktop's tile button (58) and the world view's plane (251) and boat (25) start
# buttons lie in their bars.
click "VELMORA SOFTWARE - Desktop" 368 17
window_of "World Time View" >/dev/null
sleep 3
all_rss=$(rss_kb "$desktop_pid")
still_cpu=$(cpu_percent "$desktop_pid")
click "World Time View" 58 15
click "World Time View" 281 15
sleep 1
moving_cpu=$(cpu_percent "$desktop_pid")
moving_rss=$(rss_kb "$desktop_pid")
kill "$desktop_pid"

echo "== CPU over ${seconds} s and memory, every window open (openbox on Xvfb)"
printf 'floor (bare Qt window)        CPU %s %% of a core   RSS %s kB\n' "$floor_cpu" "$floor_rss"
printf 'desktop, nothing moving       CPU %s %% of a core   RSS %s kB (%.2fx the floor)\n' "$still_cpu" "$all_rss" \
  "$(awk -v a="$all_rss" -v b="$floor_rss" 'BEGIN { print a / b }')"
printf 'floor moving a cell every 20 ms CPU %s %% of a core\n' "$ticking_cpu"
printf 'desktop, plane and boat moving CPU %s %% of a core   RSS %s kB (%.2fx the moving floor)\n' "$moving_cpu" \
  "$moving_rss" "$(awk -v a="$moving_cpu" -v b="$ticking_cpu" 'BEGIN { print (b > 0 ? a / b : 0) }')"
