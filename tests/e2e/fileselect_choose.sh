#!/usr/bin/env bash
# Choosing another test file from the main menu, as a user does it: the list
# of the folder's tests, a name typed in small letters, a name that is not
# there, the way back with 0, and a folder that refuses the probe file
# (a box that says so, then the choice as usual).
#   bash fileselect_choose.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
e2e_go_on=1
source "$(dirname "$0")/lib.sh" "$@"


[ -x "$runner" ] || { echo "FAIL: $runner is missing"; exit 1; }

# One question whose right answer is A.
question() {
  printf '%s\r\n' "$1" "A. yes" "B. no" "" "" "" "" "" "" "A"
}

# A folder with the title picture and a few tests in mixed case.
new_folder() {
  rm -rf "$work/d"
  mkdir -p "$work/d"
  cp "$source/data/TITLE.VUD" "$work/d/"
  question "main question" >"$work/d/MAIN.TST"
  question "other question" >"$work/d/other.tst"
  : >"$work/d/Beta.TST"
  : >"$work/d/.hidden.tst"
  : >"$work/d/NOTES.TXT"
  mkdir "$work/d/FOLDER.TST"
}

# Runs the program in the folder with the keys; the trace is kept.
run() {
  "$runner" --dir "$work/d" --trace "$work/trace" --shots "$work/shots" --keys "$1" \
    >"$work/out" 2>"$work/err"
  code=$?
}

# The texts drawn, one per line, as "X Y TEXT".
texts() {
  awk -F'\t' '$2 == "text" { print $3, $4, $6 }' "$work/trace"
}

expect_text() {
  texts | grep -xF -- "$1" >/dev/null || fail "$2: no text '$1'"
}

# The first key comes when the menu waits for one, after the opening tune;
# item 2 is one step to the right.
to_selection="Right Enter"

# A name in small letters selects the file; the menu comes back with item 1,
# so Enter at once runs the chosen test.
new_folder
run "$to_selection shot:select type:other Enter Enter Ctrl-C y Enter Esc Esc"
[ "$code" -eq 0 ] || fail "choose: exit code $code ($(cat "$work/err"))"
[ -f "$work/d/DUMMY.FIL" ] && [ ! -s "$work/d/DUMMY.FIL" ] || fail "choose: no empty DUMMY.FIL"
# The list: sorted, in capitals, without the extension, the folder included,
# the hidden file and the other extension left out.
list=$(texts | awk '$2 >= 177 && $2 <= 297 && $1 ~ /^(20|146|272|398|524)$/' | head -4)
[ "$list" = "20 177 BETA
146 177 FOLDER
272 177 MAIN
398 177 OTHER" ] || fail "choose: the list is '$list'"
texts | grep "HIDDEN\|NOTES" >/dev/null && fail "choose: a hidden file or another extension is listed"
grep -q "other question" "$work/trace" || fail "choose: the chosen test did not run"
expect_text "105 14 OTHER.TST" "choose: the header names the chosen file"
size=$(od -An -tu1 -j16 -N8 "$work/shots/select.png" | awk '{print $3 * 256 + $4 "x" $7 * 256 + $8}')
[ "$size" = "640x350" ] || fail "choose: the shot is $size"

# A name that is not there: the box, then 0 goes back with MAIN.TST still
# the current test (and item 2 still highlighted).
new_folder
run "$to_selection type:nothere Enter shot:notfound Enter 0 Enter Left Enter Ctrl-C y Enter Esc Esc"
[ "$code" -eq 0 ] || fail "not found: exit code $code ($(cat "$work/err"))"
grep -q "main question" "$work/trace" || fail "not found: MAIN.TST is no longer the test"
texts | grep "^130 115 nothere$" >/dev/null || fail "not found: the typed name was not erased"

# A probe file that cannot be written: a box says that the folder takes no
# files, and after Enter a test can still be chosen.
new_folder
: >"$work/d/DUMMY.FIL"
chmod 0444 "$work/d/DUMMY.FIL"
run "$to_selection shot:notwritable Enter type:other Enter Enter Ctrl-C y Enter Esc Esc"
[ "$code" -eq 0 ] || fail "read-only probe: exit code $code ($(cat "$work/err"))"
texts | grep "บันทึกผลสอบในโฟลเดอร์นี้ไม่ได้" >/dev/null || fail "read-only probe: no box that says why"
texts | grep "filename(" >/dev/null || fail "read-only probe: no selection screen after the box"
grep -q "other question" "$work/trace" || fail "read-only probe: the chosen test did not run"

passed
