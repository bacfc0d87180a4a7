"""The class site: the teacher's page, given a test and the settings of a
time limit and a student number, downloads one index.html (#make-site). A
candidate opens it, is asked for the seat once, takes that test (and no
other) with the student-number panel and the countdown, and downloads the
record as <seat>-<test>-<date>.csv, whose computer is the seat."""

import csv
import datetime
import io
import os
import shutil
import sys
import tempfile
import urllib.parse

import cdp
from pagekeys import press_words

site = os.path.abspath(sys.argv[1])
here = os.path.dirname(os.path.abspath(__file__))
failures = []
quiz = open(os.path.join(here, "files", "quiz1.txt"), encoding="utf-8").read()


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def trace_has(b, text, timeout=30):
    b.wait_for(f"document.getElementById('trace').textContent.includes({text!r})", timeout)


def downloaded(b, folder, click):
    b.call("Browser.setDownloadBehavior", session=False, behavior="allow", downloadPath=folder,
           eventsEnabled=True)
    b.evaluate(click)
    done = b.wait_event("Browser.downloadProgress", where=lambda p: p["state"] == "completed")
    return done


def make_site(folder, settings, name="MYTEST"):
    """The class site the teacher's page makes of quiz1 with `settings`."""
    with cdp.Browser() as b:
        b.navigate("file://" + site + "/index.html?test=" + urllib.parse.quote(quiz) + "#teacher-site")
        b.wait_for("document.getElementById('test-summary').textContent.includes('2 ข้อ')")
        b.evaluate(f"document.getElementById('test-name').value = {name!r}")
        for key, value in settings.items():
            field = f"document.querySelector('[data-key=\"{key}\"]')"
            if value is True:
                b.evaluate(f"{field}.checked = true")
            else:
                b.evaluate(f"{field}.value = {value!r}")
        b.evaluate("document.getElementById('settings-form').dispatchEvent(new Event('input'))")
        os.makedirs(folder, exist_ok=True)
        downloaded(b, folder, "document.getElementById('make-site').click()")
    return os.path.join(folder, "index.html")


def take_test(b, url, seat_typed=None, student="6012", answers="Right Right Enter Right Right"):
    b.navigate(url)
    if seat_typed:
        b.wait_for("!document.getElementById('class-seat-form').hidden")
        for c in seat_typed:
            press_words(b, c)
        press_words(b, "Enter")
        b.wait_for("document.getElementById('class-seat-form').hidden")
        b.evaluate("document.getElementById('canvas').focus()")
    b.wait_for("document.body.dataset.firstFrameMs")
    press_words(b, "Space")
    trace_has(b, "nosound")
    press_words(b, "Enter")
    trace_has(b, "เลขประจำตัว")
    press_words(b, "type:" + student + " Enter")
    trace_has(b, "ข้อ 1")
    press_words(b, answers + " Ctrl-C")
    trace_has(b, "จบการสอบและส่งคำตอบ")
    press_words(b, "y")
    trace_has(b, "สรุปผลการสอบ")


def main():
    work = tempfile.mkdtemp(prefix="khosob-class-")
    try:
        index = make_site(os.path.join(work, "site"), {"time-limit": "5", "student-id": True})
        check(os.path.exists(index), "no index.html downloaded")
        size = os.path.getsize(index)
        check(size < 2 * 1024 * 1024, f"the class site is {size} bytes, not under 2 MB")
        page = open(index, encoding="utf-8").read()
        check('id="class-site"' in page, "the site holds no test")

        downloads = os.path.join(work, "records")
        os.makedirs(downloads)
        profile = tempfile.mkdtemp(prefix="khosob-profile-")
        try:
            with cdp.Browser(profile) as b:
                take_test(b, "file://" + index + "?trace=1", seat_typed="12")
                trace = b.trace()
                check("เหลือเวลา" in trace, "the question page shows no time left")
                check(b.evaluate("getComputedStyle(document.getElementById('open-button')).display")
                      == "none", "the candidate can open another test")
                check(b.evaluate("document.getElementById('teacher')") is None,
                      "the class site has the teacher's page")
                names = b.evaluate("JSON.stringify(Module.FS.readdir('/khosob'))")
                check("ENGLISH.TST" not in names, f"another test is in the folder: {names}")
                check("MYTEST.TST" in names and "MAIN.TST" not in names,
                      f"the test is not in the folder under the teacher's name: {names}")
                check("MYTEST.TST" in trace, "the question page does not name MYTEST.TST")
                downloaded(b, downloads, "document.getElementById('download-button').click()")
            today = datetime.date.today().isoformat()
            want = f"12-MYTEST-{today}.csv"
            check(os.listdir(downloads) == [want], f"downloads {os.listdir(downloads)}, want {want}")
            if os.path.exists(os.path.join(downloads, want)):
                text = open(os.path.join(downloads, want), encoding="utf-8-sig").read()
                rows = list(csv.DictReader(io.StringIO(text)))
                check(len(rows) == 1, f"{len(rows)} records")
                if rows:
                    r = rows[0]
                    check(r["computer"] == "12", f"computer {r['computer']!r}")
                    check(r["test_file"] == "MYTEST.TST", f"test_file {r['test_file']!r}")
                    check(r["student_id"] == "6012", f"student_id {r['student_id']!r}")
                    check(r["answers"] == "22", f"answers {r['answers']!r}")
                    check(r["right"] == "1", f"right {r['right']!r}")

            # The seat is asked once per browser; ?seat= gives it without asking.
            with cdp.Browser(profile) as b:
                b.navigate("file://" + index + "?trace=1")
                b.wait_for("document.body.dataset.firstFrameMs")
                check(b.evaluate("document.getElementById('class-seat-form').hidden"),
                      "the seat is asked again")
                check(b.evaluate("khosobPage.computerName()") == "12", "the kept seat is lost")
            with cdp.Browser() as b:
                b.navigate("file://" + index + "?seat=B7")
                b.wait_for("document.body.dataset.firstFrameMs")
                check(b.evaluate("document.getElementById('class-seat-form').hidden"), "?seat= still asks")
                check(b.evaluate("khosobPage.computerName()") == "B7", "?seat= not taken")
        finally:
            shutil.rmtree(profile, ignore_errors=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)

    if failures:
        sys.exit(1)
    print("class site: passed")


if __name__ == "__main__":
    main()
