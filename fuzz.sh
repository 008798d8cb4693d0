#!/usr/bin/env bash
# Fuzzes every reader of the suite's files with libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer: the user's picture, the Parameter record, the Notes file and the
# notes a user imports, all
# targets at once, each for SECONDS (default 60). Installs clang first when it is missing.
#   ./fuzz.sh [SECONDS] [TARGET...]
# Each target starts from its committed seeds (fuzz/<name>_corpus) and keeps what it learns in
# build-fuzz/corpus/<name>; an input that breaks a reader lands in build-fuzz/findings/<name>/
# and the script fails. Copy such an input into fuzz/<name>_corpus once it is fixed, so the
# test run replays it from then on.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
seconds=${1:-60}
shift || true
targets=("$@")
((${#targets[@]} == 0)) && targets=(picture parameter notes import)
"$top/tools/ensure-packages.sh" fuzz
out="$top/build-fuzz"
cmake -S "$top" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DVELMORA_FUZZ=ON >/dev/null
cmake --build "$out" --target "${targets[@]/%/_fuzz}"

# Paths are absolute: the targets work in a scratch directory of their own.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:symbolize=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# The picture's decoder may allocate a large picture for a small run-length file; no input may
# take more than this.
limits=(-rss_limit_mb=2048 -timeout=20 -max_len=65536)
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$out/corpus/$t" "$out/findings/$t" "$out/logs"
  "$out/fuzz/${t}_fuzz" "${limits[@]}" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$out/findings/$t/" "$out/corpus/$t" "$top/fuzz/${t}_corpus" >"$out/logs/$t.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  wait "${pids[$i]}" || status=1
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/logs/$t.log" | tail -1)
  found=$(find "$out/findings/$t" -type f | wc -l)
  echo "$t: ${runs:-?} runs in ${seconds} s, corpus $(find "$out/corpus/$t" -type f | wc -l) inputs, $found findings"
done
((status == 0)) || echo "a target stopped on a finding: see $out/logs and $out/findings" >&2
exit $status
