#!/usr/bin/env bash
# The teacher's page on a test typed with mistakes (index.html?test=TEXT#teacher):
# its findings are those of khosob-tst check on the same text, each "LINE: …"
# in the order of the lines, and the preview draws the question under the
# cursor with the question page's own texts (read from the trace). A test
# with nothing to mend has no findings.
set -euo pipefail
site=$(cd "$1" && pwd)
source "$(dirname "$0")/lib.sh"
here=$(cd "$(dirname "$0")" && pwd)
tool=${KHOSOB_TST:-$here/../../build/khosob-tst}
[ -x "$tool" ] || fail "no khosob-tst at $tool (build/ first, or set KHOSOB_TST)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# quiz1 with a tab in line 3, a key naming no answer in line 20 and a line
# too wide for the page in line 12.
python3 - "$here/files/quiz1.txt" "$work/typed.txt" <<'PY'
import sys
lines = open(sys.argv[1], encoding="utf-8").read().split("\n")
lines[2] = "ข.\tแมว"
lines[11] = "ก. " + "Chiang Mai " * 8
lines[19] = "x"
open(sys.argv[2], "w", encoding="utf-8").write("\n".join(lines))
PY

findings_of() {
  python3 - "$1" <<'PY'
import html, re, sys
page = open(sys.argv[1], encoding="utf-8").read()
m = re.search(r'<ul id="findings">(.*?)</ul>', page, re.S)
if m is None:
    sys.exit("no <ul id=findings>")
for item in re.findall(r"<li[^>]*>(.*?)</li>", m.group(1), re.S):
    print(html.unescape(item))
PY
}

dump_dom "file://$site/index.html?trace=1&test=$(url_encode "$(cat "$work/typed.txt")")#teacher" \
  "$work/dom"
findings_of "$work/dom" >"$work/page"
# The page speaks Thai: the tool is asked for Thai too.
(cd "$work" && LANGUAGE=th "$tool" encode typed.txt MYTEST.TST 2>/dev/null || true)
(cd "$work" && LANGUAGE=th "$tool" check MYTEST.TST || true) | sed -n 's/^MYTEST\.TST:\([0-9]*\): /\1: /p' \
  >"$work/tool"
[ -s "$work/tool" ] || fail "khosob-tst check found nothing in the typed test"
diff "$work/tool" "$work/page" >&2 || fail "the page's findings differ from khosob-tst check"
for line in 3 12 20; do
  grep -q "^$line: " "$work/page" || fail "no finding of line $line"
done

# The preview: question 1 (the cursor stands at the start), drawn by the
# question page with its header, lines, answer row and legend.
trace_of "$work/dom" >"$work/trace"
awk -F'\t' '$2 == "preview" { on = $3 == 1; next } $2 != "text" { on = 0 } on' "$work/trace" >"$work/preview"
grep -qP '^\d+\ttext\t18\t45\t\d+\tข้อใดเป็นสัตว์เลี้ยงลูกด้วยนม$' "$work/preview" ||
  fail "the preview does not show the question's line 1"
grep -qP '^\d+\ttext\t42\t73\t\d+\tก\. ปลาทู$' "$work/preview" ||
  fail "the preview does not show answer ก at its place"
grep -qP '\tข้อ +1$' "$work/preview" || fail "the preview's header has no question number"
grep -q 'เลือกคำตอบที่นี่' "$work/preview" || fail "the preview has no answer row"
grep -q 'MYTEST.TST' "$work/preview" || fail "the preview's header does not name the test"
grep -q '<canvas id="preview"' "$work/dom" || fail "no preview canvas"

# Nothing to mend: no findings at all.
dump_dom "file://$site/index.html?test=$(url_encode "$(cat "$here/files/quiz1.txt")")#teacher" \
  "$work/clean"
findings_of "$work/clean" >"$work/none"
[ ! -s "$work/none" ] || fail "findings in a test with nothing to mend: $(cat "$work/none")"
grep -q 'โปรแกรมแสดง 2 ข้อ' "$work/clean" || fail "the page does not say how many questions it shows"
echo "teacher page: ok"
