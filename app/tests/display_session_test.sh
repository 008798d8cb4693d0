#!/usr/bin/env bash
# The desktop started the way a user's session starts it: on Wayland alone, in a Wayland session
# that also has an X server, and with displays that are gone. Run under xvfb-run, whose X server
# stands in for XWayland, and tests/with_weston.sh.   display_session_test.sh PROGRAM
set -u
program=$1
x_display=${DISPLAY:?run under xvfb-run}
wayland=${WAYLAND_DISPLAY:?run under with_weston.sh}

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
export DBUS_SESSION_BUS_ADDRESS=disabled:
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Waits up to about 10 s for a condition.
wait_for() {
  for _ in $(seq 100); do "$@" && return 0; sleep 0.1; done
  return 1
}

# A child that has ended stays listed, as a zombie, until it is waited for.
alive() { [[ -e /proc/$1/status ]] && ! grep -q '^State:[[:space:]]*Z' "/proc/$1/status"; }

# Starts the program with the given environment in a data directory of its own named after the
# case, and waits until it is past its start-up (its two files are made) or has ended.
start() {
  local name=$1; shift
  export XDG_DATA_HOME=$work/$name
  mkdir -p "$XDG_DATA_HOME/velmora"
  (cd "$XDG_DATA_HOME/velmora" && exec env "$@" "$program") >"$work/$name.out" 2>"$work/$name.err" &
  started=$!
  pids+=("$started")
  wait_for ended_or_up
}
ended_or_up() { [[ -e $XDG_DATA_HOME/velmora/velds0.tnf ]] || ! alive "$started"; }

desktop_on_x() { DISPLAY=$x_display xdotool search --name "^VELMORA SOFTWARE - Desktop$" >/dev/null 2>&1; }
notices() { grep -c "running on Wayland without X" "$work/$1.err"; }

# Wayland alone: it starts, stays up and says once what cannot work there.
start wayland-alone WAYLAND_DISPLAY="$wayland"
sleep 1
alive "$started" || fail "on Wayland alone the program ended: $(cat "$work/wayland-alone.err")"
[[ $(notices wayland-alone) == 1 ]] || fail "on Wayland alone the notice was not said once: $(cat "$work/wayland-alone.err")"
desktop_on_x && fail "on Wayland alone a window appeared on the X display"
kill "$started"

# Wayland with an X display that is gone: it starts on Wayland and says why X was passed over.
start wayland-stale-x WAYLAND_DISPLAY="$wayland" DISPLAY=:64998
alive "$started" || fail "on Wayland with a stale DISPLAY the program ended: $(cat "$work/wayland-stale-x.err")"
grep -qF "the X display named by DISPLAY (:64998) cannot be reached" "$work/wayland-stale-x.err" ||
  fail "on Wayland with a stale DISPLAY nothing was said of it: $(cat "$work/wayland-stale-x.err")"
[[ $(notices wayland-stale-x) == 1 ]] || fail "on Wayland with a stale DISPLAY the notice was not said once"
kill "$started"

# A Wayland session with X beside it: the program goes to X, where its windows can be placed.
start wayland-session XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY="$wayland" DISPLAY="$x_display"
wait_for desktop_on_x || fail "in a Wayland session with X the desktop did not open on X: $(cat "$work/wayland-session.err")"
[[ $(notices wayland-session) == 0 ]] || fail "in a Wayland session with X the Wayland notice was said"
kill "$started"

# A platform the user names is kept.
start named-wayland QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$wayland" DISPLAY="$x_display"
sleep 1
[[ $(notices named-wayland) == 1 ]] || fail "QT_QPA_PLATFORM=wayland was not kept: $(cat "$work/named-wayland.err")"
desktop_on_x && fail "QT_QPA_PLATFORM=wayland opened the desktop on X"
kill "$started"

# Displays that are gone are told in words, with the status of a missing display.
while IFS='|' read -r name settings told; do
  read -ra vars <<<"$settings"
  start "$name" "${vars[@]}"
  wait "$started"
  rc=$?
  [[ $rc == 2 ]] || fail "$name: exit status $rc, not 2"
  grep -qF "needs a graphical desktop session: $told" "$work/$name.err" ||
    fail "$name: told $(cat "$work/$name.err")"
done <<EOF
stale-x|DISPLAY=:64998|the X display named by DISPLAY (:64998) cannot be reached
stale-wayland|WAYLAND_DISPLAY=gone|the Wayland display named by WAYLAND_DISPLAY (gone) cannot be reached
stale-both|DISPLAY=:64998 WAYLAND_DISPLAY=gone|the X display named by DISPLAY (:64998) cannot be reached, and the Wayland display named by WAYLAND_DISPLAY (gone) cannot be reached
named-x-stale|QT_QPA_PLATFORM=xcb DISPLAY=:64998 WAYLAND_DISPLAY=$wayland|QT_QPA_PLATFORM=xcb was asked for, but the X display
EOF

((failures == 0)) && echo "all display sessions behaved"
exit $((failures > 0))
