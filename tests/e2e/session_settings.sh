#!/usr/bin/env bash
# What KHOSOB.INI sets for a session, as a lab meets it: a test that runs out
# of time, answers that change places, and questions drawn from a bank, each
# read back from the results record.
#   bash session_settings.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
e2e_go_on=1
source "$(dirname "$0")/lib.sh" "$@"

[ -x "$runner" ] || { echo "FAIL: $runner is missing"; exit 1; }

# A question whose answer texts name their place in the file: "A. file1" ...
# Its key is the file's answer 2.
question() {
  printf '%s\r\n' "$1" "A. file1" "B. file2" "C. file3" "D. file4" "" "" "" "" "B"
}

# A folder with the title, a test of $1 questions and KHOSOB.INI from stdin.
new_folder() {
  rm -rf "$work/d"
  mkdir -p "$work/d"
  cp "$source/data/TITLE.VUD" "$work/d/"
  for ((q = 1; q <= $1; q++)); do question "Q$q"; done >"$work/d/MAIN.TST"
  cat >"$work/d/KHOSOB.INI"
}

# In virtual time a wait that polls instead of sleeping never sees the clock
# move: such a run would go on for ever, so each is cut off after a minute.
run() {
  timeout 60 "$runner" --dir "$work/d" --trace "$work/trace" --keys "$1" >"$work/out" 2>"$work/err"
  code=$?
  [ "$code" -ne 124 ] || echo "the program was still running after a minute" >>"$work/err"
}
# The same with the script in a file: a long one is more than a Windows
# command line holds.
run_file() {
  printf '%s\n' "$1" >"$work/keys"
  timeout 60 "$runner" --dir "$work/d" --trace "$work/trace" --keys-file "$work/keys" \
    >"$work/out" 2>"$work/err"
  code=$?
  [ "$code" -ne 124 ] || echo "the program was still running after a minute" >>"$work/err"
}

# The trace's events without the time: "text X Y COLOUR TEXT", "sound HZ", ...
events() {
  cut -f2- "$work/trace" | tr '\t' ' '
}
# The line number (in the trace) of the first event matching the pattern.
first() {
  events | grep -n -m1 -- "$1" | cut -d: -f1
}
ms_at() {
  sed -n "${1}p" "$work/trace" | cut -f1
}

