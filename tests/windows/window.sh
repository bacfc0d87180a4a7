#!/usr/bin/env bash
# khosob.exe under wine on a virtual X display: its window appears with the
# title "ข้อสอบ (khosob)", its first frame (the menu over the title picture)
# is seen in a screenshot, F1 opens the help and a click on the menu's middle
# item the file selection. Silent: wine is given no
# sound driver, and the program runs on without a sound device.
#   bash window.sh BUILD_WIN_DIR SOURCE_DIR [SHOT.png]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh" "$1"
source_dir=$(cd "$2" && pwd)
shot_out=${3:-}
for tool in xvfb-run xwininfo xdotool import; do
  command -v $tool >/dev/null || { echo "FAIL: the window test needs $tool"; exit 1; }
done
wine_prefix || { echo "FAIL: the wine prefix cannot be made"; exit 1; }
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winealsa.drv,winepulse.drv,wineoss.drv="
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$source_dir/data/TITLE.VUD" "$source_dir/data/HELP.TXT" "$source_dir/data/MAIN.TST" "$work/"

# The wine server of the earlier tests knows no display: this one starts its
# own inside the virtual display, and ends with it.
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
  [ -n "$id" ] || exit 0
  xwininfo -id "$id" >info
  # The opening tune takes its time; the menu is then at rest.
  sleep 3
  import -window "$id" first.png
  # The first key ends the tune if it still plays; the second opens the help.
  xdotool mousemove 320 240 key F1
  sleep 1
  xdotool key F1
  sleep 1.5
  import -window "$id" help.png
  # Back on the menu, a click on its middle item opens the file selection.
  xdotool key Escape
  sleep 1
  import -window "$id" menu.png
  xdotool mousemove --window "$id" 322 66 click 1
  sleep 1.5
  import -window "$id" select.png
  echo "alive $(kill -0 $pid 2>/dev/null && echo yes || echo no)" >state
  wineserver -k
  wait $pid 2>/dev/null' _ "$work" "$win_build/khosob.exe"

failures=0
[ -s "$work/info" ] || { echo "FAIL: no window of khosob.exe appeared"; cat "$work/err" 2>/dev/null | head; exit 1; }
grep -q 'xwininfo: Window id: .* "ข้อสอบ (khosob)"' "$work/info" ||
  { echo "FAIL: the window is not titled ข้อสอบ (khosob):"; head -2 "$work/info"; failures=$((failures + 1)); }
grep -q "alive yes" "$work/state" || { echo "FAIL: the program ended by itself"; failures=$((failures + 1)); }
[ -s "$work/err" ] && { echo "FAIL: the program wrote to standard error:"; head -5 "$work/err"; failures=$((failures + 1)); }
# The first frame: the menu's blue (0000AA) fills the picture's middle, and
# the picture fills the window in 4:3 with square corners of its own.
shots=("$work/first.png" "$work/help.png" "$work/menu.png" "$work/select.png")
/usr/bin/python3 - "${shots[@]}" <<'PY' || failures=$((failures + 1))
import sys
from PIL import Image
first = Image.open(sys.argv[1]).convert("RGB")
w, h = first.size
px = first.load()
blue = sum(1 for y in range(0, h, 4) for x in range(0, w, 4) if px[x, y] == (0, 0, 170))
share = blue / ((w // 4) * (h // 4))
ok = w == 640 and h == 480 and share > 0.4
print(f"first frame: {w}x{h}, {share:.0%} of it the menu's blue")
help_px = Image.open(sys.argv[2]).convert("RGB")
changed = sum(1 for y in range(0, h, 4) for x in range(0, w, 4)
              if help_px.getpixel((x, y)) != px[x, y])
print(f"after F1: {changed} of {(w // 4) * (h // 4)} sampled pixels changed")
if changed == 0:
    print("FAIL: F1 did not change the picture")
    ok = False
menu = Image.open(sys.argv[3]).convert("RGB")
select = Image.open(sys.argv[4]).convert("RGB")
clicked = sum(1 for y in range(0, h, 4) for x in range(0, w, 4)
              if menu.getpixel((x, y)) != select.getpixel((x, y)))
print(f"after a click on the menu's middle item: {clicked} sampled pixels changed")
if clicked < 1000:
    print("FAIL: the click did not open the file selection")
    ok = False
if not ok:
    print("FAIL: the first frame is not the menu in a 640x480 window, or a key or click did nothing")
sys.exit(0 if ok else 1)
PY
[ -z "$shot_out" ] || cp "$work/first.png" "$shot_out"
[ "$failures" -eq 0 ] && echo "window under wine: ok"
[ "$failures" -eq 0 ]
