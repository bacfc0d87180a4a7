"""Pictures on the teacher's page: a test whose questions name pictures,
the pictures opened after it (several at once). check's picture findings
(missing, damaged, does not fit) stand among the findings at their lines;
the preview draws a picture that fits exactly where the question page draws
it, at the left and at the right, in colour and mono, and a picture that
cannot be shown leaves its line as text. The class site made of it holds the
pictures, and its question page shows them."""

import os
import shutil
import struct
import sys
import tempfile
import time
import urllib.parse

import cdp
from pagekeys import press_words

site = os.path.abspath(sys.argv[1])
work = tempfile.mkdtemp(prefix="khosob-teacher-pictures-")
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


def question(first, second, key="ก"):
    return [first, second, "", "", "ก. ใช่", "ข. ไม่ใช่", "ค. ไม่ทราบ", "", "", key]


# Lines 1-10: BOX at the left (line 2); 11-20: MAP at the right (line 11);
# 21-30 GONE (missing), 31-40 BAD (damaged), 41-50 BIG (too wide).
lines = (question("ข้อใดคือรูปสี่เหลี่ยม", "@BOX") + question("@>MAP", "") +
         question("รูปที่หายไป", "@GONE") + question("รูปที่เสีย", "@BAD") +
         question("รูปที่กว้างเกินไป", "@BIG"))
test = "\n".join(lines) + "\n"
pictures = [write("box.vud", picture(60, 40, 12)), write("MAP.VUD", picture(100, 60, 10)),
            write("bad.vud", picture(30, 30, 9)[:-7]), write("big.vud", picture(620, 20, 9))]

RED, GREEN, BLUE, WHITE, BLACK = [255, 85, 85], [85, 255, 85], [0, 0, 170], [255] * 3, [0] * 3


def findings(b):
    return b.evaluate("JSON.stringify(Array.from(document.querySelectorAll('#findings li'), "
                      "(li) => li.textContent))")


def preview_at(b, line, mono=False):
    """Puts the cursor on `line` (from 1) and gives the preview's pixel reader."""
    b.evaluate(f"""(() => {{
        const t = document.getElementById('test-text');
        const at = t.value.split('\\n').slice(0, {line - 1}).join('\\n').length + {1 if line > 1 else 0};
        document.getElementById('preview-mono').checked = {'true' if mono else 'false'};
        document.getElementById('preview-mono').dispatchEvent(new Event('change'));
        t.focus();
        t.setSelectionRange(at, at);
        t.dispatchEvent(new Event('keyup'));
    }})()""")


def pixels(b, canvas, points):
    return b.evaluate(f"""(() => {{
        const c = document.getElementById({canvas!r}).getContext('2d');
        return JSON.stringify({points!r}.map(([x, y]) =>
            Array.from(c.getImageData(x, y, 1, 1).data.slice(0, 3))));
    }})()""")


def preview_text(b, question):
    """The texts the preview of `question` drew last, from the trace."""
    trace = b.trace().split("\n")
    start = max(i for i, l in enumerate(trace) if l.split("\t")[1:3] == ["preview", str(question)])
    out = []
    for l in trace[start + 1:]:
        f = l.split("\t")
        if len(f) < 2 or f[1] != "text":
            break
        out.append(f[-1])
    return out


