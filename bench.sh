#!/usr/bin/env bash
# Builds and runs the benchmarks (installing missing Debian packages first): the Notes file at
# 21 and 100,000 notes, then the windows once on Qt's offscreen platform and once on a private
# X server; then what fresh processes show (first openings, start-up against a bare Qt window,
# CPU and memory with every window open, under openbox). Extra arguments go to the windows'
# benchmark, e.g. --benchmark_filter=Notes.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/tools/ensure-packages.sh" bench
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build" --target velmora_bench notes_file_bench opening_bench startup_floor startup_timer velmora-desktop
echo "== the Notes file"
"$top/build/notes/notes_file_bench"
echo "== offscreen"
QT_QPA_PLATFORM=offscreen "$top/build/bench/velmora_bench" "$@"
echo "== X server (Xvfb)"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" "$top/build/bench/velmora_bench" "$@"
echo "== first and second openings, the calendar's redraw (offscreen, fresh processes)"
for window in calendar world; do QT_QPA_PLATFORM=offscreen "$top/build/bench/opening_bench" first "$window" 2>/dev/null; done
for notes in 21 100000; do QT_QPA_PLATFORM=offscreen "$top/build/bench/opening_bench" repaint "$notes" 2>/dev/null; done
"$top/bench/startup.sh" "$top/build"
