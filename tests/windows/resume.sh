#!/usr/bin/env bash
# An attempt cut short on Windows, under wine: khosob-headless.exe cut by its
# key script keeps the attempt's journal in %LOCALAPPDATA%\khosob\journal,
# and its next start offers it; Y goes on and the record says it was
# resumed with the answers given. Then khosob.exe on a virtual display,
# killed in the middle of a test: its next start asks before the menu, and
# Y and the hand-in write the record of the resumed attempt.
#   bash resume.sh BUILD_WIN_DIR SOURCE_DIR
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh" "$1"
source_dir=$(cd "$2" && pwd)
wine_prefix || { echo "FAIL: the wine prefix cannot be made"; exit 1; }
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winealsa.drv,winepulse.drv,wineoss.drv="
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: resume: $*"
  failures=$((failures + 1))
}

new_folder() {
  d=$work/$1
  mkdir -p "$d"
  cp "$source_dir/data/TITLE.VUD" "$source_dir/data/HELP.TXT" "$d/"
  for q in 1 2 3; do
    printf '%s\r\n' "Question $q" "A. one" "B. two" "C. three" "" "" "" "" "" "A"
  done >"$d/MAIN.TST"
  printf 'shuffle-questions = no\r\n%s' "${2:-}" >"$d/KHOSOB.INI"
}
journals() {
  find "$WINEPREFIX/drive_c/users" -name '*.jnl' -path '*khosob*journal*' 2>/dev/null | wc -l
}
record() {
  tail -n +2 "$d"/RESULTS/*.csv 2>/dev/null | tr -d '\r'
}

# --- khosob-headless.exe: cut, then resumed ------------------------------------
new_folder headless 'time-limit = 10\r\n'
before=$(journals)
(cd "$d" && wine "$win_build/khosob-headless.exe" --clock "2026-01-05 09:00:00" \
  --keys "Enter Right Enter Right Right wait:3000 cut" >/dev/null 2>&1)
code=$?
[ "$code" -eq 137 ] || fail "the cut ended khosob-headless.exe with $code, not 137"
[ "$(journals)" -eq $((before + 1)) ] || fail "no journal in %LOCALAPPDATA% after the cut"
(cd "$d" && wine "$win_build/khosob-headless.exe" --clock "2026-01-05 10:00:00" \
  --trace trace --keys "Y Ctrl-C y Enter Esc Esc" >/dev/null 2>&1)
code=$?
[ "$code" -eq 0 ] || fail "the resumed run ended with $code"
grep -q "มีการสอบที่ยังไม่ได้ส่งคำตอบค้างอยู่" "$d/trace" 2>/dev/null || fail "the headless start did not ask"
line=$(record)
[ "$(echo "$line" | cut -d, -f14,16)" = "12-,1" ] || fail "the headless record is $line"
[ "$(journals)" -eq "$before" ] || fail "the journal stayed after the record"

# --- khosob.exe: killed in a test, asked at the next start -----------------------
if command -v xvfb-run >/dev/null && command -v xdotool >/dev/null && command -v xwininfo >/dev/null; then
  new_folder window
  wineserver -k 2>/dev/null
  xvfb-run -a -s "-screen 0 800x600x24 -nolisten tcp" bash -c '
    cd "$1"
    start() {
      wine "$2" >out 2>err &
      pid=$!
      for _ in $(seq 150); do
        id=$(xwininfo -root -tree | awk "/\\(\"khosob.exe\" / && /640x480/ { print \$1; exit }")
        [ -n "$id" ] && break
        sleep 0.1
      done
      [ -n "$id" ] || echo "no window" >>state
      sleep 2
      xdotool mousemove 320 240 key space
      sleep 1
    }
    start "$@"
    xdotool key Return
    sleep 3.5
    xdotool key Right
    sleep 1
    # As the power goes: nothing of the program runs after it.
    kill -9 "$pid"
    wait "$pid" 2>/dev/null
    wineserver -k
    echo "killed" >>state
    start "$@"
    xdotool key y
    sleep 1.5
    xdotool key ctrl+c
    sleep 1
    xdotool key y
    sleep 1.5
    xdotool key Return
    sleep 1
    kill "$pid" 2>/dev/null
    wineserver -k' _ "$d" "$win_build/khosob.exe" >/dev/null 2>&1
  grep -q "no window" "$d/state" 2>/dev/null && fail "the window did not appear"
  line=$(record)
  [ "$(echo "$line" | cut -d, -f14,16)" = "1--,1" ] ||
    fail "the window's resumed record is '$line' (want the answer given before the kill, resumed 1)"
else
  echo "resume: the window's case skipped (needs xvfb-run, xdotool and xwininfo)"
fi

if [ "$failures" -gt 0 ]; then
  echo "resume: $failures failed"
  exit 1
fi
echo "resume: ok"