try:
    with cdp.Browser() as b:
        b.navigate("file://" + site + "/index.html?trace=1&test=" + urllib.parse.quote(test) +
                   "#teacher")
        b.wait_for("document.getElementById('test-summary').textContent.includes('5 ข้อ')")
        first = findings(b)
        check('"2: ' in first and "BOX.VUD" in first, f"no finding of the missing BOX: {first}")
        check("ทำรูปภาพจาก PNG…" in first and "khosob-vud" not in first,
              f"the finding of the missing BOX does not name the page's own button: {first}")

        # The pictures opened later, four at once.
        b.choose_files("#test-file", pictures)
        b.wait_for("!document.getElementById('findings').textContent.includes('BOX.VUD')")
        found = b.evaluate("Array.from(document.querySelectorAll('#findings li'), "
                           "(li) => li.textContent).join('\\n')").split("\n")
        by_line = {f.split(":")[0]: f for f in found}
        check(sorted(by_line) == ["22", "32", "42"], f"the picture findings' lines: {found}")
        check("GONE.VUD" in by_line.get("22", ""), f"the missing picture: {by_line.get('22')}")
        check("BAD.VUD" in by_line.get("32", ""), f"the damaged picture: {by_line.get('32')}")
        check("BIG.VUD" in by_line.get("42", "") and "620" in by_line.get("42", ""),
              f"the picture too wide: {by_line.get('42')}")
        message = b.evaluate("document.getElementById('teacher-message').textContent")
        check("4" in message, f"what the page said of the pictures: {message!r}")

        # Question 1 in colour: BOX's light red at 18..77 x 73..112, the
        # page's blue around it, its line not drawn as text.
        preview_at(b, 1)
        b.wait_for("document.getElementById('preview-title').textContent.includes('ข้อ 1')")
        got = pixels(b, "preview", [[18, 73], [77, 112], [47, 90], [78, 90], [47, 113]])
        check(got == str([RED, RED, RED, BLUE, BLUE]).replace(" ", ""),
              f"question 1's picture in the colour preview: {got}")
        texts = preview_text(b, 1)
        check("ข้อใดคือรูปสี่เหลี่ยม" in texts and "@BOX" not in texts,
              f"question 1's texts in the preview: {texts}")
        # The same in mono: lit where the picture stands, 40 pixels in.
        preview_at(b, 1, mono=True)
        time.sleep(0.2)
        got = pixels(b, "preview", [[58, 73], [117, 112], [118, 90], [87, 113]])
        check(got == str([WHITE, WHITE, BLACK, BLACK]).replace(" ", ""),
              f"question 1's picture in the mono preview: {got}")

        # Question 2: MAP at the right, its top-right corner at x 621 of line 1.
        preview_at(b, 11)
        b.wait_for("document.getElementById('preview-title').textContent.includes('ข้อ 2')")
        got = pixels(b, "preview", [[522, 45], [621, 104], [521, 60], [570, 105]])
        check(got == str([GREEN, GREEN, BLUE, BLUE]).replace(" ", ""),
              f"question 2's picture at the right: {got}")
        check("@>MAP" not in preview_text(b, 2), "the right picture's line drawn as text")

        # Pictures that cannot be shown: their lines stay text, nothing drawn.
        for number, line, name in [(3, 21, "@GONE"), (4, 31, "@BAD"), (5, 41, "@BIG")]:
            preview_at(b, line)
            b.wait_for(f"document.getElementById('preview-title').textContent.includes('ข้อ {number}')")
            texts = preview_text(b, number)
            check(name in texts, f"question {number}: {name} not shown as text: {texts}")

        # The class site holds the pictures (its questions in the file's order).
        b.evaluate("document.getElementById('set-keep-order').checked = true;"
                   "document.getElementById('settings-form').dispatchEvent(new Event('input'))")
        downloads = os.path.join(work, "site")
        os.makedirs(downloads)
        b.call("Browser.setDownloadBehavior", session=False, behavior="allow",
               downloadPath=downloads, eventsEnabled=True)
        b.evaluate("document.getElementById('make-site').click()")
        b.wait_event("Browser.downloadProgress", where=lambda p: p["state"] == "completed")

    index = os.path.join(downloads, "index.html")
    page = open(index, encoding="utf-8").read()
    check('"BOX.VUD"' in page and '"MAP.VUD"' in page, "the class site holds no pictures")
    check(os.path.getsize(index) < 2 * 1024 * 1024, f"the class site is {os.path.getsize(index)} B")
    with cdp.Browser() as b:
        b.navigate("file://" + index + "?seat=A1&trace=1")
        b.wait_for("document.body.dataset.firstFrameMs")
        press_words(b, "Space")
        b.wait_for("document.getElementById('trace').textContent.includes('nosound')")
        press_words(b, "Enter")
        b.wait_for("document.getElementById('trace').textContent.includes('ข้อใดคือรูปสี่เหลี่ยม')",
                   30)
        time.sleep(0.3)
        got = pixels(b, "canvas", [[18, 73], [77, 112], [78, 90]])
        check(got == str([RED, RED, BLUE]).replace(" ", ""),
              f"the class site's question page: {got}")
        names = b.evaluate("JSON.stringify(Module.FS.readdir('/khosob'))")
        check("BOX.VUD" in names and "MAP.VUD" in names, f"the site's folder: {names}")
finally:
    shutil.rmtree(work, ignore_errors=True)

if failures:
    sys.exit(1)
print("pictures on the teacher's page: ok")
