#!/usr/bin/env bash
# khosob-tst from-aiken and to-aiken: a question bank becomes a test the
# program reads cleanly, what cannot be written whole is named and left out,
# and the test becomes the same bank again.
set -euo pipefail
source "$(dirname "$0")/lib.sh" "$@"

cat >"$work/bank.txt" <<'BANK'
What is the capital of Thailand?
A. Chiang Mai
B. Bangkok
C. Phuket
ANSWER: B

ข้อใดคือความหมายของสำนวนน้ำขึ้นให้รีบตักซึ่งเป็นสำนวนที่ผู้ใหญ่ใช้สอนเด็กให้รู้จักใช้โอกาสที่ดีให้เป็นประโยชน์ก่อนที่โอกาสนั้นจะผ่านไป
A. ทำงานหนักจนเหนื่อยแล้วจึงพัก
B. มีโอกาสดีแล้วควรรีบทำ
C. รู้จักเก็บออมไว้ใช้ยามจำเป็น
D. ช่วยเหลือผู้อื่นเมื่อเขาเดือดร้อน
ANSWER: B
BANK
"$tool" from-aiken "$work/bank.txt" "$work/BANK.TST" 2>"$work/err" || fail "$(cat "$work/err")"
"$tool" check "$work/BANK.TST" >"$work/out" || fail "the made test has findings: $(cat "$work/out")"
grep -q "shows 2 questions" "$work/out" || fail "$(cat "$work/out")"
[ "$(wc -l <"$work/BANK.TST")" -eq 20 ] || fail "not ten lines a question"
"$tool" to-aiken "$work/BANK.TST" "$work/back.txt"
cmp "$work/bank.txt" "$work/back.txt" || fail "the bank did not come back: $(diff "$work/bank.txt" "$work/back.txt")"

# A question too long for the page is named and left out; the rest is written.
{
  cat "$work/bank.txt"
  printf '\n%s' "Long"
  for i in $(seq 1 150); do printf ' words'; done
  printf '\nA. a\nB. b\nC. c\nANSWER: A\n'
} >"$work/long.txt"
status=0
"$tool" from-aiken "$work/long.txt" "$work/LONG.TST" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "a question left out gave exit $status"
grep -q "long.txt:14: question left out: .*nine" "$work/err" || fail "$(cat "$work/err")"
"$tool" check "$work/LONG.TST" | grep "shows 2 questions" >/dev/null || fail "the rest was not written"

# Nothing to write: nothing written.
printf 'no answers here\n' >"$work/none.txt"
status=0
"$tool" from-aiken "$work/none.txt" "$work/NONE.TST" 2>/dev/null || status=$?
[ "$status" -eq 1 ] && [ ! -e "$work/NONE.TST" ] || fail "an empty bank wrote a test"

# The output is never the input.
status=0
"$tool" to-aiken "$work/BANK.TST" "$work/BANK.TST" 2>/dev/null || status=$?
[ "$status" -eq 2 ] || fail "to-aiken over its input gave $status"
"$tool" check "$work/BANK.TST" >/dev/null || fail "the input was changed"
echo "tst aiken: ok"
