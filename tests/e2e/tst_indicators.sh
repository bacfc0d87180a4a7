#!/usr/bin/env bash
# The indicators a question measures ("#CODE" lines) kept by encode, decode,
# check, Aiken and the spreadsheet's import and export, never shown on the
# question page;
# the report scored again by --key, --drop and KEYS.CSV, with the
# indicators' part, their grade-book CSV and the B index.
set -uo pipefail
e2e_go_on=1
source "$(dirname "$0")/lib.sh" "$@"

mkdir -p "$work/d"
cp "$source/data/TITLE.VUD" "$work/d/"
# Three questions; the codes stand in the slot after the answers.
printf '%s\n' \
  "ข้อใดเป็นของแข็ง" "ก. น้ำแข็ง" "ข. น้ำ" "ค. ไอน้ำ" "#ว2.1-ม.2/3" "" "" "" "" "ก" \
  "ข้อใดเป็นของเหลว" "ก. เหล็ก" "ข. ไม้" "ค. น้ำมัน" "#ว2.1-ม.2/3 #ว2.1-ม.2/4" "" "" "" "" "ข" \
  "ข้อใดเป็นแก๊ส" "ก. หิน" "ข. ทราย" "ค. ไอน้ำ" "#ว2.1-ม.2/4" "" "" "" "" "ค" >"$work/t.txt"
"$tool" encode "$work/t.txt" "$work/d/SCI.TST" 2>/dev/null || fail "encode"
"$tool" decode "$work/d/SCI.TST" "$work/back.txt" || fail "decode"
cmp -s "$work/t.txt" "$work/back.txt" || fail "encode and decode changed an indicator line"
"$tool" check "$work/d/SCI.TST" >"$work/check-said" || fail "check of indicator lines: $(cat "$work/check-said")"

# Aiken out and in again, and a spreadsheet with a column indicators: the
# codes come back in the slot after the answers.
"$tool" to-aiken "$work/d/SCI.TST" "$work/t.aiken" 2>/dev/null || fail "to-aiken"
grep -qx "#ว2.1-ม.2/3 #ว2.1-ม.2/4" "$work/t.aiken" || fail "to-aiken lost the codes: $(cat "$work/t.aiken")"
"$tool" from-aiken "$work/t.aiken" "$work/a.TST" 2>/dev/null || fail "from-aiken"
"$tool" decode "$work/a.TST" "$work/a.txt"
# (Aiken labels the answers A to E.)
[ "$(sed -n '5p;15p;25p' "$work/a.txt")" = "$(sed -n '5p;15p;25p' "$work/t.txt")" ] ||
  fail "Aiken out and in moved the codes: $(diff "$work/t.txt" "$work/a.txt")"
printf '%s\r\n' "question,answer1,answer2,answer3,key,indicators" \
  "ข้อใดเป็นของแข็ง,น้ำแข็ง,น้ำ,ไอน้ำ,ก,ว2.1-ม.2/3" \
  "ข้อใดเป็นของเหลว,เหล็ก,ไม้,น้ำมัน,ข,\"ว2.1-ม.2/3, ว2.1-ม.2/4\"" \
  "ข้อใดเป็นแก๊ส,หิน,ทราย,ไอน้ำ,ค,#ว2.1-ม.2/4" >"$work/t.csv"
"$tool" from-csv "$work/t.csv" "$work/c.TST" 2>/dev/null || fail "from-csv"
"$tool" decode "$work/c.TST" "$work/c.txt"
cmp -s "$work/t.txt" "$work/c.txt" || fail "from-csv placed the codes otherwise: $(diff "$work/t.txt" "$work/c.txt")"

# to-csv writes them in the column indicators, and from-csv takes them back.
"$tool" to-csv "$work/d/SCI.TST" "$work/out.csv" || fail "to-csv"
grep -q ',ข,"#ว2.1-ม.2/3 #ว2.1-ม.2/4"'$'\r''$' "$work/out.csv" || fail "to-csv lost the codes: $(cat "$work/out.csv")"
"$tool" from-csv "$work/out.csv" "$work/o.TST" 2>/dev/null || fail "from-csv of to-csv"
"$tool" decode "$work/o.TST" "$work/o.txt"
cmp -s "$work/t.txt" "$work/o.txt" || fail "to-csv and from-csv changed the test: $(diff "$work/t.txt" "$work/o.txt")"

