#!/bin/sh
# Runs a test program on the current X display under a window manager (openbox, metacity),
# started for it and ended after it.   with_window_manager.sh WM PROGRAM [ARGS...]
wmcmd=$1
shift
"$wmcmd" >/dev/null 2>&1 &
wm=$!
"$@"
rc=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit $rc
