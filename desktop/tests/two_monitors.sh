#!/usr/bin/env bash
# Splits the X screen into the two monitors of two_screens.json, then runs the command.
# The server must be started with -noreset, or it forgets the monitors when xrandr leaves.
set -euo pipefail
xrandr --setmonitor first 1024/270x768/203+0+0 screen
xrandr --setmonitor second 1280/340x1024/270+1024+100 none
exec "$@"
