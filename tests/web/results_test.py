"""Results kept in the browser's storage: every finished test leaves its
record in RESULTS/browser.csv (computer "browser", no user), the records come
back into the program's folder after a reload and in a new session of the
browser with the same profile, and the download button gives the CSV file
whole."""

import csv
import io
import os
import shutil
import sys
import tempfile

import cdp
from pagekeys import press_words

site = os.path.abspath(sys.argv[1])
url = "file://" + site + "/index.html?trace=1"
profile = tempfile.mkdtemp(prefix="khosob-profile-")
downloads = tempfile.mkdtemp(prefix="khosob-downloads-")
failures = []
RESULTS = "/khosob/RESULTS/browser.csv"


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def start(b, address=url):
    b.navigate(address)
    b.wait_for("document.body.dataset.firstFrameMs")
    press_words(b, "Space")  # ends the opening tune
    b.wait_for("document.getElementById('trace').textContent.includes('nosound')")


def results_file(b):
    exists = b.evaluate(f"Module.FS.analyzePath({RESULTS!r}).exists")
    return bytes(b.evaluate(f"Array.from(Module.FS.readFile({RESULTS!r}))")) if exists else None


def take_main_test(b, answers):
    """MAIN.TST from the menu to the results and back to the menu."""
    b.evaluate("document.getElementById('trace').textContent = ''")
    press_words(b, "Enter")
    b.wait_for("document.getElementById('trace').textContent.includes('ข้อ 1')")
    press_words(b, answers + " Ctrl-C")
    b.wait_for("document.getElementById('trace').textContent.includes('จบการสอบและส่งคำตอบ')")
    press_words(b, "y")
    b.wait_for("document.getElementById('trace').textContent.includes('สรุปผลการสอบ')")
    press_words(b, "Enter")
    b.wait_for("document.getElementById('trace').textContent.includes('เริ่มทำข้อสอบจากไฟล์')")


def records(data):
    text = data.decode("utf-8-sig")
    return list(csv.DictReader(io.StringIO(text)))


try:
    with cdp.Browser(profile) as b:
        start(b)
        b.evaluate("document.getElementById('download-button').click()")
        check(b.evaluate("document.getElementById('message').textContent") == "ยังไม่มีผลสอบ",
              "no message when there are no results yet")
        take_main_test(b, "Right PgDn")
        first = results_file(b)
        check(first is not None, "no results file after a finished test")
        if first:
            rows = records(first)
            check(len(rows) == 1, f"{len(rows)} records after one test")
            check(rows and rows[0]["computer"] == "browser" and rows[0]["user"] == "",
                  f"the record's computer and user: {rows[:1]}")
            check(rows and rows[0]["test_file"] == "MAIN.TST", f"the record's test: {rows[:1]}")
        # A reload: the record comes back, the next one is added to it.
        start(b, url + "&again=1")
        check(results_file(b) == first, "the record did not come back after a reload")
        take_main_test(b, "Right Right PgDn")

    # A new session of the browser on the same profile: the records are there.
    with cdp.Browser(profile) as b:
        start(b)
        whole = results_file(b)
        check(whole is not None and len(records(whole)) == 2 and whole.startswith(first or b"-"),
              "the records did not outlast the browser")
        b.call("Browser.setDownloadBehavior", session=False, behavior="allow",
               downloadPath=downloads, eventsEnabled=True)
        b.evaluate("document.getElementById('download-button').click()")
        try:
            b.wait_event("Browser.downloadProgress", where=lambda p: p["state"] == "completed")
            path = os.path.join(downloads, "browser.csv")
            check(os.path.exists(path), f"downloaded: {os.listdir(downloads)}")
            if os.path.exists(path):
                check(open(path, "rb").read() == whole, "the download is not the whole CSV file")
        except TimeoutError:
            check(False, "the download did not finish")
        check(b.evaluate("document.getElementById('message').className") == "good",
              "the page does not say what it downloaded")
finally:
    shutil.rmtree(profile, ignore_errors=True)
    shutil.rmtree(downloads, ignore_errors=True)

if failures:
    sys.exit(1)
print("kept results: ok")
