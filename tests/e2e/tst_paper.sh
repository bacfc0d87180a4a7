#!/usr/bin/env bash
# khosob-tst print and scan end to end: a Thai test printed with a roster,
# its booklet's text read back from the PDF, its answer sheets rendered by
# pdftoppm, filled by a program at README's coordinates, turned and saved as
# JPEG, read back into results records, and one report over a class half on
# paper and half on the screen.
set -euo pipefail
source "$(dirname "$0")/lib.sh" "$@"
command -v pdftotext >/dev/null && command -v pdftoppm >/dev/null ||
  { echo "tst paper: skipped (no poppler-utils)"; exit 0; }
# Debian's python3-pil, also when another python3 comes first in PATH.
py=python3
/usr/bin/python3 -c 'import PIL' 2>/dev/null && py=/usr/bin/python3
"$py" -c 'import PIL' 2>/dev/null || { echo "tst paper: skipped (no python3-pil)"; exit 0; }

mkdir "$work/t"
cd "$work/t"
# Four questions; the fourth has three answers.
cat >test.txt <<'TEXT'
ข้อใดคือเมืองหลวงของประเทศไทย
ก. เชียงใหม่
ข. กรุงเทพมหานคร
ค. ขอนแก่น
ง. ภูเก็ต




ข
น้ำแข็งละลายกลายเป็นน้ำเรียกว่าอะไร
ก. การระเหย
ข. การควบแน่น
ค. การหลอมเหลว
ง. การระเหิด




ค
สัตว์ชนิดใดเป็นสัตว์เลี้ยงลูกด้วยนม
ก. ปลาทู
ข. กบ
ค. ไก่
ง. ปลาวาฬ




ง
พืชสร้างอาหารด้วยกระบวนการใด
ก. การสังเคราะห์ด้วยแสง
ข. การหายใจ
ค. การคายน้ำ





ก
TEXT
"$tool" encode test.txt T.TST >/dev/null 2>&1 || fail "encode failed"
printf 'school = โรงเรียนบ้านหนองบัว\nsubject = วิทยาศาสตร์\nshuffle-questions = no\n' >KHOSOB.INI
printf 'student_id,name,class\n10001,เด็กชายสมชาย ใจดี,ม.1/1\n10002,เด็กหญิงสมหญิง รักเรียน,ม.1/1\n10003,เด็กชายมานะ อดทน,ม.1/1\n10004,เด็กหญิงปิติ ยินดี,ม.1/1\n10005,เด็กชายวีระ กล้าหาญ,ม.1/1\n10006,เด็กหญิงชูใจ สดใส,ม.1/1\n' >roster.csv

"$tool" print --versions 2 --sheets roster.csv T.TST out >"$work/out" 2>"$work/err" ||
  fail "print failed: $(cat "$work/err")"
for f in BOOKLET-1.pdf BOOKLET-2.pdf SHEETS.pdf VERSIONS.csv; do
  [ -s "out/$f" ] || fail "print wrote no out/$f"
done
pages=$(pdfinfo out/SHEETS.pdf | awk '/^Pages:/ {print $2}')
[ "$pages" = 6 ] || fail "SHEETS.pdf has $pages pages, not one per student of the roster"
[ "$(grep -c '^ก,' out/VERSIONS.csv)" = 4 ] && [ "$(grep -c '^ข,' out/VERSIONS.csv)" = 4 ] ||
  fail "VERSIONS.csv does not hold four rows of each version: $(cat out/VERSIONS.csv)"

# The booklet of ชุด ก (the file's order: the settings keep it) says the test's
# text, numbered; pdftotext puts blanks of its own between Thai glyphs, so
# the texts are compared without their blanks.
"$py" - "$work/t" <<'PY' || fail "the booklet's text is not the test's"
import subprocess, sys, re
folder = sys.argv[1]
text = subprocess.run(["pdftotext", folder + "/out/BOOKLET-1.pdf", "-"], capture_output=True,
                      text=True, check=True).stdout
records = open(folder + "/test.txt", encoding="utf-8").read().split("\n")
expected = "โรงเรียนบ้านหนองบัว" + "วิทยาศาสตร์" + "T.TST" + "ชุดก"
for q in range(4):
    lines = [l for l in records[q * 10:q * 10 + 9] if l.strip()]
    lines[0] = f"{q + 1}." + lines[0]
    expected += "".join(lines)
expected += "T.TSTชุดกหน้า1"
got = re.sub(r"\s+", "", text)
want = re.sub(r"\s+", "", expected)
if got != want:
    print("booklet:  " + got + "\nexpected: " + want, file=sys.stderr)
    sys.exit(1)
PY

# A print never replaces the orders of sheets already handed out.
status=0
"$tool" print T.TST out >/dev/null 2>"$work/err" || status=$?
[ "$status" = 2 ] && grep -q "VERSIONS.csv" "$work/err" ||
  fail "a second print into out/ gave exit $status: $(cat "$work/err")"

