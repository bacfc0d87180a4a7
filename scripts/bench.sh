#!/usr/bin/env bash
# Measures khosob at rest: starts it on a virtual X display in a folder with
# the shipped files, leaves it on the main menu for 20 seconds, and prints
# the CPU time it used meanwhile and its peak memory. The goals: under 1% of
# one core and under 40 MB. Exits 1 when a goal is missed or the program
# ended early.
#
#   scripts/bench.sh [BUILD_DIR]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build}
case $build in /*) ;; *) build=$root/$build ;; esac
rest_seconds=20
settle_seconds=3

bash scripts/deps.sh
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target khosob >/dev/null

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  if [ -s "$work/pid" ]; then kill "$(cat "$work/pid")" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

mkdir "$work/run"
for f in data/TITLE.VUD data/HELP.TXT data/*.TST; do
  if [ -e "$f" ]; then cp "$f" "$work/run/"; fi
done

# The program runs in its folder under xvfb-run; its own process id is
# written down so that /proc can be read for it alone.
xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" \
  env SDL_AUDIODRIVER=dummy bash -c 'cd "$1/run" && exec "$2" >"$1/out" 2>"$1/err" & echo $! >"$1/pid"; wait' \
  _ "$work" "$build/khosob" &
xvfb_pid=$!

for _ in $(seq 50); do
  [ -s "$work/pid" ] && break
  sleep 0.1
done
pid=$(cat "$work/pid" 2>/dev/null || true)
if [ -z "$pid" ]; then
  echo "bench: khosob did not start" >&2
  exit 1
fi

# utime + stime in clock ticks (the fields after the command name).
cpu_ticks() { sed 's/^.*) //' "/proc/$pid/stat" | awk '{print $12 + $13}'; }
ended_early() {
  echo "bench: khosob ended before the measurement was done" >&2
  cat "$work/out" "$work/err" >&2
  exit 1
}

sleep "$settle_seconds"
[ -e "/proc/$pid/stat" ] || ended_early
before=$(cpu_ticks)
sleep "$rest_seconds"
[ -e "/proc/$pid/stat" ] || ended_early
after=$(cpu_ticks)
total=$after
peak_kb=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
hz=$(getconf CLK_TCK)

awk -v rest="$((after - before))" -v total="$total" -v hz="$hz" -v secs="$rest_seconds" \
  -v settle="$settle_seconds" -v kb="$peak_kb" 'BEGIN {
  cpu_ms = rest * 1000 / hz
  share = cpu_ms / (secs * 10)   # percent of one core
  mb = kb / 1024
  printf "at rest for %d s (after %d s of start-up): CPU %.0f ms = %.2f%% of one core (goal < 1%%)\n", secs, settle, cpu_ms, share
  printf "CPU since start: %.0f ms\n", total * 1000 / hz
  printf "peak memory (VmHWM): %.1f MB (goal < 40 MB)\n", mb
  if (share >= 1 || mb >= 40) { print "bench: a goal is missed"; exit 1 }
  print "bench: both goals met"
}'
