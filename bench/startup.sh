#!/usr/bin/env bash
# Start-up, idle CPU and memory of the desktop against a bare Qt window, on a private X server
# with a window manager (Xvfb + openbox), all in one run so that the ratios share the machine's
# load. Usage: bench/startup.sh BUILD_DIR [ROUNDS]
set -euo pipefail
build=$(cd "$1" && pwd)
rounds=${2:-9}
floor=$build/bench/startup_floor
desktop=$build/app/velmora-desktop
timer=$build/bench/startup_timer

# A display number nobody uses.
for n in $(seq 171 230); do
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
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=disabled: XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

mkdir "$work/data"
echo "== start-up: fork to a viewable window, and to its first paint (openbox on Xvfb)"
for clients in 0 20; do
  "$timer" --rounds "$rounds" --clients "$clients" --cwd "$work/data" -- "$floor" -- "$desktop"
done