# The candidate never sees them: each page is the page with that line empty.
sed 's/^#ว.*$//' "$work/t.txt" >"$work/plain.txt"
mkdir -p "$work/p"
cp "$source/data/TITLE.VUD" "$work/p/"
printf 'shuffle-questions = no\n' | tee "$work/d/KHOSOB.INI" >"$work/p/KHOSOB.INI"
cp "$work/d/SCI.TST" "$work/d/MAIN.TST"
"$tool" encode "$work/plain.txt" "$work/p/MAIN.TST" 2>/dev/null
for dir in d p; do
  timeout 60 "$runner" --dir "$work/$dir" --shots "$work/shots-$dir" \
    --keys "Enter shot:q1 PgDn shot:q2 PgDn shot:q3" >/dev/null 2>&1
done
rm -f "$work/d/MAIN.TST" "$work/d/KHOSOB.INI"
rm -rf "$work/d/RESULTS"
for q in q1 q2 q3; do
  [ -s "$work/shots-d/$q.png" ] || fail "no shot $q"
  cmp -s "$work/shots-d/$q.png" "$work/shots-p/$q.png" || fail "the page $q shows its indicator line"
done

# Records of SCI.TST as it is, question 2 keyed ข (2) where ค (3) is right.
sha=$(sha256sum "$work/d/SCI.TST" | cut -c1-64)
header="format,started,ended,computer,user,student_id,test_file,test_sha256,questions,right,percent,band,seconds,answers,keys"
rec() { # rec ID MINUTE ANSWERS RIGHT PERCENT BAND
  printf '1,2026-01-05T09:00:00+07:00,2026-01-05T09:%02d:00+07:00,LAB-01,student,%s,SCI.TST,%s,3,%s,%s,%s,%d,%s,123\n' \
    "$2" "$1" "$sha" "$4" "$5" "$6" $(($2 * 60)) "$3"
}
mkdir "$work/d/RESULTS"
{
  printf '%s\n' "$header"
  rec 10001 1 133 2 67 4
  rec 10002 2 133 2 67 4
  rec 10003 3 123 3 100 1
  rec 10004 4 211 0 0 5
} >"$work/d/RESULTS/LAB-01.csv"

report() { # report EXPECTED-CODE ARGS...
  local want=$1 status=0
  shift
  "$tool" report --test "$work/d/SCI.TST" "$@" "$work/d/RESULTS" >"$work/out" 2>"$work/err" || status=$?
  [ "$status" -eq "$want" ] || fail "report $* gave exit $status, not $want: $(cat "$work/err")"
}
# As recorded: no change, no line about one, no second score.
report 0
grep -q "ตรวจให้คะแนนใหม่" "$work/out" && fail "a report without changes says it changed scores"
grep -q "^10001 .* 2/3 " "$work/out" || fail "the seen score: $(cat "$work/out")"

