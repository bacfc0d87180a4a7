"""An attempt in the browser survives a reload: in the middle of a test with
a time limit the page is reloaded, and the next start offers the attempt;
Y shows the question the candidate was on, with the answers given and the
time that was left (no fresh clock); the record says it was resumed. The
key script's cut (?keys=... cut) closes the page at once, and the next open
offers the attempt as well."""

import json
import os
import re
import shutil
import sys
import tempfile
import time

import cdp
from pagekeys import press_words

site = os.path.abspath(sys.argv[1])
here = os.path.dirname(os.path.abspath(__file__))
url = "file://" + site + "/index.html?trace=1"
work = tempfile.mkdtemp(prefix="khosob-resume-")
profile = tempfile.mkdtemp(prefix="khosob-profile-")
failures = []
ASKED = "มีการสอบที่ยังไม่ได้ส่งคำตอบค้างอยู่"


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def trace_has(b, text, timeout=30):
    b.wait_for(f"document.getElementById('trace').textContent.includes({text!r})", timeout)


def started(b):
    b.wait_for("document.body.dataset.firstFrameMs")


def reloaded(b, action):
    """Runs `action`, which makes the page start again, and waits for it."""
    b.evaluate("window.khosobBefore = true")
    action()
    b.wait_for("window.khosobBefore === undefined && document.body.dataset.firstFrameMs")


def left_shown(trace):
    return [int(m) * 60 + int(s) for m, s in re.findall(r"เหลือเวลา (\d+):(\d\d)", trace)]


def records(b):
    return b.evaluate("""JSON.stringify(khosobPage.keptFiles().filter((f) => /\\.csv$/i.test(f.path))
        .map((f) => new TextDecoder().decode(f.bytes)))""")


try:
    ini = os.path.join(work, "KHOSOB.INI")
    with open(ini, "w", encoding="utf-8") as f:
        f.write("time-limit = 5\n")
    with cdp.Browser(profile) as b:
        b.navigate(url)
        started(b)
        reloaded(b, lambda: b.choose_file("#open-file", ini))
        press_words(b, "Space")
        trace_has(b, "nosound")
        press_words(b, "Enter")
        trace_has(b, "ข้อ 1")
        press_words(b, "Right Enter Right Right")
        trace_has(b, "ข้อ 2")
        time.sleep(2.5)  # the countdown runs on
        before = left_shown(b.trace())
        check(before and before[-1] < 300, f"the countdown did not run: {before[-3:]}")
        reloaded(b, lambda: b.evaluate("location.reload()"))
        press_words(b, "Space")
        trace_has(b, ASKED)
        trace = b.trace()
        check("ตอบแล้ว 2 จาก" in trace, "the question does not say two were answered")
        time.sleep(2)  # time lost between the cut and the resume: not counted
        press_words(b, "Y")
        trace_has(b, "เหลือเวลา")
        trace = b.trace()
        after = left_shown(trace[trace.index(ASKED):])
        check(after and abs(after[0] - before[-1]) <= 1,
              f"{after[:1]} left after the reload, {before[-1:]} before it (a fresh clock?)")
        check(re.search(r"ข้อ 2\b", trace[trace.index(ASKED):]) is not None,
              "the resumed page is not the question the candidate was on")
        press_words(b, "Ctrl-C y")
        trace_has(b, "สรุปผลการสอบ")
        b.wait_for("khosobPage.keptFiles().some((f) => /\\.csv$/i.test(f.path))")
        got = records(b)
        line = [l for text in json.loads(got) for l in text.split("\r\n") if l.startswith("2,")]
        check(line and line[-1].split(",")[15] == "1", f"resumed is not 1: {line}")
        check(line and line[-1].split(",")[13].count("-") == len(line[-1].split(",")[13]) - 2,
              f"the two answers are not in the record: {line}")
        press_words(b, "Enter")

        # The key script's cut: the page is gone at once; the next open offers
        # the attempt.
        b.navigate(url + "&keys=" + "Enter%20Right%20cut")
        b.wait_for("location.href === 'about:blank'")
        b.navigate(url)
        started(b)
        press_words(b, "Space")
        trace_has(b, ASKED)
        check("ตอบแล้ว 1 จาก" in b.trace(), "after cut: the answer is not counted")
        press_words(b, "N N")
        trace_has(b, "ยืนยันว่าจะเริ่มทำข้อสอบใหม่ใช่ไหม")
        b.wait_for("khosobPage.keptFiles().some((f) => /\\.csv$/i.test(f.path) && "
                   "new TextDecoder().decode(f.bytes).includes(',-1,'))")
        journals = b.evaluate("khosobPage.keptFiles().filter((f) => /\\.jnl$/.test(f.path)).length")
        check(journals == 0, f"{journals} journals kept after N N")
finally:
    shutil.rmtree(work, ignore_errors=True)
    shutil.rmtree(profile, ignore_errors=True)

if failures:
    sys.exit(1)
print("resume: ok")
