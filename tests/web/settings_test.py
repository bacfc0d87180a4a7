"""Settings in the candidate's page: a KHOSOB.INI opened into the page acts as
in the window program (here a time limit and the student number), is kept
across reloads with a test opened beside it, and ลบข้อสอบที่เปิดไว้ removes
both, after which every screen is as before."""

import os
import shutil
import sys
import tempfile

import cdp
from pagekeys import press_words

site = os.path.abspath(sys.argv[1])
here = os.path.dirname(os.path.abspath(__file__))
url = "file://" + site + "/index.html?trace=1"
work = tempfile.mkdtemp(prefix="khosob-settings-")
profile = tempfile.mkdtemp(prefix="khosob-profile-")
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def trace_has(b, text):
    b.wait_for(f"document.getElementById('trace').textContent.includes({text!r})")


def to_menu(b):
    b.wait_for("document.body.dataset.firstFrameMs")
    press_words(b, "Space")
    trace_has(b, "nosound")


def reloaded(b, action):
    """Runs `action`, which makes the page start again, and waits for it."""
    b.evaluate("window.khosobBefore = true")
    action()
    b.wait_for("window.khosobBefore === undefined && document.body.dataset.firstFrameMs")


try:
    ini = os.path.join(work, "KHOSOB.INI")
    with open(ini, "w", encoding="utf-8") as f:
        f.write("# ห้อง 2\ntime-limit = 5\nstudent-id = yes\n")
    with cdp.Browser(profile) as b:
        b.navigate(url)
        to_menu(b)
        reloaded(b, lambda: b.choose_file("#open-file", ini))
        check("KHOSOB.INI" in b.evaluate("document.getElementById('message').textContent"),
              "the page does not say the settings are in use")
        b.choose_file("#open-file", os.path.join(here, "files", "quiz1.txt"))
        b.wait_for("document.getElementById('message').className === 'good'")
        reloaded(b, lambda: b.evaluate("location.reload()"))
        names = b.evaluate("JSON.stringify(Module.FS.readdir('/khosob'))")
        check("QUIZ1.TST" in names and "KHOSOB.INI" in names, f"not kept: {names}")
        to_menu(b)
        press_words(b, "Enter")
        trace_has(b, "เลขประจำตัว")
        press_words(b, "type:6001 Enter")
        trace_has(b, "ข้อ 1")
        check("เหลือเวลา" in b.trace(), "no time left on the question page")
        # Handed in: an attempt left open would be offered at the next start.
        press_words(b, "Ctrl-C y")
        trace_has(b, "สรุปผลการสอบ")
        press_words(b, "Enter")

        check(not b.evaluate("document.getElementById('forget-button').hidden"),
              "nothing offers to remove what was opened")
        reloaded(b, lambda: b.evaluate("document.getElementById('forget-button').click()"))
        names = b.evaluate("JSON.stringify(Module.FS.readdir('/khosob'))")
        check("QUIZ1.TST" not in names and "KHOSOB.INI" not in names, f"not removed: {names}")
        to_menu(b)
        press_words(b, "Enter")
        trace_has(b, "ข้อ 1")
        trace = b.trace()
        check("เหลือเวลา" not in trace and "เลขประจำตัว" not in trace,
              "the settings still act after their removal")
finally:
    shutil.rmtree(work, ignore_errors=True)
    shutil.rmtree(profile, ignore_errors=True)

if failures:
    sys.exit(1)
print("settings: passed")
