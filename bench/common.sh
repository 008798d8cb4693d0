# shellcheck shell=bash
# What the benchmark scripts share; sourced, not run.

# A scratch folder in $work and the processes started, listed in $pids: both gone at exit.
bench_scratch() {  # name
  work=$(mktemp -d "/tmp/velmora-$1-XXXXXX")
  pids=()
  trap bench_cleanup EXIT
}
bench_cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}

# The first X display number from $1 to $2 that nobody uses.
free_display() {  # first last
  local n
  for n in $(seq "$1" "$2"); do
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] || { echo "$n"; return; }
  done
  return 1
}

# Run time of every thread of a process, in nanoseconds.
cputime() {
  local s=0 t f
  for f in /proc/"$1"/task/*/schedstat; do read -r t _ <"$f" 2>/dev/null && s=$((s + t)); done
  echo "$s"
}
