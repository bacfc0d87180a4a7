#!/usr/bin/env bash
# khosob-tst report on a lab's results folder: the versions of a test kept
# apart, the roster joined, damaged lines named, the item CSV, the exit
# codes, and the page opened in headless Chromium with its figures in it.
set -euo pipefail
source "$(dirname "$0")/lib.sh" "$@"
run() { # run EXPECTED-CODE ARGS...: stdout in out, stderr in err
  local want=$1 status=0
  shift
  "$tool" report "$@" >"$work/out" 2>"$work/err" || status=$?
  [ "$status" -eq "$want" ] || fail "report $* gave exit $status, not $want: $(cat "$work/err")"
}

header="format,started,ended,computer,user,student_id,test_file,test_sha256,questions,right,percent,band,seconds,answers,keys"
sha_a=$(printf 'a%.0s' {1..64})
sha_b=$(printf 'b%.0s' {1..64})
# rec ID MINUTE ANSWERS RIGHT PERCENT BAND [SHA [FILE]]: keys 1234
rec() {
  printf '1,2026-01-05T09:00:00+07:00,2026-01-05T09:%02d:00+07:00,LAB-01,student,%s,%s,%s,4,%s,%s,%s,%d,%s,1234\n' \
    "$2" "$1" "${8:-T.TST}" "${7:-$sha_a}" "$4" "$5" "$6" $(($2 * 60)) "$3"
}

mkdir "$work/RESULTS"
{
  printf '\xef\xbb\xbf%s\r\n' "$header"
  rec 10001 1 1234 4 100 1
  rec 10002 2 1231 3 75 3
  rec 10003 3 1214 3 75 3
  printf '1,2026-01-05T09:04:00+07:00,cut short\n'
  rec 10004 4 1334 3 75 3
  rec 10005 5 2311 0 0 5
} >"$work/RESULTS/LAB-01.csv"
{
  printf '\xef\xbb\xbf%s\r\n' "$header"
  rec 20001 6 1234 4 100 1 "$sha_b"
  rec 20002 7 1111 1 25 5 "$sha_b"
} >"$work/RESULTS/LAB-02.csv"
{
  printf '%s\n' "format,started,ended,computer,seat"
  printf '3,2026-01-05T09:04:00+07:00,later\n'
} >"$work/RESULTS/LAB-03.csv"
printf '\xef\xbb\xbfstudent_id,name,class\r\n10002,สมหญิง รักเรียน,ม.3/1\r\n' >"$work/roster.csv"

# The version with the most records, the other kept apart; the damaged line
# and the file of a later format named.
run 0 --roster "$work/roster.csv" "$work/RESULTS"
grep -q "^รายงานผลการสอบ T.TST" "$work/out" || fail "no title: $(head -3 "$work/out")"
grep -q "จำนวนผู้สอบ (n): 5 คน" "$work/out" || fail "not 5 candidates: $(cat "$work/out")"
grep -q "ฉบับอื่นของไฟล์ข้อสอบนี้ 1 ฉบับ รวม 2 รายการ" "$work/out" || fail "other version not named"
grep -q "^  ฉบับ sha256 bbbbbbbbbbbb…  2 รายการ สอบระหว่าง 2026-01-05 09:00 ถึง 2026-01-05 09:07$" "$work/out" ||
  fail "the other version is not named in a line of its own: $(cat "$work/out")"
grep -q "^10002 *สมหญิง รักเรียน *ม.3/1 *3/4" "$work/out" || fail "roster not joined: $(cat "$work/out")"
grep -q "^10003 *3/4" "$work/out" || fail "a number without a roster entry not shown as it is"
grep -q "RESULTS/LAB-01.csv:5: 3 fields where a record has 15" "$work/err" ||
  fail "damaged line not named: $(cat "$work/err")"
grep -q "RESULTS/LAB-03.csv: results of format 3" "$work/err" || fail "later format not named"
grep -q "ค่าความเชื่อมั่น KR-20: 0\.[0-9][0-9]$" "$work/out" || fail "no KR-20 line"

# Two test files: each reported on standard output, but --csv needs --test.
{
  printf '%s\n' "$header"
  rec 30001 1 1234 4 100 1 "$sha_a" OTHER.TST
} >"$work/RESULTS/LAB-04.csv"
run 0 "$work/RESULTS"
[ "$(grep -c "^รายงานผลการสอบ " "$work/out")" -eq 2 ] || fail "not two reports"
run 2 --csv "$work/items.csv" "$work/RESULTS"
grep -q "OTHER.TST T.TST" "$work/err" || fail "the refusal names no test files: $(cat "$work/err")"
[ ! -e "$work/items.csv" ] || fail "a refused run wrote the CSV"
# With --test the other tests are left out, each named in a line.
cp "$source/data/MAIN.TST" "$work/MAIN.TST"
sha_main=$(sha256sum "$work/MAIN.TST" | cut -c1-64)
{
  printf '%s\n' "$header"
  # A record of all 18 questions: the report scores it by the file's keys.
  rec 40001 1 1234 4 100 1 "$sha_main" MAIN.TST |
    sed 's/,4,4,100,1,60,1234,1234$/,18,18,100,1,60,123412341234123412,123412341234123412/'
} >"$work/RESULTS/LAB-05.csv"
run 0 --test "$work/MAIN.TST" "$work/RESULTS"
for left in "OTHER.TST, another test, is left out (its records: 1)" "T.TST, another test, is left out (its records: 7)"; do
  grep -qF "$left" "$work/err" || fail "not named: $left: $(cat "$work/err")"
