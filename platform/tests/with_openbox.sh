#!/bin/sh
# Runs a test program on the current X display under openbox, started for it and ended after it.
openbox >/dev/null 2>&1 &
wm=$!
"$@"
rc=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit $rc
