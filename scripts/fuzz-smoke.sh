#!/usr/bin/env bash
# Builds the fuzz targets with clang (in build-fuzz, or the folder given) and
# runs each for a short while from its seed corpus, side by side; fails on
# any crash, sanitizer report or broken check. What a run finds is left in
# build-fuzz/findings/<target>/ (the crashing input as crash-*): copy it to
# fuzz/regressions/<target>/ once the fault is mended, so that every build
# replays it.
#
#   scripts/fuzz-smoke.sh [BUILD_DIR] [SECONDS]     (defaults: build-fuzz, 20)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build-fuzz}
seconds=${2:-20}
case $build in /*) ;; *) build=$root/$build ;; esac

if ! command -v clang++ >/dev/null; then
  echo "fuzz-smoke: clang++ is missing (scripts/deps.sh installs it)" >&2
  exit 1
fi
CC=clang CXX=clang++ cmake -S . -B "$build" -DKHOSOB_FUZZ=ON -DKHOSOB_BUILD_SDL=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz-targets

# One target runs a short while on one core: the targets run side by side,
# as many at once as there are cores, and report in their own order.
smoke() {
  local target=$1 name work status=0
  name=$(basename "$target" _fuzz)
  # The fuzzer grows its corpus in a folder of its own, so that the seeds in
  # the source tree stay as they are.
  work=$build/findings/$name
  rm -rf "$work"
  mkdir -p "$work/corpus"
  if [ -d "fuzz/corpus/$name" ]; then cp -r "fuzz/corpus/$name/." "$work/corpus/"; fi
  local seeds=("$work/corpus")
  if [ -d "fuzz/regressions/$name" ]; then seeds+=("$root/fuzz/regressions/$name"); fi
  (cd "$work" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$work/" -print_final_stats=1 "${seeds[@]}") >"$work/log" 2>&1 ||
    status=$?
  echo "$status" >"$work/status"
}

targets=("$build"/fuzz/*_fuzz)
# Eight at most: each may take up to its memory limit.
slots=$(nproc)
((slots <= 8)) || slots=8
running=0
for target in "${targets[@]}"; do
  if ((running >= slots)); then
    wait -n || true
    running=$((running - 1))
  fi
  smoke "$target" &
  running=$((running + 1))
done
wait

failed=()
for target in "${targets[@]}"; do
  name=$(basename "$target" _fuzz)
  work=$build/findings/$name
  echo "== $name: $seconds s"
  grep -E '^stat::number_of_executed_units|^Done ' "$work/log" | tr '\n' ' ' || true
  echo
  status=$(cat "$work/status" 2>/dev/null || echo 1)
  if [ "$status" -ne 0 ]; then
    echo "fuzz-smoke: $name found a fault (exit code $status); the log:" >&2
    grep -v '^#[0-9]' "$work/log" | tail -60 >&2
    ls "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-* 2>/dev/null >&2 || true
    failed+=("$name")
  fi
done

if ((${#failed[@]})); then
  echo "fuzz-smoke: faults found by: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz-smoke: every target ran $seconds s without a fault"