done
grep -q "MAIN.TST, another test" "$work/err" && fail "the test reported is named as left out"
rm "$work/RESULTS/LAB-05.csv" "$work/MAIN.TST"
rm "$work/RESULTS/LAB-04.csv"

# A version whose every record repeats an earlier one of another version
# is named as left out, not passed over without a word.
mkdir "$work/repeats"
{
  printf '%s\n' "$header"
  rec 10001 8 1234 4 100 1 "$sha_a"
  rec 10002 9 1234 4 100 1 "$sha_a"
  rec 10001 1 1231 3 75 3 "$sha_b" | sed 's/T09:00:00/T08:00:00/'
  rec 10002 2 1231 3 75 3 "$sha_b" | sed 's/T09:00:00/T08:00:00/'
} >"$work/repeats/LAB-01.csv"
run 1 "$work/repeats"
grep -qF "T.TST (sha256 aaaaaaaaaaaa…) is left out: each of its records repeats an earlier one" "$work/err" ||
  fail "the version left out is not named: $(cat "$work/err")"
grep -q "no readable record" "$work/err" && fail "records that were read called unreadable"

# --test takes the records of the file's present content only.
printf 'a test\n' >"$work/T.TST"
run 1 --test "$work/T.TST" "$work/RESULTS"
grep -q "no record of .*T.TST as it is now" "$work/err" || fail "no word of a missing version"

# Usage errors and nothing to report.
run 2
run 2 --bogus "$work/RESULTS"
run 2 --csv "$work/RESULTS/LAB-01.csv" "$work/RESULTS"
mkdir "$work/empty"
run 1 "$work/empty"
run 1 "$work/RESULTS/LAB-03.csv"

# A report that cannot be written has a code of its own, not that of
# records that cannot be read; the report on the screen is made all the same.
for option in --html --csv; do
  run 3 "$option" "$work/no-such-folder/report.out" "$work/RESULTS/LAB-01.csv"
  grep -q "no-such-folder/report.out" "$work/err" || fail "$option: the file not named: $(cat "$work/err")"
  grep -q "^รายงานผลการสอบ T.TST" "$work/out" || fail "$option: no report on the screen"
done

# The item CSV: byte-order mark, the columns, one row per question.
run 0 --csv "$work/items.csv" --html "$work/report.html" --roster "$work/roster.csv" \
  "$work/RESULTS/LAB-01.csv"
head -c 3 "$work/items.csv" | od -An -tx1 | grep -q "ef bb bf" || fail "CSV without BOM"
head -n 1 "$work/items.csv" | tr -d '\r\357\273\277' |
  grep -qx "question,key,p,r,choice1,choice2,choice3,choice4,choice5,unanswered,note,rasch_difficulty,rasch_se" ||
  fail "CSV header: $(head -n 1 "$work/items.csv")"
[ "$(wc -l <"$work/items.csv")" -eq 5 ] || fail "CSV rows: $(cat "$work/items.csv")"
# Question 2: right by 10001 10002 10003 of 5 -> p 0.60.
grep -q "^2,2,0.60," "$work/items.csv" || fail "CSV row 2: $(cat "$work/items.csv")"

# The page: nothing fetched, no script, and Chromium shows its figures.
if grep -Eiq '<script|<link|src=|url\(|@import|https?://' "$work/report.html"; then
  fail "the page refers to something outside itself"
fi
command -v chromium >/dev/null || fail "chromium is missing (scripts/deps.sh installs it)"
sandbox=()
[ "$(id -u)" -ne 0 ] || sandbox=(--no-sandbox)
profile=$(mktemp -d -p "$work")
timeout 60 chromium --headless --disable-gpu --no-first-run --disable-background-networking \
  --disable-component-update --disable-sync --user-data-dir="$profile" "${sandbox[@]}" \
  --dump-dom "file://$work/report.html" >"$work/dom.html" 2>"$work/chromium.err" ||
  fail "chromium could not open the page: $(tail -5 "$work/chromium.err")"
for want in "รายงานผลการสอบและการวิเคราะห์ข้อสอบรายข้อ" "T.TST" "<b>5</b><span>จำนวนผู้สอบ (n)" "สมหญิง รักเรียน" \
  "ม.3/1" "ความเชื่อมั่น KR-20" "<svg" "0.60" "บรรทัดที่ข้ามไป" "LAB-01.csv:5"; do
  grep -qF "$want" "$work/dom.html" || fail "the page as Chromium shows it lacks \"$want\""
