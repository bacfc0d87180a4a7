"""Opening files on the teacher's page: a spreadsheet whose keys are written
in two styles becomes a test of one style of labels, and the page says which
rows gave way."""

import os
import shutil
import sys
import tempfile

import cdp

site = os.path.abspath(sys.argv[1])
work = tempfile.mkdtemp(prefix="khosob-teacher-open-")
profile = tempfile.mkdtemp(prefix="khosob-profile-")
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def write(name, data):
    path = os.path.join(work, name)
    with open(path, "wb") as f:
        f.write(data.encode() if isinstance(data, str) else data)
    return path


def value(b, id):
    return b.evaluate(f"document.getElementById({id!r}).value")


def text_of(b, id):
    return b.evaluate(f"document.getElementById({id!r}).textContent")


def open_test(b, path):
    """Chooses `path` in the page's file field; the page's message after it."""
    b.evaluate("document.getElementById('teacher-message').className = 'waiting'")
    b.choose_file("#test-file", path)
    b.wait_for("document.getElementById('teacher-message').className !== 'waiting'")
    return text_of(b, "teacher-message")


def ready(b):
    b.wait_for("typeof khosobTeacher === 'object' && Module.calledRun")


try:
    with cdp.Browser(profile) as b:
        b.navigate("file://" + site + "/index.html#teacher")
        ready(b)

        # Keys of two styles: every question labelled as most keys are.
        bank = write("bank.csv", "question,answer1,answer2,answer3,key\n"
                                 "ข้อใดเป็นสัตว์,ปลา,แมว,กบ,ข\n"
                                 "ข้อใดบินได้,นก,หมู,วัว,1\n"
                                 "ข้อใดอยู่ในน้ำ,หมา,ปลา,ไก่,ข\n")
        said = open_test(b, bank)
        check("แปลงจาก CSV แล้ว 3 ข้อ" in said, f"the CSV was not made a test: {said!r}")
        text = value(b, "test-text")
        check("A. " not in text and text.count("ก. ") == 3,
              f"the questions are not all labelled in Thai: {text!r}")
        check(text.split("\n")[19] == "ก", f"the digit key is not the Thai label of its answer: {text!r}")
        notes = text_of(b, "import-notes")
        check(not b.evaluate("document.getElementById('import-notes').hidden")
              and notes.startswith("3: หมายเหตุ: เฉลยของแถวนี้เขียนเป็นตัวเลขหรืออักษรอังกฤษ"),
              f"the row that gave way is not named: {notes!r}")
finally:
    shutil.rmtree(work, ignore_errors=True)
    shutil.rmtree(profile, ignore_errors=True)

if failures:
    sys.exit(1)
print("teacher open: passed")
