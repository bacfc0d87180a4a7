#!/usr/bin/env bash
# khosob-tst as a teacher meets it: a file saved as TIS-620, with a
# byte-order mark or with invisible characters copied from the web is
# encoded; encode tells at once what check finds; decode refuses text that is
# UTF-8 already; from-aiken counts what it leaves out; and the signs of
# science and maths go through both ways and show on the question page.
set -euo pipefail
source "$(dirname "$0")/lib.sh" "$@"

# One question in UTF-8, its lines ended by CR LF.
question() { printf '%s\r\n' "$1" "ก. หนึ่ง" "ข. สอง" "ค. สาม" "" "" "" "" "" "ข"; }
question "ข้อใดถูก" >"$work/good.txt"
"$tool" encode "$work/good.txt" "$work/GOOD.TST"

# The same saved as TIS-620 (ข้อใดถูก, หนึ่ง, สอง, สาม byte by byte) is converted, with one note.
printf '\xa2\xe9\xcd\xe3\xb4\xb6\xd9\xa1\r\n\xa1. \xcb\xb9\xd6\xe8\xa7\r\n\xa2. \xca\xcd\xa7\r\n' >"$work/tis.txt"
printf '\xa4. \xca\xd2\xc1\r\n\r\n\r\n\r\n\r\n\r\n\xa2\r\n' >>"$work/tis.txt"
"$tool" encode "$work/tis.txt" "$work/TIS.TST" 2>"$work/err" || fail "TIS-620 refused: $(cat "$work/err")"
cmp "$work/GOOD.TST" "$work/TIS.TST" || fail "TIS-620 did not give the same test"
[ "$(grep -c . "$work/err")" -eq 1 ] && grep -q "TIS-620" "$work/err" ||
  fail "not one line about TIS-620: $(cat "$work/err")"
"$tool" encode --from tis-620 "$work/tis.txt" "$work/TIS2.TST" 2>"$work/err"
cmp "$work/GOOD.TST" "$work/TIS2.TST" || fail "--from tis-620 did not give the same test"
[ ! -s "$work/err" ] || fail "--from tis-620 is no surprise, yet: $(cat "$work/err")"
# Bytes that are neither UTF-8 nor TIS-620 are refused as before.
printf 'ok\r\n\x80\xa1\r\n' >"$work/other.txt"
status=0
"$tool" encode "$work/other.txt" "$work/OTHER.TST" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] && [ ! -e "$work/OTHER.TST" ] || fail "other bytes gave $status"
grep -q "other.txt:2:1: byte 0x80 is not UTF-8" "$work/err" || fail "$(cat "$work/err")"

# A byte-order mark is dropped without a word; invisible characters with one note.
{ printf '\xef\xbb\xbf'; cat "$work/good.txt"; } >"$work/bom.txt"
"$tool" encode "$work/bom.txt" "$work/BOM.TST" 2>"$work/err"
cmp "$work/GOOD.TST" "$work/BOM.TST" && [ ! -s "$work/err" ] || fail "the BOM: $(cat "$work/err")"
sed 's/ถูก/ถู\xe2\x80\x8bก/; s/สาม/ส\xe2\x80\x8cาม/' "$work/good.txt" >"$work/web.txt"
"$tool" encode "$work/web.txt" "$work/WEB.TST" 2>"$work/err"
cmp "$work/GOOD.TST" "$work/WEB.TST" || fail "invisible characters were kept"
[ "$(grep -c . "$work/err")" -eq 1 ] &&
  grep -q "web.txt:1: note: 2 invisible characters dropped (U+200B" "$work/err" ||
  fail "not one note on the invisible characters: $(cat "$work/err")"

# encode says at once what check finds, and still writes the test; a test
# that the program finds empty makes it exit with 1.
{ question "ข้อแรก"; printf '\r\n'; question "ข้อสอง"; } >"$work/blank.txt"
status=0
"$tool" encode "$work/blank.txt" "$work/BLANK.TST" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "encode of an empty test gave $status"
[ -s "$work/BLANK.TST" ] || fail "the empty test was not written"
grep -q "blank.txt:11: a blank line where question 2 must begin" "$work/err" ||
  fail "no word of the blank line: $(cat "$work/err")"
grep -q "BLANK.TST was written (decode turns it back into text), but the program finds the test empty" \
  "$work/err" || fail "$(cat "$work/err")"
{ "$tool" check "$work/BLANK.TST" || true; } | grep -q "BLANK.TST:11: a blank line where question 2" ||
  fail "check does not say the same"