done
# Records that khosob itself wrote, two sessions of the shipped test.
mkdir "$work/lab"
cp "$source/data/MAIN.TST" "$source/data/HELP.TXT" "$source/data/TITLE.VUD" "$work/lab/"
keys="wait:8000 Enter Right PgDn Right Right PgDn Ctrl-C y Enter Esc Esc"
# Two sessions at two times (the same session twice would be one record
# delivered twice, which counts once).
for at in "2026-01-05 09:00:00" "2026-01-05 10:00:00"; do
  "$build/khosob-headless" --dir "$work/lab" --clock "$at" --keys "$keys" >/dev/null 2>&1 || true
done
run 0 --test "$work/lab/MAIN.TST" "$work/lab/RESULTS"
grep -q "จำนวนผู้สอบ (n): 2 คน   ข้อสอบ 18 ข้อ" "$work/out" ||
  fail "the program's own records were not reported: $(cat "$work/out" "$work/err")"
[ ! -s "$work/err" ] || fail "the program's own records gave notes: $(cat "$work/err")"
# A record whose answers are all wrong and whose keys were rewritten to
# match them: with --test it counts what the test's keys give, and says so.
mkdir "$work/forged"
python3 - "$work/lab/RESULTS" "$work/forged/F.csv" <<'PY'
import glob, sys
lines = open(glob.glob(sys.argv[1] + "/*.csv")[0], "rb").read().decode("utf-8-sig").split("\r\n")
f = lines[1].split(",")
answers = "".join("1" if k != "1" else "2" for k in f[14])
f[5], f[9], f[10], f[11], f[13], f[14] = "99999", str(len(answers)), "100", "1", answers, answers
open(sys.argv[2], "wb").write(("\ufeff" + lines[0] + "\r\n" + ",".join(f) + "\r\n").encode())
PY
run 0 --test "$work/lab/MAIN.TST" "$work/forged"
grep -q "scored by the test file's keys, 0 right where the record says 18" "$work/err" ||
  fail "a record's own keys were taken over the test's: $(cat "$work/err")"
grep -q "^99999 .* 0/18" "$work/out" || fail "the forged record not scored 0/18: $(grep 99999 "$work/out")"

# The test found by its content: a copy under another name is the same test.
cp "$work/lab/MAIN.TST" "$work/M2SCI.TST"
run 0 --test "$work/M2SCI.TST" "$work/lab/RESULTS"
grep -q "จำนวนผู้สอบ (n): 2 คน" "$work/out" || fail "records under another name not counted"
grep -q "ผลสอบของเนื้อหาเดียวกันที่บันทึกในชื่อ MAIN.TST นับรวมด้วย" "$work/out" ||
  fail "the other name not said: $(head -5 "$work/out")"
grep -q "written under the name MAIN.TST too" "$work/err" || fail "no word of the other name on stderr"

# Without --test: the MAIN.TST beside the results folder gives the labels
# (ข, not 2), and KHOSOB.INI there the school's header.
printf 'school = โรงเรียนบ้านหนองบัว\nclass = ม.2/1\ngrades = 85 80 75 70 65 60 55\n' >"$work/lab/KHOSOB.INI"
run 0 "$work/lab/RESULTS"
grep -q "has the content the records name; its answer labels are used" "$work/err" ||
  fail "the test beside the results not used: $(cat "$work/err")"
grep -q "^   1    ข " "$work/out" || fail "the key not shown by its label: $(grep -A3 "^  ข้อ" "$work/out")"
grep -q "^  ข้อ เฉลย .* ก     ข     ค     ง     จ" "$work/out" || fail "the choices not headed by labels"
grep -q "^โรงเรียน โรงเรียนบ้านหนองบัว   ชั้น ม.2/1$" "$work/out" || fail "no school header: $(head -3 "$work/out")"
grep -q "(วันที่ 5 มกราคม 2569)" "$work/out" || fail "no Thai date: $(sed -n 3p "$work/out")"
grep -q "4 ตั้งแต่ร้อยละ 85" "$work/out" || fail "the grades of KHOSOB.INI not used"
"$tool" check "$work/lab/KHOSOB.INI" >"$work/check.out" || true
grep -q "school = โรงเรียนบ้านหนองบัว.*the report's grades: 4 from 85%" "$work/check.out" ||
  fail "check does not say what it understood: $(cat "$work/check.out")"

# A roster in TIS-620 is read as such, and says so.
printf 'student_id,name,class\r\n10001,\xca\xc1\xaa\xd2\xc2,\xc1.3/1\r\n' >"$work/roster874.csv"
run 0 --roster "$work/roster874.csv" "$work/RESULTS/LAB-01.csv"
grep -q "roster874.csv: read as TIS-620" "$work/err" || fail "TIS-620 roster not named: $(cat "$work/err")"
grep -q "^10001 *สมชาย *ม.3/1" "$work/out" || fail "TIS-620 roster not joined: $(cat "$work/out")"
grep -q "^เลขประจำตัวนักเรียนที่ไม่มีในรายชื่อ 4 คน: 10002, 10003, 10004, 10005$" "$work/out" ||
  fail "the numbers the roster lacks not named: $(cat "$work/out")"
echo "tst report: ok"