records() {
  cat "$work"/d/RESULTS/*.csv 2>/dev/null | tail -n +2 | tr -d '\r'
}
field() {
  echo "$1" | cut -d, -f"$2"
}

# --- Six minutes, and nobody ends the test -----------------------------------
new_folder 3 <<<"time-limit = 6"
TIMEFORMAT='%U %S'
{ time run "Enter Right wait:400000 Enter Esc Esc"; } 2>"$work/cpu"
[ "$code" -eq 0 ] || fail "time-out: exit code $code ($(cat "$work/err"))"
events | grep -x "text 30 75 0 เวลาสอบ 6 นาที" >/dev/null || fail "time-out: the intro does not tell the limit"
start=$(first "^text 432 14 0 เหลือเวลา 06:00$")
five=$(first "^text 432 14 4 เหลือเวลา 05:00$")
one=$(first "^text 432 14 4 เหลือเวลา 01:00$")
zero=$(first "^text 432 14 4 เหลือเวลา 00:00$")
panel=$(first "หมดเวลาทำข้อสอบแล้ว")
results=$(first "สรุปผลการสอบ")
if [ -n "$start" ] && [ -n "$five" ] && [ -n "$one" ] && [ -n "$zero" ] && [ -n "$panel" ] &&
  [ -n "$results" ]; then
  [ $(($(ms_at "$five") - $(ms_at "$start"))) -eq 60000 ] || fail "time-out: 05:00 not a minute in"
  [ $(($(ms_at "$zero") - $(ms_at "$start"))) -eq 360000 ] || fail "time-out: 00:00 not at six minutes"
  sed -n "$((five + 1))p;$((one + 1))p" "$work/trace" | grep -c $'\tsound\t' | grep -x 2 >/dev/null ||
    fail "time-out: no beep at five and at one minute"
  [ "$zero" -lt "$panel" ] && [ "$panel" -lt "$results" ] || fail "time-out: not panel, then results"
  [ $(($(ms_at "$results") - $(ms_at "$panel"))) -ge 2000 ] || fail "time-out: the panel did not stay"
else
  fail "time-out: start '$start' five '$five' one '$one' zero '$zero' panel '$panel' results '$results'"
fi
events | grep "ใช้เวลา.6 นาที 0 วินาที" >/dev/null || fail "time-out: the results do not show the limit"
line=$(records | tail -1)
[ "$(field "$line" 13)" = 360 ] || fail "time-out: the record's seconds: $line"
# The answer highlighted on the open page counts; the others were never given.
answers=$(field "$line" 14)
[ "${#answers}" -eq 3 ] && [ "$(echo "$answers" | tr -d -- -)" = 1 ] ||
  fail "time-out: the record's answers: $line"
# Six virtual minutes of waiting cost no more real work than a session ended
# at once, beside which it is measured (with room for a busy machine).
{ time run "Enter Right Ctrl-C y Enter Esc Esc"; } 2>"$work/cpu-quick"
read -r user sys <"$work/cpu"
read -r quick_user quick_sys <"$work/cpu-quick"
awk -v u="$user" -v s="$sys" -v qu="$quick_user" -v qs="$quick_sys" \
  'BEGIN { exit !(u + s <= 4 * (qu + qs) + 0.5) }' ||
  fail "time-out: the run took $user s user and $sys s system time, a quick one $quick_user s and $quick_sys s"

# --- Shuffled answers: the record tells the file's places --------------------
new_folder 5 <<<"shuffle-answers = yes"
# The first answer on every page; five pages, then the end.
run "Enter Right Enter Right Enter Right Enter Right Enter Right Enter Ctrl-C y Enter Esc Esc"
[ "$code" -eq 0 ] || fail "shuffle: exit code $code ($(cat "$work/err"))"
# What stood under label A on each question's page: "Qn fileK".
expected=$(events | awk '$1 == "text" && $2 == 18 && $3 == 45 { q = substr($5, 2) }
  $1 == "text" && $2 == 42 && $3 == 73 { if (q != "") { a[q] = substr($6, 5); q = "" } }
  END { for (i = 1; i <= 5; i++) printf "%s", a[i] }')
line=$(records | tail -1)
[ "$(field "$line" 14)" = "$expected" ] ||
  fail "shuffle: answers $(field "$line" 14), the pages showed $expected"
[ "$(field "$line" 15)" = "22222" ] || fail "shuffle: keys $(field "$line" 15)"
# The score is the file's: a question is right when file2 stood under A.
right=$(echo "$expected" | tr -cd 2 | wc -c)
[ "$(field "$line" 10)" = "$right" ] || fail "shuffle: right $(field "$line" 10), expected $right"
[ "$expected" != "11111" ] || fail "shuffle: no answer moved in five questions"

# --- 20 drawn from a bank of 200, over many sessions ---------------------------
# (Each question is left out of a session 9 times in 10: over 130 sessions the
# chance that some question never comes up is one in 5000.)
new_folder 200 <<<"questions = 20"
sessions=130
keys=""
for ((s = 1; s <= sessions; s++)); do
  keys+="Enter"
  for ((q = 1; q <= 20; q++)); do keys+=" Right Right Enter"; done
  keys+=" Ctrl-C y Enter wait:1357 "
done
run_file "$keys Esc Esc"
[ "$code" -eq 0 ] || fail "draw: exit code $code ($(cat "$work/err"))"
[ "$(records | wc -l)" -eq "$sessions" ] || fail "draw: $(records | wc -l) records"
# Each record: 20 questions, one place per question of the bank, the answer
# (the second, which is the key) for the twenty drawn and a dot elsewhere, so
# no question came twice; over all sessions every question came up.
problems=$(records | awk -F, '
  BEGIN { for (i = 1; i <= 200; i++) keys = keys "2" }
  {
    if ($9 != 20 || $10 != 20) print "questions " $9 ", right " $10
    if ($15 != keys) print "keys " $15
    if (length($14) != 200) print "answers of " length($14)
    a = $14
    drawn = gsub(/2/, "2", a)
    dots = gsub(/\./, ".", a)
    if (drawn != 20 || dots != 180) print drawn " answered and " dots " dots: " $14
    for (i = 1; i <= 200; i++) if (substr($14, i, 1) == "2") seen[i] = 1
  }
  END { n = 0; for (i in seen) n++; if (n != 200) print "only " n " of 200 questions came up" }')
[ -z "$problems" ] || fail "draw: $problems"

# --- The teacher's check reads the settings beside the test --------------------
tool="$(cd "$build" && pwd)/khosob-tst"
new_folder 3 <<<$'questions = 20\nshuffle-answers = yes'
printf '%s\r\n' "Q4" "A. one" "B. two" "C. all of the above" "" "" "" "" "" "B=" >>"$work/d/MAIN.TST"
(cd "$work/d" && "$tool" check MAIN.TST) >"$work/out" 2>&1
status=$?
[ "$status" -eq 1 ] || fail "check: exit code $status"
grep -q "^MAIN.TST:1: the file holds 4 questions, fewer than the 20" "$work/out" ||
  fail "check: no word on the small bank: $(cat "$work/out")"
grep -q '^MAIN.TST:31: note: question 4 keeps its answers in the file.s order: its key line ends' \
  "$work/out" || fail "check: no note on the marked question: $(cat "$work/out")"
grep -q "^MAIN.TST: the program shows 4 questions; 1 finding$" "$work/out" ||
  fail "check: the summary: $(tail -1 "$work/out")"

passed
