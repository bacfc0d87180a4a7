"""The teacher's page on paper: พิมพ์ข้อสอบ lays out two booklets and two
answer sheets for the browser's print; อ่านกระดาษคำตอบ reads a sheet made by
khosob-tst print of the page's own test file, rendered and filled at the
layout's coordinates, names its row of two marks, keeps no record until the
teacher settles it, and then gives the record khosob-tst scan would."""

import csv
import io
import os
import shutil
import subprocess
import sys
import tempfile
import urllib.parse

try:
    import PIL  # noqa: F401 (Debian's python3-pil fills the sheet)
except ImportError:
    # Another python3 first in PATH: Debian's own has it.
    if os.path.exists("/usr/bin/python3") and os.path.realpath(sys.executable) != "/usr/bin/python3":
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    print("paper page: skipped (no python3-pil)")
    sys.exit(0)

import cdp
from class_site_test import downloaded

site = os.path.abspath(sys.argv[1])
here = os.path.dirname(os.path.abspath(__file__))
tool = os.environ.get("KHOSOB_TST", os.path.join(here, "..", "..", "build", "khosob-tst"))
quiz = open(os.path.join(here, "files", "quiz1.txt"), encoding="utf-8").read()
work = tempfile.mkdtemp(prefix="khosob-paper-")
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def fill(png, out, versions, marks, student):
    """Fills the circles of `marks` (row -> circle places) and the number."""
    from PIL import Image, ImageDraw
    px = lambda mm: (mm + 15) * 150 / 25.4
    image = Image.open(png).convert("L")
    draw = ImageDraw.Draw(image)
    r = 2.2 * 150 / 25.4
    def disk(x, y):
        draw.ellipse([px(x) - r, px(y) - r, px(x) + r, px(y) + r], fill=40)
    for row, places in marks.items():
        for a in places:
            disk(20 + 60 * ((row - 1) // 17) + 7.5 * (a - 1), 86 + 10.5 * ((row - 1) % 17))
    for c, d in enumerate(student):
        disk(108 + 6.5 * c, 20 + 5.6 * int(d))
    image.save(out)


try:
    with cdp.Browser() as b:
        b.navigate("file://" + site + "/index.html?test=" + urllib.parse.quote(quiz) +
                   "#teacher-paper")
        b.wait_for("typeof khosobPaper === 'object' && Module.calledRun")
        b.wait_for("document.getElementById('test-summary').textContent.includes('2 ข้อ')")
        b.evaluate("window.print = () => { window.printed = (window.printed || 0) + 1; }")
        b.evaluate("document.getElementById('paper-versions').value = '2'")
        b.evaluate("document.getElementById('paper-print').click()")
        check(b.evaluate("window.printed") == 1, "the browser's print was not asked for")
        check(b.evaluate("document.querySelectorAll('#paper-pages .paper-booklet').length") == 2,
              "not two booklets")
        check(b.evaluate("document.querySelectorAll('#paper-pages svg.paper-sheet').length") == 2,
              "not two sheets")
        check(b.evaluate("document.querySelector('#paper-pages .paper-booklet').textContent"
                         ".includes('ข้อใดเป็นสัตว์เลี้ยงลูกด้วยนม')"),
              "the booklet lacks the question's text")
        # The page's own test file, as khosob-tst print prints it.
        downloaded(b, work, "document.getElementById('save-tst').click()")
        test = os.path.join(work, "MYTEST.TST")
        subprocess.run([tool, "print", "--versions", "2", test, os.path.join(work, "out")],
                       check=True, capture_output=True)
        subprocess.run(["pdftoppm", "-r", "150", "-gray", "-png", "-f", "1", "-l", "1",
                        os.path.join(work, "out", "SHEETS.pdf"), os.path.join(work, "sheet")],
                       check=True)
        fill(os.path.join(work, "sheet-1.png"), os.path.join(work, "scan-1.png"), 2,
             {1: [2], 2: [1, 3]}, "42")

        document = b.call("DOM.getDocument")["root"]["nodeId"]
        def choose(selector, files):
            node = b.call("DOM.querySelector", nodeId=document, selector=selector)["nodeId"]
            b.call("DOM.setFileInputFiles", nodeId=node, files=files)
        choose("#paper-versions-file", [os.path.join(work, "out", "VERSIONS.csv")])
        try:
            b.wait_for("document.getElementById('paper-status').textContent.includes('พร้อม')",
                       timeout=10)
        except TimeoutError:
            check(False, "not ready to read: " +
                  b.evaluate("document.getElementById('paper-status').textContent"))
            raise
        choose("#paper-sheet-files", [os.path.join(work, "scan-1.png")])
        b.wait_for("document.getElementById('paper-findings').children.length > 0")
        findings = b.evaluate("document.getElementById('paper-findings').textContent")
        check("แถว 2" in findings and "มากกว่าหนึ่งวง" in findings, f"findings: {findings}")
        b.evaluate("document.getElementById('paper-accept').click()")
        check(b.evaluate("document.getElementById('paper-save-results').disabled"),
              "a record was kept before the teacher settled row 2")
        # The teacher clicks the third circle of row 2.
        b.evaluate("Module._khosob_paper_settle(2, 3)")
        b.evaluate("document.getElementById('paper-accept').click()")
        b.wait_for("!document.getElementById('paper-save-results').disabled")
        downloaded(b, work, "document.getElementById('paper-save-results').click()")
    rows = list(csv.DictReader(open(os.path.join(work, "paper.csv"), encoding="utf-8-sig")))
    check(len(rows) == 1, f"records: {rows}")
    if rows:
        r = rows[0]
        orders = [o for o in csv.DictReader(open(os.path.join(work, "out", "VERSIONS.csv"),
                                                 encoding="utf-8")) if o["version"] == "ก"]
        want = ["-", "-"]
        want[int(orders[0]["question"]) - 1] = orders[0]["answers"][1]
        want[int(orders[1]["question"]) - 1] = orders[1]["answers"][2]
        check((r["computer"], r["user"], r["student_id"], r["answers"]) ==
              ("paper", "scan-1.png", "42", "".join(want)), f"record: {r}")
finally:
    shutil.rmtree(work, ignore_errors=True)

if failures:
    sys.exit(1)
print("paper page: ok")