# The sheets as a scanner gives them, filled at README's coordinates: a
# circle's centre in millimetres from the top-left mark, which stands
# 15 mm from the page's left and top edges.
pdftoppm -r 150 -gray -png out/SHEETS.pdf sheet
"$py" - "$work/t" <<'PY' || fail "the sheets could not be filled"
import csv, sys
from PIL import Image, ImageDraw
folder = sys.argv[1]
px = lambda mm: (mm + 15) * 150 / 25.4
def circle(row, place):  # the answer circles
    col, line = (row - 1) // 17, (row - 1) % 17
    return 20 + 60 * col + 7.5 * (place - 1), 86 + 10.5 * line
orders = {}
for r in csv.DictReader(open(folder + "/out/VERSIONS.csv", encoding="utf-8")):
    orders.setdefault(r["version"], []).append((int(r["question"]), r["answers"]))
keys = {1: 2, 2: 3, 3: 4, 4: 1}
# Per student (the roster's order, versions ก ข ก ข ...): the answer of each
# question of the file that they mark, 0 none; a pair marks two.
plans = [{1: 2, 2: 3, 3: 4, 4: 1}, {1: 1, 2: 3, 3: 4, 4: 1}, {1: (1, 2), 2: 3, 3: 0, 4: 1}]
for n, plan in enumerate(plans):
    version = "กข"[n % 2]
    image = Image.open(f"{folder}/sheet-{n + 1}.png").convert("L")
    draw = ImageDraw.Draw(image)
    for row, (question, answers) in enumerate(orders[version], 1):
        want = plan[question]
        for answer in (want if isinstance(want, tuple) else (want,)):
            if answer == 0:
                continue
            place = answers.index(str(answer)) + 1
            x, y = circle(row, place)
            r = 2.2 * 150 / 25.4
            draw.ellipse([px(x) - r, px(y) - r, px(x) + r, px(y) + r], fill=40)
    image.rotate(3, resample=Image.BICUBIC, expand=True, fillcolor=120).save(
        f"{folder}/scan-{n + 1}.jpg", quality=60)
PY
status=0
"$tool" scan --test T.TST --versions out/VERSIONS.csv --roster roster.csv scan-1.jpg scan-2.jpg \
  scan-3.jpg >paper.csv 2>"$work/err" || status=$?
[ "$status" = 1 ] || fail "scan gave exit $status, not 1 (a row named): $(cat "$work/err")"
grep -q "scan-3.jpg: row 1 (question 1 of the file): more than one mark" "$work/err" ||
  fail "the two marks of scan-3.jpg are not named: $(cat "$work/err")"
[ "$(wc -l <"$work/err")" = 1 ] || fail "scan named more than the one row: $(cat "$work/err")"
"$py" - "$work/t/paper.csv" <<'PY' || fail "the paper records are not right: $(cat paper.csv)"
import csv, sys
rows = list(csv.DictReader(open(sys.argv[1], encoding="utf-8-sig")))
got = [(r["computer"], r["user"], r["student_id"], r["answers"], r["keys"], r["right"]) for r in rows]
want = [("paper", "scan-1.jpg", "10001", "2341", "2341", "4"),
        ("paper", "scan-2.jpg", "10002", "1341", "2341", "3"),
        ("paper", "scan-3.jpg", "10003", "-3-1", "2341", "2")]
if got != want:
    print(got, file=sys.stderr)
    sys.exit(1)
PY

# Two students of the class on the screen, with the same test.
sha=$(sha256sum T.TST | cut -c1-64)
{
  printf '\xef\xbb\xbfformat,started,ended,computer,user,student_id,test_file,test_sha256,questions,right,percent,band,seconds,answers,keys\r\n'
  printf '1,2026-01-05T09:00:00+07:00,2026-01-05T09:05:00+07:00,LAB-01,student,10004,T.TST,%s,4,2,50,5,300,2311,2341\r\n' "$sha"
  printf '1,2026-01-05T09:00:00+07:00,2026-01-05T09:06:10+07:00,LAB-02,student,10005,T.TST,%s,4,4,100,1,370,2341,2341\r\n' "$sha"
} >screen.csv
"$tool" report --test T.TST --roster roster.csv paper.csv screen.csv >"$work/report" 2>"$work/err" ||
  fail "report failed: $(cat "$work/err")"
for who in 10001 10002 10003 10004 10005; do
  grep -q "^$who " "$work/report" || fail "the class list leaves out $who: $(cat "$work/report")"
done
[ "$(grep -c 'กระดาษ$' "$work/report")" = 3 ] ||
  fail "the class list does not show the three sheets as paper: $(cat "$work/report")"
grep -q "ชูใจ" "$work/report" || fail "the absentee 10006 is not named: $(cat "$work/report")"
passed
