#!/usr/bin/env bash
# An attempt cut short, at the next start: 200 cuts and kills at random
# moments resumed (attempt_resume.py); N twice writes it as not handed in,
# which the report lists apart; a changed test is refused and named; a
# journal that cannot be read is named and left alone; `resume = no` keeps
# every screen as it is without a journal.
set -uo pipefail
e2e_go_on=1
source "$(dirname "$0")/lib.sh" "$@"

[ -x "$runner" ] || { echo "FAIL: $runner is missing"; exit 1; }
# The journal lives in the user's data folder, outside the program's folder,
# where the Windows build's twin of a run cannot follow it from one run to
# the next: these runs are the Linux runner's own (tests/windows/resume.sh
# takes the Windows programs through a cut).
runner=${KHOSOB_TWIN_LINUX:-$runner}

python3 "$source/tests/e2e/attempt_resume.py" "$build" "$source" 150 50 ||
  fail "attempt_resume.py failed (its cases above)"

asked="มีการสอบที่ยังไม่ได้ส่งคำตอบค้างอยู่"
sure="ยืนยันว่าจะเริ่มทำข้อสอบใหม่ใช่ไหม"
changed="ทำข้อสอบต่อจากที่ค้างไว้ไม่ได้"
unreadable="อ่านบันทึกการสอบที่ค้างไว้ไม่ได้"

# A folder of its own (the journal's data folder in it) with a test of
# three questions, keys A, B, C, and KHOSOB.INI from $1.
new_folder() {
  d=$work/$1
  rm -rf "$d"
  mkdir -p "$d/data"
  cp "$source/data/TITLE.VUD" "$d/"
  for q in 1 2 3; do
    printf '%s\r\n' "Q$q" "A. one" "B. two" "C. three" "" "" "" "" "" "$(echo ABC | cut -c"$q")"
  done >"$d/MAIN.TST"
  printf '%b' "${2:-}" >"$d/KHOSOB.INI"
}
run() {
  XDG_DATA_HOME=$d/data timeout 60 "$runner" --dir "$d" --clock "$1" --trace "$d/trace" \
    --keys "$2" >"$d/out" 2>"$d/err"
  code=$?
}
texts() {
  cut -f2- "$d/trace" | grep '^text' | cut -f5
}
journals() {
  find "$d/data" -name '*.jnl' | wc -l
}

# --- N, then N again: a record not handed in, listed apart by the report ------
new_folder afresh 'shuffle-questions = no\n'
run "2026-01-05 09:00:00" "Enter Right Enter Right Right cut"
[ "$code" -eq 137 ] || fail "afresh: the cut ended with $code"
[ "$(journals)" -eq 1 ] || fail "afresh: $(journals) journals after the cut"
run "2026-01-05 09:30:00" "N N Esc Esc"
[ "$code" -eq 0 ] || fail "afresh: the next start ended with $code ($(cat "$d/err"))"
texts | grep -qx "$asked" || fail "afresh: not asked"
texts | grep -qx "$sure" || fail "afresh: N was not asked again"
[ "$(journals)" -eq 0 ] || fail "afresh: the journal stayed after N N"
[ -z "$(find "$d/data" -type f)" ] || fail "afresh: left behind: $(find "$d/data" -type f)"
line=$(tail -n +2 "$d/RESULTS/"*.csv | tr -d '\r')
IFS=, read -r format started ended _ _ _ _ _ questions right _ _ seconds answers keys resumed lost left left_seconds <<<"$line"
[ "$format,$questions,$answers,$resumed,$left,$left_seconds" = "2,3,12-,-1,0,0" ] ||
  fail "afresh: the record not handed in is $line"
# As in every record, the start is the end less the time taken.
[ $(($(date -d "$ended" +%s) - $(date -d "$started" +%s))) -eq "$seconds" ] ||
  fail "afresh: $started to $ended is not $seconds seconds"
"$tool" report "$d/MAIN.TST" "$d/RESULTS" >"$d/report" 2>"$d/report.err"
grep -q "an attempt cut short and not handed in\|ไม่ได้ส่งคำตอบ" "$d/report.err" ||
  fail "afresh: the report does not name the attempt not handed in: $(cat "$d/report.err")"
