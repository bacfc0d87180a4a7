#!/usr/bin/env bash
# The window notes leaving the test (integrity = note): on a virtual X
# display the focus goes to another window for two seconds in the middle of
# a test and comes back; the record says once, and for about that long. A
# second test in which the window keeps the focus records 0. With
# integrity = full-screen the window asks for the whole screen for the test
# (a bare X display without a window manager leaves its size as it is), and
# leaving it (Alt+Enter) for two seconds is one absence. Skipped without
# the window program, Xvfb, xdotool or xmessage.
set -euo pipefail
source "$(dirname "$0")/lib.sh" "$@"
if [ ! -x "$build/khosob" ] || ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null ||
  ! command -v xmessage >/dev/null; then
  echo "window leaving: skipped (needs khosob, xvfb-run, xdotool and xmessage)"
  exit 0
fi
cp "$source/data/TITLE.VUD" "$source/data/HELP.TXT" "$source/data/MAIN.TST" "$work/"
printf 'integrity = note\n' >"$work/KHOSOB.INI"

xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" env SDL_AUDIODRIVER=dummy bash -c '
  cd "$1" && "$2" >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 100); do
    id=$(xdotool search --class "^khosob$" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || { echo "no window"; kill "$pid"; exit 1; }
  xmessage -name other "another window" &
  other_pid=$!
  for _ in $(seq 100); do
    other=$(xdotool search --classname "^other$" 2>/dev/null | head -n1 || true)
    [ -n "$other" ] && break
    sleep 0.1
  done
  [ -n "$other" ] || { echo "no other window"; kill "$pid" "$other_pid"; exit 1; }
  sleep 1
  xdotool windowfocus --sync "$id"
  # A key ends the opening tune; Enter begins the test of MAIN.TST.
  xdotool key space
  sleep 2
  xdotool key Return
  # The intro stays two seconds; the first question comes after it.
  sleep 4
  # Away to the other window and back, then hand in.
  xdotool windowfocus --sync "$other"
  sleep 2
  xdotool windowfocus --sync "$id"
  sleep 0.5
  xdotool key ctrl+c
  sleep 0.5
  xdotool key y
  sleep 1
  xdotool key Return
  sleep 1
  # A second test, the focus kept.
  xdotool key Return
  sleep 3
  xdotool key ctrl+c
  sleep 0.5
  xdotool key y
  sleep 1
  kill "$pid" "$other_pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true' _ "$work" "$build/khosob" || fail "the session in the window"

file=$(ls "$work"/RESULTS/*.csv 2>/dev/null | head -n1)
[ -n "$file" ] || fail "no results file"
# The last two columns of each record.
mapfile -t left < <(tail -n +2 "$file" | tr -d '\r' | awk -F, '{print $(NF-1) " " $NF}')
[ "${#left[@]}" = 2 ] || fail "${#left[@]} records: $(cat "$file")"
read -r count seconds <<<"${left[0]}"
[ "$count" = 1 ] && [ "$seconds" -ge 1 ] && [ "$seconds" -le 4 ] ||
  fail "the first record says left $count times, $seconds s"
[ "${left[1]}" = "0 0" ] || fail "the second record says ${left[1]}"

rm -rf "$work/RESULTS"
printf 'integrity = full-screen\n' >"$work/KHOSOB.INI"
xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" env SDL_AUDIODRIVER=dummy bash -c '
  cd "$1" && "$2" >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 100); do
    id=$(xdotool search --class "^khosob$" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || { echo "no window"; kill "$pid"; exit 1; }
  sleep 1
  xdotool windowfocus --sync "$id"
  xdotool key space
  sleep 2
  xdotool key Return
  sleep 4
  xdotool key alt+Return
  sleep 2
  xdotool key alt+Return
  sleep 0.5
  xdotool key ctrl+c
  sleep 0.5
  xdotool key y
  sleep 1
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true' _ "$work" "$build/khosob" || fail "the full-screen session"
file=$(ls "$work"/RESULTS/*.csv 2>/dev/null | head -n1)
[ -n "$file" ] || fail "no results file of the full-screen session"
read -r count seconds < <(tail -n 1 "$file" | tr -d '\r' | awk -F, '{print $(NF-1) " " $NF}')
[ "$count" = 1 ] && [ "$seconds" -ge 1 ] && [ "$seconds" -le 4 ] ||
  fail "leaving the full screen: left $count times, $seconds s"
passed
