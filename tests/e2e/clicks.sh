#!/usr/bin/env bash
# A click or a tap is a key: a whole test taken with clicks only leaves the
# record the same test taken with keys leaves; a click beside every region,
# or where the previous page had a button, does nothing; the screens look as
# they did.
#   bash clicks.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
e2e_go_on=1
source "$(dirname "$0")/lib.sh" "$@"
[ -x "$runner" ] || { echo "FAIL: $runner is missing"; exit 1; }

# Three questions; the right answers are B, A and C.
three_questions() {
  printf '%s\r\n' "2 + 2 = ?" "A. 3" "B. 4" "C. 5" "" "" "" "" "" "B" \
    "3 + 3 = ?" "A. 6" "B. 7" "C. 8" "" "" "" "" "" "A" \
    "4 + 4 = ?" "A. 6" "B. 7" "C. 8" "" "" "" "" "" "C"
}

# Runs a script in a fresh folder NAME; the trace stays in NAME/trace.
run() {
  local name=$1 mono=$2
  shift 2
  mkdir -p "$work/$name/shots"
  cp "$source/data/TITLE.VUD" "$source/data/HELP.TXT" "$work/$name/"
  three_questions >"$work/$name/MAIN.TST"
  "$runner" $mono --dir "$work/$name" --trace "$work/$name/trace" --shots "$work/$name/shots" \
    --keys "wait:20000 $*" >/dev/null 2>&1
}
# The record's columns that do not tell the time.
answers_of() { tail -n1 "$work/$1"/RESULTS/*.csv | cut -d, -f4-12,14,15; }

for mono in "" --mono; do
  # Keys: the first item, B on question 1, next, A (the strip's first place),
  # next, C, hand in, yes, the results' Enter, leave, leave.
  run keys$mono "$mono" Enter Right Right Enter Right Enter Right Right Right Ctrl-C y Enter Esc Esc
  # Clicks: the menu's first item, the answer boxes, the legend's Enter, an
  # answer's line of text, the legend's Ctrl-C, the dialog's Y, the results'
  # Enter, then Esc and Esc. In mono the page is 720 wide and the program
  # draws 40 pixels in.
  dx=0
  [ -z "$mono" ] || dx=40
  c() { echo "click:$(($1 + dx)),$2"; }
  run clicks$mono "$mono" "$(c 50 50)" "$(c 195 304)" "$(c 200 330)" "$(c 150 304)" \
    "$(c 200 330)" "$(c 300 130)" "$(c 600 330)" "$(c 250 212)" "$(c 250 272)" Esc Esc
  [ -n "$(answers_of keys$mono)" ] || fail "$mono: the keys left no record"
  [ "$(answers_of clicks$mono)" = "$(answers_of keys$mono)" ] ||
    fail "$mono: clicks and keys differ: $(answers_of clicks$mono) / $(answers_of keys$mono)"
  grep -q $'\tclick\t' "$work/clicks$mono/trace" || fail "$mono: the trace has no click lines"
  # What the screens drew is what the keys drew: the texts of the traces
  # are the same, line for line, once the clicks' own lines are left out.
  diff <(grep -v $'\tclick\t' "$work/keys$mono/trace" | cut -f2-) \
    <(grep -v $'\tclick\t' "$work/clicks$mono/trace" | cut -f2-) >/dev/null ||
    fail "$mono: the clicks' screens differ from the keys' screens"
done

# A click beside every region does nothing; so does a click where the results'
# Enter was once the menu is back; the program then waits for a key.
run stale "" Enter click:5,200 click:250,304 Ctrl-C y click:250,272 click:250,272 click:630,200
grep -qP '\tclick\t5\t200\t-$' "$work/stale/trace" || fail "a click on the page's edge became a key"
[ "$(grep -cP '\tclick\t250\t272\tEnter$' "$work/stale/trace")" = 1 ] ||
  fail "the results' Enter answered other than once"
grep -qP '\tclick\t250\t272\t-$' "$work/stale/trace" ||
  fail "the results' Enter still answered on the menu"
grep -qP '\tclick\t630\t200\t-$' "$work/stale/trace" || fail "a click on the menu's picture became a key"
# The run ends only as a script does, waiting for a key.
[ "$(grep $'\texit\t' "$work/stale/trace" | cut -f3)" = 3 ] || fail "stray clicks ended the program"

# A click during the opening tune ends it as a key does, wherever it lands:
# the tune stops where the blank stops it, and the menu is the same.
tune_run() {
  mkdir -p "$work/$1"
  cp "$source/data/TITLE.VUD" "$source/data/HELP.TXT" "$work/$1/"
  three_questions >"$work/$1/MAIN.TST"
  "$runner" --dir "$work/$1" --trace "$work/$1/trace" --keys "wait:1500 $2 wait:500 Right" \
    >/dev/null 2>&1
}
tune_run tune-key Space
full=$(grep -c $'\tsound\t' "$work/stale/trace")
for at in 300,200 5,340; do
  tune_run "tune-click-$at" "click:$at"
  grep -qP "^1500\tclick\t${at/,/\\t}\tSpace$" "$work/tune-click-$at/trace" ||
    fail "a click at $at during the tune: $(grep -P '\tclick\t' "$work/tune-click-$at/trace")"
  diff <(cut -f2- "$work/tune-key/trace") \
    <(grep -v $'\tclick\t' "$work/tune-click-$at/trace" | cut -f2-) >/dev/null ||
    fail "a click at $at during the tune did other than the blank"
done
[ "$(grep -c $'\tsound\t' "$work/tune-key/trace")" -lt "$full" ] || fail "the blank did not end the tune"

# The help's pages turn with a tap on their lower and upper halves.
run help "" F1 wait:3000 click:300,250 click:300,250 click:300,100 shot:help
grep -qP '\tclick\t300\t250\tPgDn$' "$work/help/trace" || fail "the help's lower half is no PgDn"
grep -qP '\tclick\t300\t100\tPgUp$' "$work/help/trace" || fail "the help's upper half is no PgUp"

# The selection screen: a tap on a listed test chooses it, whatever was typed.
mkdir -p "$work/pick"
three_questions >"$work/pick/QUIZ.TST"
run pick "" Right Enter type:XY click:30,181 shot:after
grep -qP '\tclick\t30\t181\tBackspace Backspace [A-Z]' "$work/pick/trace" ||
  fail "a tap on the list's entry did not clear the field: $(grep -P '\tclick\t30\t181' "$work/pick/trace")"

passed