# Findings that leave the questions shown keep exit 0.
{ question "ข้อแรก"; question "ข้อสอง" | sed '$s/.*/X\r/'; } >"$work/nokey.txt"
"$tool" encode "$work/nokey.txt" "$work/NOKEY.TST" 2>"$work/err" || fail "encode with a finding gave $?"
grep -q "NOKEY.TST was written: the program shows 2 questions; 1 finding" "$work/err" ||
  fail "$(cat "$work/err")"
# A help file has pages without keys: no word of keys, but of its name none either.
printf 'Title\r\nline\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n-\r\n' >"$work/help.txt"
"$tool" encode "$work/help.txt" "$work/HELP.TXT" 2>"$work/err"
[ ! -s "$work/err" ] || fail "the help file got notes: $(cat "$work/err")"
# The same text as a test with a name the selection screen cannot take.
"$tool" encode "$work/help.txt" "$work/ฟิสิกส์ม3.TST" 2>"$work/err"
grep -q "ฟิสิกส์ม3.TST: the selection screen cannot take this file's name" "$work/err" ||
  fail "no word of the name: $(cat "$work/err")"
grep -q "help.txt:10: the key line of question 1 begins with \"-\"" "$work/err" ||
  fail "no word of the key: $(cat "$work/err")"

# decode refuses UTF-8 text and writes nothing.
status=0
"$tool" decode "$work/good.txt" "$work/decoded.txt" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] && [ ! -e "$work/decoded.txt" ] || fail "decode of UTF-8 gave $status"
grep -q "UTF-8 text already" "$work/err" || fail "$(cat "$work/err")"

# from-aiken: 53 questions, 3 left out, and the summary counts them.
for i in $(seq 1 53); do printf 'Q%s\nA. a\nB. b\nC. c\nANSWER: A\n\n' "$i"; done >"$work/bank.txt"
status=0
"$tool" from-aiken "$work/bank.txt" "$work/BANK.TST" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "questions left out gave $status"
grep -q "this one and the 2 questions after it" "$work/err" || fail "$(cat "$work/err")"
grep -q "50 questions written, 3 left out" "$work/err" || fail "wrong count: $(cat "$work/err")"

# The signs: encoded to 0xF0 to 0xFB, decoded back, drawn on the question page.
printf '° ² ³ ÷ ± √ π ≤ ≥ ≠ … ½\n' | "$tool" encode | od -An -tx1 | tr -s ' \n' ' ' |
  grep -q "f0 20 f1 20 f2 20 f3 20 f4 20 f5 20 f6 20 f7 20 f8 20 f9 20 fa 20 fb 0a" ||
  fail "the signs did not encode to their codes"
mkdir "$work/d"
cp "$source/data/TITLE.VUD" "$work/d/"
printf '%s\n' "น้ำบริสุทธิ์เดือดที่อุณหภูมิกี่องศาเซลเซียส เมื่ออยู่ที่ระดับน้ำทะเล" \
  "ก. 0°C" "ข. 50°C" "ค. 100°C" "ง. 212°C" \
  "ถ้า x² = 9 และ x ≥ 0 แล้ว √x ÷ ½ มีค่าเท่าใด (π ≠ 3 และ ±1…)" "" "" "" "ค" >"$work/signs.txt"
"$tool" encode "$work/signs.txt" "$work/d/MAIN.TST" 2>"$work/err" || fail "$(cat "$work/err")"
"$tool" decode "$work/d/MAIN.TST" | cmp - "$work/signs.txt" || fail "the signs did not come back"
status=0
"$build/khosob-headless" --dir "$work/d" --trace "$work/trace" --shots "$work/shots" \
  --keys "Enter shot:page" >/dev/null 2>&1 || status=$?
[ "$status" -eq 3 ] && [ -s "$work/shots/page.png" ] || fail "no shot of the page: $status"
awk -F'\t' '$2 == "text" { print $6 }' "$work/trace" | grep -qxF "ก. 0°C" ||
  fail "the page did not draw the degree sign"
awk -F'\t' '$2 == "text" { print $6 }' "$work/trace" |
  grep -qxF "ถ้า x² = 9 และ x ≥ 0 แล้ว √x ÷ ½ มีค่าเท่าใด (π ≠ 3 และ ±1…)" ||
  fail "the page did not draw the signs"
echo "tst teacher: ok"
