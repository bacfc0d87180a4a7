#!/usr/bin/env bash
# khosob.exe under wine: closing its window in the middle of a test asks
# first, as Ctrl-C does. Alt+F4 while a question is shown leaves the program
# running, N goes back to the question, the window's close (what its close
# button sends) and Y end the test with its record, and Alt+F4 on the menu
# ends the program. Silent, as window.sh.
#   bash window_close.sh BUILD_WIN_DIR SOURCE_DIR
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh" "$1"
source_dir=$(cd "$2" && pwd)
for tool in xvfb-run xwininfo xdotool; do
  command -v $tool >/dev/null || { echo "FAIL: the window close test needs $tool"; exit 1; }
done
/usr/bin/python3 -c 'import Xlib' 2>/dev/null || { echo "FAIL: the window close test needs python3-xlib"; exit 1; }
wine_prefix || { echo "FAIL: the wine prefix cannot be made"; exit 1; }
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winealsa.drv,winepulse.drv,wineoss.drv="
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$source_dir/data/TITLE.VUD" "$source_dir/data/HELP.TXT" "$work/"
for q in 1 2 3; do
  printf '%s\r\n' "Question $q" "A. one" "B. two" "" "" "" "" "" "" "A"
done >"$work/MAIN.TST"

wineserver -k 2>/dev/null
xvfb-run -a -s "-screen 0 800x600x24 -nolisten tcp" bash -c '
  cd "$1"
  wine "$2" >out 2>err &
  pid=$!
  for _ in $(seq 150); do
    id=$(xwininfo -root -tree | awk "/\\(\"khosob.exe\" / && /640x480/ { print \$1; exit }")
    [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || { echo "no window"; exit 0; }
  close_window() {
    /usr/bin/python3 - "$id" <<PY
import sys
from Xlib import X, display, protocol
d = display.Display()
w = d.create_resource_object("window", int(sys.argv[1], 16))
event = protocol.event.ClientMessage(
    window=w, client_type=d.intern_atom("WM_PROTOCOLS"),
    data=(32, [d.intern_atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
w.send_event(event, event_mask=0)
d.flush()
PY
  }
  alive() { kill -0 "$pid" 2>/dev/null; }
  said() { echo "$1" >>state; }
  sleep 2
  xdotool mousemove 320 240 key space
  sleep 1
  xdotool key Return
  sleep 3.5
  # Twice: under wine on a display without a window manager the first
  # Alt+F4 the window gets does not reach it as one (on the menu too).
  xdotool key alt+F4
  sleep 0.5
  xdotool key alt+F4
  sleep 1.5
  alive && said "alive after Alt+F4 in the test"
  xdotool key n
  sleep 1
  close_window
  sleep 1.5
  alive && said "alive after the close in the test"
  xdotool key y
  sleep 1.5
  alive && said "alive after the test"
  ls RESULTS/*.csv >/dev/null 2>&1 && said "a record"
  xdotool key Return
  sleep 1.5
  xdotool key alt+F4
  for _ in $(seq 50); do
    alive || break
    sleep 0.1
  done
  alive || said "ended on the menu"
  wineserver -k
  wait $pid 2>/dev/null' _ "$work" "$win_build/khosob.exe"

failures=0
for want in "alive after Alt+F4 in the test" "alive after the close in the test" \
  "alive after the test" "a record" "ended on the menu"; do
  grep -qx "$want" "$work/state" 2>/dev/null || { echo "FAIL: not $want"; failures=$((failures + 1)); }
done
[ "$failures" -eq 0 ] && echo "windows window close: ok"
[ "$failures" -eq 0 ]
