#!/usr/bin/env bash
# The window as a desktop shows it: titled "ข้อสอบ (khosob)" (the UTF-8 name
# that window managers read) and of the class "khosob" that the menu entry
# names, on a virtual X display. Skipped without the window program or Xvfb.
set -euo pipefail
source "$(dirname "$0")/lib.sh" "$@"
if [ ! -x "$build/khosob" ] || ! command -v xvfb-run >/dev/null || ! command -v xprop >/dev/null; then
  echo "window title: skipped (needs khosob, xvfb-run and xprop)"
  exit 0
fi
cp "$source/data/TITLE.VUD" "$source/data/HELP.TXT" "$source/data/MAIN.TST" "$work/"

# The program runs until the window's properties are read, then is ended.
xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" env SDL_AUDIODRIVER=dummy bash -c '
  cd "$1" && "$2" >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 100); do
    id=$(xwininfo -root -tree | awk "/\\(\"khosob\" \"khosob\"\\)/ { print \$1; exit }")
    [ -n "$id" ] && break
    sleep 0.1
  done
  if [ -n "$id" ]; then xprop -id "$id" _NET_WM_NAME WM_CLASS >"$1/props"; fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true' _ "$work" "$build/khosob"

[ -s "$work/props" ] || { echo "window title: no window of the class khosob appeared"; exit 1; }
grep -qx '_NET_WM_NAME(UTF8_STRING) = "ข้อสอบ (khosob)"' "$work/props" ||
  { echo "window title: not ข้อสอบ (khosob):"; cat "$work/props"; exit 1; }
grep -qx 'WM_CLASS(STRING) = "khosob", "khosob"' "$work/props" ||
  { echo "window title: the class is not the menu entry's StartupWMClass:"; cat "$work/props"; exit 1; }
grep -qx "StartupWMClass=khosob" "$source/packaging/khosob.desktop" ||
  { echo "window title: the menu entry names another window class"; exit 1; }
echo "window title: ok"
