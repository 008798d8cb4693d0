#!/usr/bin/env bash
# Builds and runs the benchmarks (installing missing Debian packages first): the Notes file at
# 21 and 100,000 notes, the export's peak memory at 21 and 1,000,000 notes, then the windows
# once on Qt's offscreen platform and once on a private X server; then what fresh processes
# show (first openings, start-up against a bare Qt window, CPU and memory with every window
# open, under openbox). Extra arguments go to the windows' benchmark, e.g.
# --benchmark_filter=Notes.
#   ./bench.sh soak [MINUTES]   instead runs the soak (bench/soak.cpp): every window open and
# every timer 100 times faster, for MINUTES (default 14.4, a day of the suite's life), on a
# private X server, twice at once: as built, and under the sanitizers with a small quarantine.
#   ./bench.sh pair BUILD_BEFORE [ROUNDS]   instead runs this tree's build and BUILD_BEFORE (the
# build directory of another tree) at the same time, with the plane and the boat moving, against
# the moving floor, the order swapped every round (bench/moving_pair.sh; default 6 rounds).
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/tools/ensure-packages.sh" bench
if [[ ${1:-} == pair ]]; then
  cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$top/build" --target velmora-desktop ticking_floor
  exec "$top/bench/moving_pair.sh" "${2:?usage: bench.sh pair BUILD_BEFORE [ROUNDS]}" "$top/build" "${3:-6}"
fi
if [[ ${1:-} == soak ]]; then
  minutes=${2:-14.4}
  cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$top/build" --target velmora_soak
  cmake -S "$top" -B "$top/build-sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON >/dev/null
  cmake --build "$top/build-sanitize" --target velmora_soak
  logs="$top/build/soak-runs"
  mkdir -p "$logs"
  run() {  # build-dir log
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" "$1/bench/velmora_soak" --minutes "$minutes" >"$2" 2>&1
  }
  run "$top/build" "$logs/as-built.log" &
  built=$!
  # ASan's default quarantine keeps 256 MB of freed memory, which would read as a climb.
  ASAN_OPTIONS="quarantine_size_mb=16:detect_leaks=1:halt_on_error=1:exitcode=23" \
    LSAN_OPTIONS="suppressions=$top/bench/lsan.supp:print_suppressions=1" \
    UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=24" run "$top/build-sanitize" "$logs/sanitized.log" &
  sanitized=$!
  status=0
  wait $built || status=1
  wait $sanitized || status=1
  echo "== as built"; cat "$logs/as-built.log"
  echo "== under AddressSanitizer and UndefinedBehaviorSanitizer"; cat "$logs/sanitized.log"
  exit $status
fi
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build" --target velmora_bench notes_file_bench export_memory_bench opening_bench startup_floor ticking_floor startup_timer velmora-desktop
echo "== the Notes file"
"$top/build/notes/notes_file_bench"
echo "== the export's peak memory"
"$top/build/notes/export_memory_bench" "$top/build/app/velmora-desktop"
echo "== offscreen"
QT_QPA_PLATFORM=offscreen "$top/build/bench/velmora_bench" "$@"
echo "== X server (Xvfb)"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" "$top/build/bench/velmora_bench" "$@"
echo "== first and second openings, the calendar's redraw (offscreen, fresh processes)"
for window in calendar world; do QT_QPA_PLATFORM=offscreen "$top/build/bench/opening_bench" first "$window" 2>/dev/null; done
for notes in 21 100000; do QT_QPA_PLATFORM=offscreen "$top/build/bench/opening_bench" repaint "$notes" 2>/dev/null; done
"$top/bench/startup.sh" "$top/build"
