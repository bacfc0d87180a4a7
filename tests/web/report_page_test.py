"""The report on the teacher's page: three records downloaded from a class
site (each under its seat's name) and a roster, chosen on the page, give the
same report page and items CSV as khosob-tst report on the same files."""

import os
import shutil
import subprocess
import sys
import tempfile

import cdp
from class_site_test import downloaded, make_site, take_test

site = os.path.abspath(sys.argv[1])
here = os.path.dirname(os.path.abspath(__file__))
tool = os.environ.get("KHOSOB_TST", os.path.join(here, "..", "..", "build", "khosob-tst"))
work = tempfile.mkdtemp(prefix="khosob-report-")
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


try:
    index = make_site(os.path.join(work, "site"), {"student-id": True})
    records = os.path.join(work, "records")
    os.makedirs(records)
    # Three candidates at three seats; each answers question by question
    # with the place given (Right presses from the unanswered strip).
    for seat, student, presses in [("A1", "6001", 2), ("A2", "6002", 3), ("A3", "6003", 1)]:
        with cdp.Browser() as b:
            take_test(b, "file://" + index + "?trace=1&seat=" + seat, student=student,
                      answers=" ".join(["Right"] * presses + ["Enter"] + ["Right"] * presses))
            downloaded(b, records, "document.getElementById('download-button').click()")
    files = sorted(os.listdir(records))
    check(len(files) == 3 and all(f.split("-")[0] in ("A1", "A2", "A3") for f in files),
          f"downloads: {files}")
    roster = os.path.join(work, "roster.csv")
    with open(roster, "w", encoding="utf-8") as f:
        f.write("student_id,name,class\n6001,เด็กหญิงสมศรี ใจดี,ม.2/1\n6002,เด็กชายสมชาย รักเรียน,ม.2/1\n"
                "6003,เด็กชายมานะ ขยัน,ม.2/2\n")
    test = os.path.join(work, "MYTEST.TST")
    subprocess.run([tool, "encode", os.path.join(here, "files", "quiz1.txt"), test], check=True,
                   stderr=subprocess.DEVNULL)

    paths = [os.path.join(records, f) for f in files]
    with cdp.Browser() as b:
        b.navigate("file://" + site + "/index.html#teacher-report")
        b.wait_for("typeof khosobTeacher === 'object' && Module.calledRun")
        document = b.call("DOM.getDocument")["root"]["nodeId"]
        node = b.call("DOM.querySelector", nodeId=document, selector="#report-files")["nodeId"]
        b.call("DOM.setFileInputFiles", nodeId=node, files=paths + [roster, test])
        b.wait_for("document.body.dataset.reportMs")
        page_html = b.evaluate("document.getElementById('report-frame').srcdoc")
        problems = b.evaluate("document.getElementById('report-problems').textContent")
        check(not b.evaluate("document.getElementById('report-save').disabled"),
              "no report to save")
        b.call("Browser.setDownloadBehavior", session=False, behavior="allow",
               downloadPath=work, eventsEnabled=True)
        b.evaluate("document.getElementById('report-items').click()")
        b.wait_event("Browser.downloadProgress", where=lambda p: p["state"] == "completed")
        # Question 1 left out on the page: the report of --drop 1; and back.
        b.evaluate("document.getElementById('report-rescore').open = true;"
                   "document.querySelector('#report-rescore-rows tr input.drop').click()")
        try:
            b.wait_for("document.getElementById('report-frame').srcdoc.includes("
                       "'ตรวจให้คะแนนใหม่หลังสอบ')", timeout=15)
        except TimeoutError:
            check(False, "leaving question 1 out on the page made no report without it")
        dropped_html = b.evaluate("document.getElementById('report-frame').srcdoc")
        b.evaluate("document.getElementById('report-rescore-undo').click()")
        # The school of the page's settings heads the report.
        b.evaluate("document.getElementById('set-school').value = 'โรงเรียนบ้านหนองบัว';"
                   "document.getElementById('settings-form').dispatchEvent(new Event('input'))")
        b.call("DOM.setFileInputFiles", nodeId=node, files=paths)
        try:
            b.wait_for("document.getElementById('report-frame').srcdoc.includes('โรงเรียนบ้านหนองบัว')",
                       timeout=15)
        except TimeoutError:
            check(False, "the school of the settings is not in the report's header")
    check(problems.strip() == "", f"the page names problems: {problems!r}")

    # The tool on the same files by the same names: the records name the
    # class site's test by the teacher's name, MYTEST.TST (the file beside
    # them), and the page speaks Thai.
    for f in files:
        shutil.copy(os.path.join(records, f), os.path.join(work, f))
    out = subprocess.run([os.path.abspath(tool), "report", "--html", "tool.html", "--csv",
                          "tool.csv", "--test", "MYTEST.TST", "--roster", "roster.csv"] + files,
                         capture_output=True, text=True, cwd=work,
                         env=dict(os.environ, LANGUAGE="th"))
    check(out.returncode == 0, f"khosob-tst report: {out.returncode} {out.stderr}")
    tool_html = open(os.path.join(work, "tool.html"), encoding="utf-8").read()
    check(page_html == tool_html, "the page's report differs from khosob-tst report's")
    check("MYTEST.TST" in page_html and "MAIN.TST" not in page_html,
          "the report does not name the class site's test by the teacher's name")
    check("เด็กหญิงสมศรี ใจดี" in page_html, "the roster's names are not in the report")
    check(open(os.path.join(work, "items.csv"), "rb").read() ==
          open(os.path.join(work, "tool.csv"), "rb").read(), "the items CSV differs")
    out = subprocess.run([os.path.abspath(tool), "report", "--html", "tool.html", "--csv",
                          "tool.csv", "--test", "MYTEST.TST", "--roster", "roster.csv",
                          "--drop", "1"] + files,
                         capture_output=True, text=True, cwd=work,
                         env=dict(os.environ, LANGUAGE="th"))
    check(out.returncode == 0, f"khosob-tst report --drop 1: {out.returncode} {out.stderr}")
    check(dropped_html == open(os.path.join(work, "tool.html"), encoding="utf-8").read(),
          "the page's report without question 1 differs from khosob-tst report --drop 1's")
finally:
    shutil.rmtree(work, ignore_errors=True)

if failures:
    sys.exit(1)
print("report page: passed")
