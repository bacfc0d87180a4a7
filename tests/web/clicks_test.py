"""A click or a tap is a key in the page: a whole test taken with clicks of
the key script (?keys=click:X,Y) becomes the keys of the same test taken
with keys, to the results and the end; a real mouse click and a real tap on the picture reach the program at
the page point under them, a tap neither zooms nor scrolls the page, and a
tap that opens the file-name field brings up the device's keyboard, whose
characters reach the field."""

import os
import re
import sys
import urllib.parse

import cdp

site = os.path.abspath(sys.argv[1])
failures = []


def run(b, script):
    b.navigate("file://" + site + "/index.html?trace=1&keys=" +
               urllib.parse.quote(script, safe=""))
    b.wait_for("document.body.dataset.exitCode !== undefined", timeout=120)
    return b.trace()


# The page shuffles the questions by its own clock, so the two runs see
# them in another order: what must agree is the keys, the end and its code.
# Every question of the shipped test has four answers.
KEYS = "Enter Right Right Enter Right Right Right Ctrl-C Y Enter Esc Esc"
CLICKS = ("click:50,50 click:195,304 click:200,330 click:234,304 click:600,330 "
          "click:250,212 click:250,272 Esc Esc")

with cdp.Browser() as b:
    by_clicks = run(b, CLICKS)
    clicks = re.findall(r"\tclick\t\d+\t\d+\t([^\n]*)", by_clicks)
    became = " ".join(clicks + ["Esc", "Esc"])
    if became != KEYS:
        failures.append(f"the clicks became {became!r}, not {KEYS!r}")
    if "ข้อสอบ 18 ข้อ ตอบถูก" not in by_clicks or not by_clicks.rstrip().endswith("exit\t0"):
        failures.append("the test taken with clicks did not reach the results and the end")

    # The real pointer, on the picture as the page lays it out.
    b.call("Emulation.setDeviceMetricsOverride", width=1366, height=768, deviceScaleFactor=1,
           mobile=False)
    b.navigate("file://" + site + "/index.html?trace=1")
    b.wait_for("document.body.dataset.firstFrameMs")
    rect = b.evaluate("(() => { const r = document.getElementById('canvas')"
                      ".getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()")

    def at(x, y):
        return rect[0] + (x + 0.5) * rect[2] / 640, rect[1] + (y + 0.5) * rect[3] / 350

    b.press("Space", " ", " ")  # ends the opening tune
    b.wait_for("document.getElementById('trace').textContent.includes('nosound')")
    # The menu names its items once the tune is over and the first is lit.
    b.wait_for("/nosound\\n[^]*\\ttext\\t2\\t46\\t/.test("
               "document.getElementById('trace').textContent)", timeout=10)
    x, y = at(320, 50)  # the middle item: choose a test
    for kind in ("mousePressed", "mouseReleased"):
        b.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)
    try:
        b.wait_for("/\\tclick\\t320\\t50\\tRight Enter/.test("
                   "document.getElementById('trace').textContent)", timeout=10)
    except TimeoutError:
        failures.append("a mouse click on the menu's middle item did not reach the program: " + repr(b.trace().splitlines()[-4:]))
    # The selection screen's field is open: a tap on it brings up the
    # device's keyboard, and what is typed there reaches the field.
    b.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    x, y = at(300, 60)
    for kind in ("touchStart", "touchEnd"):
        points = [{"x": x, "y": y}] if kind == "touchStart" else []
        b.call("Input.dispatchTouchEvent", type=kind, touchPoints=points)
    try:
        b.wait_for("document.activeElement && document.activeElement.id === 'typing'", timeout=10)
        # A name that is not there: the screen says so.
        b.call("Input.insertText", text="ZZ")
        b.press("Enter", "Enter", "\r")
        b.wait_for("document.getElementById('trace').textContent.includes('หาไฟล์ข้อสอบนี้ไม่พบ')",
                   timeout=10)
    except TimeoutError:
        failures.append("a tap on the file-name screen did not bring up a keyboard that types: " +
                        repr(b.evaluate("document.activeElement.id")))
    # Two quick taps neither zoom nor scroll the page.
    for _ in range(2):
        for kind in ("touchStart", "touchEnd"):
            points = [{"x": x, "y": y}] if kind == "touchStart" else []
            b.call("Input.dispatchTouchEvent", type=kind, touchPoints=points)
    moved = b.evaluate("[window.scrollX, window.scrollY, window.visualViewport.scale]")
    if moved != [0, 0, 1]:
        failures.append(f"taps moved or zoomed the page: {moved}")

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
