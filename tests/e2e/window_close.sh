#!/usr/bin/env bash
# Closing the window in the middle of a test asks first, as Ctrl-C does: on a
# virtual X display the window is asked to close (as its close button or
# Alt+F4 asks) while a question is shown; the program stays, N goes back to
# the question, a second close and Y end the test with its record, and a
# close on the menu ends the program at once with code 0. Skipped without
# the window program, Xvfb, xdotool or python3-xlib.
set -euo pipefail
source "$(dirname "$0")/lib.sh" "$@"
if [ ! -x "$build/khosob" ] || ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null ||
  ! /usr/bin/python3 -c 'import Xlib' 2>/dev/null; then
  echo "window close: skipped (needs khosob, xvfb-run, xdotool and python3-xlib)"
  exit 0
fi
cp "$source/data/TITLE.VUD" "$source/data/HELP.TXT" "$work/"
for q in 1 2 3; do
  printf '%s\r\n' "Question $q" "A. one" "B. two" "" "" "" "" "" "" "A"
done >"$work/MAIN.TST"

xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" env SDL_AUDIODRIVER=dummy bash -c '
  cd "$1" && "$2" >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 100); do
    id=$(xdotool search --class "^khosob$" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || { echo "no window"; kill "$pid"; exit 1; }
  # What the close button and Alt+F4 send: the window manager asks the
  # window to close.
  close_window() {
    /usr/bin/python3 - "$id" <<PY
import sys
from Xlib import X, display, protocol
d = display.Display()
w = d.create_resource_object("window", int(sys.argv[1]))
event = protocol.event.ClientMessage(
    window=w, client_type=d.intern_atom("WM_PROTOCOLS"),
    data=(32, [d.intern_atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
w.send_event(event, event_mask=0)
d.flush()
PY
  }
  alive() { kill -0 "$pid" 2>/dev/null; }
  sleep 1
  xdotool windowfocus --sync "$id" 2>/dev/null || true
  # The tune ends, the test begins; after its two seconds of intro a
  # question is shown.
  xdotool key space
  sleep 1
  xdotool key Return
  sleep 3
  close_window
  sleep 1
  alive || { echo "a close in the test ended the program without asking"; exit 1; }
  xdotool key n
  sleep 0.5
  close_window
  sleep 1
  alive || { echo "the second close in the test ended the program"; exit 1; }
  xdotool key y
  sleep 1
  alive || { echo "the program ended with the test"; exit 1; }
  ls "$1"/RESULTS/*.csv >/dev/null 2>&1 || { echo "the test ended by a close left no record"; exit 1; }
  # The results, then the menu: there a close ends the program at once.
  xdotool key Return
  sleep 1
  close_window
  for _ in $(seq 50); do
    alive || break
    sleep 0.1
  done
  if alive; then
    kill "$pid"
    echo "a close on the menu did not end the program"
    exit 1
  fi
  wait "$pid" || { echo "the program ended with code $?"; exit 1; }' _ "$work" "$build/khosob" ||
  { echo "window close: FAILED"; exit 1; }
echo "window close: ok"
