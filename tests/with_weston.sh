#!/usr/bin/env bash
# Runs a command under a headless Wayland compositor of its own, the way xvfb-run runs one under
# an X server: WAYLAND_DISPLAY and a private XDG_RUNTIME_DIR are set for it. Exit status 77
# (skipped) when weston is not installed or cannot run here.   with_weston.sh COMMAND...
set -u
command -v weston >/dev/null || { echo "weston is not installed"; exit 77; }
runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=velmora-test
weston --backend=headless-backend.so --use-pixman --socket="$WAYLAND_DISPLAY" --idle-time=0 >"$runtime/weston.log" 2>&1 &
weston=$!
# A compositor slow to stop on a loaded machine must not hold the test past its result.
stop_weston() {
  kill "$weston" 2>/dev/null
  for _ in $(seq 50); do kill -0 "$weston" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$weston" 2>/dev/null
  wait "$weston" 2>/dev/null
  rm -rf "$runtime"
}
trap stop_weston EXIT
for _ in $(seq 100); do [[ -S $runtime/$WAYLAND_DISPLAY ]] && break; sleep 0.1; done
if [[ ! -S $runtime/$WAYLAND_DISPLAY ]]; then
  cat "$runtime/weston.log"
  echo "weston cannot run here"
  exit 77
fi
"$@"
