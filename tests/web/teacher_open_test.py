"""Opening files on the teacher's page: a spreadsheet whose keys are written
in two styles becomes a test of one style of labels, and the page says which
rows gave way; a test opened over text typed and not saved asks first, and
the text stays unless the teacher lets it go (after a reload too). The
test's name is kept across a reload as its text is, and the class site's
summary names the order of the questions and the pictures that go with it."""

import os
import shutil
import sys
import tempfile

import cdp

here = os.path.dirname(os.path.abspath(__file__))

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

        # Typed and not saved: opening a test asks first, and "ไม่เปิด"
        # keeps the text.
        quiz = os.path.join(here, "files", "quiz1.txt")
        typed = "ข้อสอบที่ครูพิมพ์เอง\nก. หนึ่ง\n"

        def type_text(b, what):
            b.evaluate(f"""const t = document.getElementById('test-text');
                t.value = {what!r}; t.dispatchEvent(new Event('input'))""")

        def choose_and_answer(b, path, answer):
            """Chooses `path`; True when the page asked, then answered with the
            button `answer`."""
            b.evaluate("document.getElementById('teacher-message').className = 'waiting'")
            b.choose_file("#test-file", path)
            b.wait_for("!document.getElementById('replace-question').hidden || "
                       "document.getElementById('teacher-message').className !== 'waiting'")
            asked = not b.evaluate("document.getElementById('replace-question').hidden")
            if asked and answer:
                b.evaluate(f"document.getElementById({answer!r}).click()")
                b.wait_for("document.getElementById('teacher-message').className !== 'waiting'")
            return asked

        type_text(b, typed)
        check(choose_and_answer(b, quiz, None), "opening over text not saved asked nothing")
        check(value(b, "test-text") == typed, "the text changed before the teacher answered")
        b.evaluate("document.getElementById('replace-no').click()")
        check(value(b, "test-text") == typed, "ไม่เปิด did not keep the text")
        check(b.evaluate("document.getElementById('replace-question').hidden"),
              "the question stays after its answer")

        # Not saved across a reload too; "เปิดแทน" opens.
        b.evaluate("window.khosobBefore = true; location.reload()")
        b.wait_for("window.khosobBefore === undefined")
        ready(b)
        check(value(b, "test-text") == typed, "the text typed was not kept across the reload")
        check(choose_and_answer(b, quiz, "replace-yes"), "after a reload, opening asked nothing")
        check(value(b, "test-text").startswith("ข้อใดเป็นสัตว์เลี้ยงลูกด้วยนม"),
              "เปิดแทน did not open the test")

        # As opened, nothing is lost: the next test opens without a question.
        check(not choose_and_answer(b, bank, None), "a test just opened asked before another")
        check(value(b, "test-text").count("ก. ") == 3, "the second test did not open")

        # "บันทึกข้อความไว้ก่อน แล้วเปิด": the text typed is downloaded, then
        # the test opens.
        saved = os.path.join(work, "saved")
        os.makedirs(saved)
        b.call("Browser.setDownloadBehavior", session=False, behavior="allow",
               downloadPath=saved, eventsEnabled=True)
        type_text(b, typed)
        check(choose_and_answer(b, quiz, "replace-save"), "the second time, opening asked nothing")
        b.wait_event("Browser.downloadProgress", where=lambda p: p["state"] == "completed")
        files = os.listdir(saved)
        check(files == ["bank.txt"] and
              open(os.path.join(saved, "bank.txt"), encoding="utf-8").read() == typed,
              f"the text typed was not saved first: {files}")
        check(value(b, "test-text").startswith("ข้อใดเป็นสัตว์เลี้ยงลูกด้วยนม"),
              "the test did not open after saving")

        # The name given is kept across a reload, as the text is.
        b.evaluate("""const n = document.getElementById('test-name');
            n.value = 'SCIM2'; n.dispatchEvent(new Event('input'))""")
        b.evaluate("window.khosobBefore = true; location.reload()")
        b.wait_for("window.khosobBefore === undefined")
        ready(b)
        check(value(b, "test-name") == "SCIM2", f"the name after a reload: {value(b, 'test-name')!r}")
        check(value(b, "test-text").startswith("ข้อใดเป็นสัตว์เลี้ยงลูกด้วยนม"),
              "the text was not kept across the reload")

        # The class site's summary: questions in the file's order, and the
        # pictures that go into the site and those not opened.
        type_text(b, value(b, "test-text").replace("ง. กบ\n\n", "ง. กบ\n@CIRCUIT\n", 1)
                  .replace("ง. ภูเก็ต\n\n", "ง. ภูเก็ต\n@>BOX\n", 1))
        b.evaluate("""const k = document.getElementById('set-keep-order');
            k.checked = true;
            document.getElementById('settings-form').dispatchEvent(new Event('input'))""")
        b.choose_file("#test-file", os.path.normpath(os.path.join(here, "..", "..", "data", "CIRCUIT.VUD")))
        b.wait_for("document.getElementById('site-summary').textContent.includes('(CIRCUIT.VUD)')")
        summary = text_of(b, "site-summary")
        check("ไม่สลับข้อ" in summary, f"the summary does not say the order is kept: {summary!r}")
        check("รูปภาพ 1 รูป (CIRCUIT.VUD)" in summary and "ยังไม่ได้เปิดรูปภาพ BOX.VUD" in summary,
              f"the summary does not name the pictures: {summary!r}")
finally:
    shutil.rmtree(work, ignore_errors=True)
    shutil.rmtree(profile, ignore_errors=True)

if failures:
    sys.exit(1)
print("teacher open: passed")
