#!/usr/bin/env bash
# The window takes the mouse: on a virtual X display, a click on the menu's
# last item asks whether to leave, and a click on that dialog's Esc button
# leaves; the program ends by itself with code 0. Skipped without the window
# program, Xvfb or xdotool.
set -euo pipefail
source "$(dirname "$0")/lib.sh" "$@"
if [ ! -x "$build/khosob" ] || ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null; then
  echo "window clicks: skipped (needs khosob, xvfb-run and xdotool)"
  exit 0
fi
cp "$source/data/TITLE.VUD" "$source/data/HELP.TXT" "$source/data/MAIN.TST" "$work/"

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
  # Where a page point lies in the window: the picture fills the largest
  # 4:3 rectangle of it, centred.
  eval "$(xdotool getwindowgeometry --shell "$id")"
  at() {
    local w=$WIDTH h=$HEIGHT pw ph
    if ((w * 3 <= h * 4)); then pw=$w; ph=$((w * 3 / 4)); else ph=$h; pw=$((h * 4 / 3)); fi
    echo $(( (w - pw) / 2 + ($1 * pw + pw / 2) / 640 )) $(( (h - ph) / 2 + ($2 * ph + ph / 2) / 350 ))
  }
  # A key ends the opening tune; the menu is then ready for the mouse.
  xdotool windowfocus --sync "$id" 2>/dev/null || true
  xdotool key space
  sleep 2
  xdotool mousemove --window "$id" $(at 580 50) click 1
  sleep 1
  xdotool mousemove --window "$id" $(at 235 212) click 1
  for _ in $(seq 150); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    echo "the program did not leave after the clicks"
    exit 1
  fi
  wait "$pid"' _ "$work" "$build/khosob" || { echo "window clicks: FAILED"; exit 1; }
echo "window clicks: ok"
