#!/usr/bin/env bash
# khosob.exe under wine started as a Windows teacher starts it: from a
# shortcut whose working folder holds the class's files but not the
# program's, and by a double-click on a test in another folder (its path the
# one word of the command line). The program finds TITLE.VUD beside the
# .exe, starts on the test named (its record names it), keeps the number
# that slows the tune, and leaves no empty MAIN.TST behind.
#   bash start.sh BUILD_WIN_DIR SOURCE_DIR
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh" "$1"
source_dir=$(cd "$2" && pwd)
for tool in xvfb-run xwininfo xdotool; do
  command -v $tool >/dev/null || { echo "FAIL: the start test needs $tool"; exit 1; }
done
wine_prefix || { echo "FAIL: the wine prefix cannot be made"; exit 1; }
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winealsa.drv,winepulse.drv,wineoss.drv="
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The program's folder, as the zip unpacks it; the class's folders elsewhere.
mkdir -p "$work/program" "$work/class" "$work/tests" "$work/elsewhere"
cp "$win_build/khosob.exe" "$source_dir/data/TITLE.VUD" "$source_dir/data/HELP.TXT" "$work/program/"
printf '%s\r\n' "2 + 2 = ?" "A. 3" "B. 4" "C. 5" "" "" "" "" "" "B" >"$work/tests/SCIM2.TST"
printf '%s\r\n' "3 + 3 = ?" "A. 6" "B. 7" "C. 8" "" "" "" "" "" "A" >"$work/class/PHYS1.TST"

# Runs khosob.exe in folder $1 with the words after it, takes a test and
# leaves: the menu's first item, the test given up at once (its record
# kept), and the program left. "alive" when it did not end by itself.
run() {
  local folder=$1
  shift
  wineserver -k 2>/dev/null
  xvfb-run -a -s "-screen 0 800x600x24 -nolisten tcp" bash -c '
    cd "$1"
    shift
    wine "$@" >"$OLDPWD/out" 2>&1 &
    pid=$!
    for _ in $(seq 150); do
      id=$(xwininfo -root -tree | awk "/\\(\"khosob.exe\" / && /640x480/ { print \$1; exit }")
      [ -n "$id" ] && break
      sleep 0.1
    done
    [ -n "$id" ] || { echo "no window" >"$OLDPWD/state"; wineserver -k; exit 0; }
    sleep 3
    xdotool mousemove 320 240
    # The first key ends the tune if it still plays; the menu takes no space.
    for key in space Return ctrl+c y Return Escape Escape; do
      xdotool key $key 2>/dev/null
      sleep 0.7
    done
    for _ in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
    echo "alive $(kill -0 $pid 2>/dev/null && echo yes || echo no)" >"$OLDPWD/state"
    wineserver -k
    wait $pid 2>/dev/null' _ "$folder" "$@"
}

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
records() { cat "$1"/RESULTS/*.csv 2>/dev/null | grep -c ",$2,"; }

# A shortcut: the program's path, the working folder the class's.
(cd "$work" && run "$work/class" "$(win_path "$work/program/khosob.exe")")
grep -q "alive no" "$work/state" || fail "from a shortcut: the program did not end as asked ($(cat "$work/state"))"
[ -e "$work/class/MAIN.TST" ] && fail "from a shortcut: an empty MAIN.TST was left in the working folder"
[ -e "$work/class/TITLE.VUD" ] && fail "from a shortcut: a TITLE.VUD was made in the working folder"

# A double-click on a test: its path the one word, the working folder another.
(cd "$work" && run "$work/elsewhere" "$(win_path "$work/program/khosob.exe")" "$(win_path "$work/tests/SCIM2.TST")")
grep -q "alive no" "$work/state" || fail "on a test: the program did not end as asked ($(cat "$work/state"))"
[ "$(records "$work/tests" SCIM2.TST)" -eq 1 ] || fail "on a test: no record of SCIM2.TST beside it"
for d in elsewhere tests program; do
  [ -e "$work/$d/MAIN.TST" ] && fail "on a test: a MAIN.TST was made in $d"
done

# With a MAIN.TST of the class there, from the shortcut again, and the
# number that slows the tune as before: the session is taken and recorded
# (a program that had not found TITLE.VUD would have stopped at its start).
printf '%s\r\n' "1 + 1 = ?" "A. 2" "B. 3" "" "" "" "" "" "" "A" >"$work/class/MAIN.TST"
(cd "$work" && run "$work/class" "$(win_path "$work/program/khosob.exe")" 0)
grep -q "alive no" "$work/state" || fail "with the number 0: the program did not end as asked"
[ "$(records "$work/class" MAIN.TST)" -eq 1 ] ||
  fail "from a shortcut with the number 0: no record of the session in the working folder"
[ -s "$work/class/MAIN.TST" ] || fail "from a shortcut: the class's MAIN.TST was taken away"
[ "$failures" -eq 0 ] && echo "khosob.exe under wine: started from a shortcut, on a test and with a number"
[ "$failures" -eq 0 ]
