"""A test opened into the page together with the picture of its question,
both files chosen at once: each is kept under its own name, and the question
page shows the picture's own pixels where its line stands."""

import os
import struct
import sys
import tempfile
import time

import cdp
from pagekeys import press_words

site = os.path.abspath(sys.argv[1])
work = tempfile.mkdtemp(prefix="khosob-pictures-")
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def picture(width, height, colour):
    """A question picture of one colour, its monochrome form lit."""
    row = 4 + (width + 1) // 2
    def form(nibble):
        head = bytes([32]) + b"QOR_*.FIG  save screen for  QOR " + bytes(5)
        head += struct.pack("<HH", row, height - 1)
        pixels = bytes([nibble << 4 | nibble]) * ((width + 1) // 2)
        return head + (struct.pack("<HH", width - 1, 0) + pixels) * height
    return struct.pack("<HH", width, height) + form(colour) + form(15)


def write(name, data):
    path = os.path.join(work, name)
    with open(path, "wb") as f:
        f.write(data)
    return path


test = "\n".join(["ข้อใดคือรูปสี่เหลี่ยม", "@BOX", "", "", "ก. ใช่", "ข. ไม่ใช่", "ค. ไม่ทราบ", "", "",
                  "ก"]).encode() + b"\n"
files = [write("boxq.txt", test), write("box.vud", picture(60, 40, 12))]

with cdp.Browser() as b:
    b.call("Emulation.setDeviceMetricsOverride", width=1024, height=800, deviceScaleFactor=1,
           mobile=False)
    b.navigate("file://" + site + "/index.html?trace=1")
    b.wait_for("document.body.dataset.firstFrameMs")
    press_words(b, "Space")  # ends the opening tune
    b.wait_for("document.getElementById('trace').textContent.includes('nosound')")

    # The test first in the dialog's order: the page sends the picture first.
    b.evaluate("document.getElementById('message').className = 'waiting'")
    b.choose_files("#open-file", files)
    b.wait_for("document.getElementById('message').textContent.includes('BOXQ.TST')")
    text = b.evaluate("document.getElementById('message').textContent")
    kind = b.evaluate("document.getElementById('message').className")
    details = b.evaluate("document.getElementById('details').textContent")
    check(kind == "good", f"the files were not both kept: {kind} {text!r} {details!r}")
    check("เปิดรูปภาพ BOX.VUD แล้ว: 60 x 40 พิกเซล" in text, f"the picture: {text!r}")
    check("เปิดข้อสอบ BOXQ.TST แล้ว: 1 ข้อ" in text, f"the test: {text!r}")
    check(details.strip() == "", f"the test's check found something: {details!r}")

    # The test taken: its page shows the picture at line 2, not the line's text.
    press_words(b, "Right Enter")
    b.wait_for("document.getElementById('trace').textContent.includes('เลือกไฟล์ข้อสอบ')")
    press_words(b, "type:BOXQ Enter")
    b.wait_for("document.getElementById('trace').textContent.includes('BOXQ.TST')")
    time.sleep(0.2)
    press_words(b, "Enter")
    b.wait_for("document.getElementById('trace').textContent.includes('ข้อใดคือรูปสี่เหลี่ยม')")
    time.sleep(0.3)
    trace = b.evaluate("document.getElementById('trace').textContent")
    check("@BOX" not in trace, "the picture's line was drawn as text")
    # Light red (FF5555) over the picture's place, 18..77 x 73..112.
    pixels = b.evaluate("""(() => {
        const c = document.getElementById('canvas').getContext('2d');
        const at = (x, y) => Array.from(c.getImageData(x, y, 1, 1).data.slice(0, 3));
        return JSON.stringify([at(18, 73), at(77, 112), at(47, 90), at(78, 90), at(47, 113)]);
    })()""")
    check(pixels == "[[255,85,85],[255,85,85],[255,85,85],[0,0,170],[0,0,170]]",
          f"the picture's pixels on the canvas: {pixels}")
    if os.environ.get("KHOSOB_SHOTS"):
        b.screenshot(os.path.join(os.environ["KHOSOB_SHOTS"], "web_picture.png"))

if failures:
    sys.exit(1)
print("pictures: ok")