# By --key and by KEYS.CSV beside the test: the same report.
for how in option file; do
  if [ "$how" = option ]; then
    report 0 --key 2=ค --indicators "$work/ind-$how.csv" --html "$work/r-$how.html"
  else
    printf 'question,keys\r\n2,ค\r\n' >"$work/d/KEYS.CSV"
    report 0 --indicators "$work/ind-$how.csv" --html "$work/r-$how.html"
    rm "$work/d/KEYS.CSV"
    grep -q "KEYS.CSV changes the keys of 1 questions" "$work/err" || fail "KEYS.CSV not named: $(cat "$work/err")"
  fi
  cp "$work/out" "$work/out-$how"
  grep -q "^ตรวจให้คะแนนใหม่หลังสอบ: .* 3 คน" "$work/out" || fail "$how: no line of the change: $(head -8 "$work/out")"
  grep -q "^  ข้อ 2: เฉลยใหม่ ค (เดิมเฉลย ข; " "$work/out" || fail "$how: the change not said"
  grep -Eq "^10001 .* 3/3 .* 2/3$" "$work/out" || fail "$how: not both scores: $(grep ^10001 "$work/out")"
  grep -Eq "^10004 .* 0/3 .*[0-9]$" "$work/out" || fail "$how: an unchanged score shown twice"
  # Question 2 by ค: 2 of 4 right; the note says the key was changed.
  grep -Eq "^ +2 +ค +0\.50 .*เปลี่ยนเฉลยหลังสอบ \(เดิม ข\)" "$work/out" || fail "$how: item 2: $(grep -E '^ +2 ' "$work/out")"
  grep -q "^B ดัชนีอำนาจจำแนกแบบอิงเกณฑ์" "$work/out" || fail "$how: the B index's rule not stated"
  # The indicators by hand: X (1, 2): 100 100 50 0; Y (2, 3): the same.
  grep -Eq "^ว2.1-ม.2/3 +1, 2 +62\.50 +2/4 คน$" "$work/out" || fail "$how: indicator X: $(tail -4 "$work/out")"
  grep -Eq "^ว2.1-ม.2/4 +2, 3 +62\.50 +2/4 คน$" "$work/out" || fail "$how: indicator Y"
  printf '\xef\xbb\xbfstudent_id,name,class,"ว2.1-ม.2/3","ว2.1-ม.2/4"\r\n"10001","","",ผ่าน,ผ่าน\r\n"10002","","",ผ่าน,ผ่าน\r\n"10003","","",ไม่ผ่าน,ไม่ผ่าน\r\n"10004","","",ไม่ผ่าน,ไม่ผ่าน\r\n' >"$work/ind-want.csv"
  cmp -s "$work/ind-$how.csv" "$work/ind-want.csv" || fail "$how: the indicators' CSV: $(cat "$work/ind-$how.csv")"
  grep -q "<th>ว2.1-ม.2/3</th>" "$work/r-$how.html" || fail "$how: no indicator column on the page"
  grep -q "<th>คะแนนที่เห็น</th>" "$work/r-$how.html" || fail "$how: no seen score on the page"
done
# Both ways give the same report but for where the change came from.
strip() { sed '/^ไฟล์ข้อสอบฉบับ/d; s/; --key 2=ค)/)/; s/; [^;]*KEYS.CSV:2)/)/' "$1"; }
[ "$(strip "$work/out-option")" = "$(strip "$work/out-file")" ] ||
  fail "--key and KEYS.CSV give different reports: $(diff <(strip "$work/out-option") <(strip "$work/out-file"))"

# The records are never changed.
grep -q ",10001,SCI.TST,$sha,3,2,67,4," "$work/d/RESULTS/LAB-01.csv" || fail "the records were changed"

# --drop: question 3 left out of every score, its row kept and marked; at
# indicator-pass = 100 only full marks reach an indicator.
printf 'indicator-pass = 100\n' >"$work/d/KHOSOB.INI"
report 0 --drop 3
grep -Eq "^10003 .* 2/2 .* 3/3$" "$work/out" || fail "drop: $(grep ^10003 "$work/out")"
grep -Eq "^ +3 .*ตัดออกหลังสอบ ไม่นับคะแนน" "$work/out" || fail "drop: the row not marked"
grep -q "ร้อยละ 100 ของข้อ" "$work/out" || fail "indicator-pass not used"
rm "$work/d/KHOSOB.INI"

# What cannot be: a usage error, nothing written.
report 2 --key 2=จ
grep -q "question 2 offers 3 answers" "$work/err" || fail "a fifth answer of three: $(cat "$work/err")"
report 2 --key 9=ก
report 2 --key 2
report 2 --drop x
# Every question left out: nothing to score, nothing written.
report 2 --drop 1 --drop 2 --drop 3 --html "$work/none.html"
grep -q "every question is left out" "$work/err" || fail "all dropped: $(cat "$work/err")"
[ ! -e "$work/none.html" ] || fail "a refused report wrote its page"

passed
