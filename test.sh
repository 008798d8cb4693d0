#!/usr/bin/env bash
# Builds everything and runs every test headless: once as built, once under AddressSanitizer
# and UndefinedBehaviorSanitizer. Installs missing Debian packages first. Both builds are tested
# whatever the first gives; each build's summary is printed at the end, and the script fails if
# either failed.
set -uo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/tools/ensure-packages.sh" test || exit
jobs=$(nproc 2>/dev/null || echo 2)
(( jobs > 4 )) && jobs=4
export QT_QPA_PLATFORM=offscreen

summaries=()
status=0
# Configures, builds and tests one build: test_build LABEL DIR CMAKE-ARGUMENTS...
test_build() {
  local label=$1 dir=$2
  shift 2
  echo "== $label"
  if ! cmake -S "$top" -B "$dir" -G Ninja "$@" >/dev/null || ! cmake --build "$dir"; then
    summaries+=("$label: the build failed")
    status=1
    return
  fi
  local log=$dir/test-summary.log
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" 2>&1 | tee "$log"
  (( PIPESTATUS[0] == 0 )) || status=1
  # ctest's own summary: the pass line and the failed tests' names.
  summaries+=("$label: $(grep -E '^[0-9]+% tests passed|^No tests were found' "$log" | tail -1 || echo 'no summary from ctest')")
  local failed
  failed=$(sed -n '/^The following tests FAILED:/,/^Errors while running CTest/p' "$log" | grep -v '^Errors while' || true)
  [[ -n $failed ]] && summaries+=("$failed")
}

test_build "build and test" "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:exitcode=23" \
LSAN_OPTIONS="print_suppressions=0" \
UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=24" \
  test_build "build and test under AddressSanitizer and UndefinedBehaviorSanitizer" "$top/build-sanitize" \
    -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON

echo "== summary"
printf '%s\n' "${summaries[@]}"
exit $status