grep -q "จำนวนผู้สอบ (n): 1 คน" "$d/report" && fail "afresh: the attempt not handed in was scored"
# N, then Y: the attempt goes on after all.
new_folder second 'shuffle-questions = no\n'
run "2026-01-05 09:00:00" "Enter Right cut"
run "2026-01-05 09:30:00" "N Y Ctrl-C y Enter Esc Esc"
line=$(tail -n +2 "$d/RESULTS/"*.csv | tr -d '\r')
[ "$(echo "$line" | cut -d, -f14,16)" = "1--,1" ] || fail "N then Y: the record is $line"
[ -z "$(find "$d/data" -type f)" ] || fail "resumed: left behind: $(find "$d/data" -type f)"
IFS=, read -r _ started ended _ _ _ _ _ _ _ _ _ seconds _ <<<"$line"
[ $(($(date -d "$ended" +%s) - $(date -d "$started" +%s))) -eq "$seconds" ] ||
  fail "resumed: $started to $ended is not $seconds seconds (the time lost is apart)"

# --- The resumed attempt in the report's class list -----------------------------
"$tool" report "$d/MAIN.TST" "$d/RESULTS" >"$d/report" 2>&1
grep -Eq "ทำต่อ 1 ครั้ง เสียเวลา (29:5[0-9]|30:0[0-9])$" "$d/report" ||
  fail "the class list does not show the resume and the time lost: $(grep -A3 รายชื่อผู้สอบ "$d/report")"

# --- Whose attempt: a Thai login is shown as it reads -----------------------------
new_folder login 'shuffle-questions = no\n'
run "2026-01-05 09:00:00" "Enter Right cut"
journal=$(find "$d/data" -name '*.jnl')
# The journal sealed again as the program seals it, with another login.
body=$(sed -n '/^seal /q;p' "$journal" | sed 's/^user .*/user สมชาย/')
{ printf '%s\n' "$body"; printf 'seal %s\n' "$(printf '%s\n' "$body" | sha256sum | cut -d' ' -f1)"; } >"$journal"
run "2026-01-05 09:30:00" "Y Ctrl-C y Enter Esc Esc"
texts | grep -qx "ผู้สอบ: สมชาย" || fail "login: the Thai login is not shown as it reads: $(texts | grep ผู้สอบ)"

# --- A changed test: refused, named, and recorded as not handed in ---------------
new_folder changed
run "2026-01-05 09:00:00" "Enter Right cut"
printf '%s\r\n' "Q4" "A. one" "B. two" "" "" "" "" "" "" "A" >>"$d/MAIN.TST"
run "2026-01-05 09:30:00" "Enter Esc Esc"
texts | grep -qx "$changed" || fail "changed: not refused"
texts | grep -q "^ข้อสอบ: MAIN.TST ถูกแก้ไขหรือลบไปแล้ว" || fail "changed: the test is not named"
texts | grep -qx "$asked" && fail "changed: offered all the same"
[ "$(tail -n +2 "$d/RESULTS/"*.csv | cut -d, -f16)" = "-1" ] || fail "changed: not recorded as not handed in"
[ "$(journals)" -eq 0 ] || fail "changed: the journal stayed"

# --- A journal that cannot be read: named, left alone, and a new attempt goes on --
new_folder damaged
run "2026-01-05 09:00:00" "Enter Right cut"
journal=$(find "$d/data" -name '*.jnl')
printf 'x' | dd of="$journal" bs=1 seek=40 conv=notrunc 2>/dev/null
cp "$journal" "$d/journal.before"
run "2026-01-05 09:30:00" "Enter Enter Right Ctrl-C y Enter Esc Esc"
texts | grep -qx "$unreadable" || fail "damaged: not named"
texts | grep -qx "ไฟล์ $(basename "$journal")" || fail "damaged: the file is not named"
cmp -s "$journal" "$d/journal.before" || fail "damaged: the journal was touched"
[ "$(tail -n +2 "$d/RESULTS/"*.csv | wc -l)" -eq 1 ] || fail "damaged: the new attempt left no record"

# --- resume = no: every screen as without a journal -------------------------------
new_folder off 'resume = no\n'
run "2026-01-05 09:00:00" "Enter Right cut"
[ "$(journals)" -eq 0 ] || fail "resume = no: a journal was written"
run "2026-01-05 09:30:00" "Enter Right Ctrl-C y Enter Esc Esc"
cut -f2- "$d/trace" >"$d/with"
new_folder plain 'resume = no\n'
run "2026-01-05 09:30:00" "Enter Right Ctrl-C y Enter Esc Esc"
cut -f2- "$d/trace" >"$d/without"
cmp -s "$work/off/with" "$work/plain/without" || fail "resume = no: the screens differ"
# With resume on, a journal left by another program's cut is not offered
# either when the setting is off.
new_folder later
run "2026-01-05 09:00:00" "Enter Right cut"
printf 'resume = no\n' >"$d/KHOSOB.INI"
run "2026-01-05 09:30:00" "Enter Right Ctrl-C y Enter Esc Esc"
texts | grep -qx "$asked" && fail "resume = no: a journal was offered"

passed
