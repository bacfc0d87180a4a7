"""A teacher's own test opened into the page: a UTF-8 text file is encoded on
the way in, kept in the program's folder and taken; files that are not a
test, too big or not UTF-8 are refused with a clear message and change
nothing; a file whose name the program cannot take gets one from the page."""

import json
import os
import shutil
import sys
import tempfile
import time

import cdp
from pagekeys import press_words

site = os.path.abspath(sys.argv[1])
here = os.path.dirname(os.path.abspath(__file__))
work = tempfile.mkdtemp(prefix="khosob-open-")
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def write(name, data):
    path = os.path.join(work, name)
    with open(path, "wb") as f:
        f.write(data)
    return path


quiz = open(os.path.join(here, "files", "quiz1.txt"), "rb").read()

FOLDER = """JSON.stringify(Module.FS.readdir('/khosob').sort().map((n) =>
  [n, Module.FS.isFile(Module.FS.stat('/khosob/' + n).mode)
      ? Array.from(Module.FS.readFile('/khosob/' + n)).reduce((h, b) => (h * 31 + b) >>> 0, 7)
      : 'dir']))"""


def open_file(b, path):
    b.evaluate("document.getElementById('message').className = 'waiting'")
    b.choose_file("#open-file", path)
    b.wait_for("document.getElementById('message').className !== 'waiting'")
    return (b.evaluate("document.getElementById('message').className"),
            b.evaluate("document.getElementById('message').textContent"),
            b.evaluate("document.getElementById('details').textContent"))


def wait_trace(b, text, timeout=30):
    b.wait_for(f"document.getElementById('trace').textContent.includes({text!r})", timeout)


with cdp.Browser() as b:
    b.call("Emulation.setDeviceMetricsOverride", width=1024, height=800, deviceScaleFactor=1,
           mobile=False)
    b.navigate("file://" + site + "/index.html?trace=1")
    b.wait_for("document.body.dataset.firstFrameMs")
    press_words(b, "Space")  # ends the opening tune
    wait_trace(b, "nosound")
    before = b.evaluate(FOLDER)

    # Files that are refused, each with its reason; the folder stays as it was.
    refused = [
        ("picture.tst", b"\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR" + bytes(range(256)) * 4,
         "ไฟล์นี้ไม่ใช่ข้อสอบ"),
        ("notes.txt", "สวัสดีครับ\nนี่เป็นบันทึก ไม่ใช่ข้อสอบ\n".encode(), "ไฟล์นี้ไม่ใช่ข้อสอบ"),
        ("big.txt", b"a\n" * (1536 * 1024), "ไฟล์ใหญ่เกินไป"),
        ("huge.tst", b"\n" * (9 * 1024 * 1024), "ไฟล์ใหญ่เกินไป"),
        ("latin.txt", b"Question caf\xff\n" + quiz, "ไฟล์นี้ไม่ใช่ข้อความ UTF-8 หรือ TIS-620"),
        ("emoji.txt", quiz.replace("แมว".encode(), "\U0001F408".encode()),
         "ไฟล์นี้มีอักขระที่โปรแกรมแสดงไม่ได้"),
        ("quiz.doc", quiz, "เปิดได้เฉพาะไฟล์ข้อสอบ .TST ไฟล์ข้อความ .txt หรือรูปภาพ .VUD"),
        ("empty.tst", b"", "ไฟล์นี้ว่างเปล่า"),
    ]
    for name, data, headline in refused:
        kind, text, details = open_file(b, write(name, data))
        check(kind == "bad" and text == headline, f"{name}: {kind} {text!r}, want {headline!r}")
        check(details.strip() != "", f"{name}: no reasons given")
        check(b.evaluate(FOLDER) == before, f"{name}: the folder changed")
    kind, text, details = open_file(b, write("latin.txt", b"caf\xff\n"))
    check("ไบต์ 0xFF ไม่ใช่ UTF-8" in details, f"latin.txt: the byte is not named in Thai: {details!r}")

    # A teacher's UTF-8 test: encoded and kept under its own name.
    kind, text, details = open_file(b, write("quiz1.txt", quiz))
    check(kind == "good" and text == "เปิดข้อสอบ QUIZ1.TST แล้ว: 2 ข้อ", f"quiz1.txt: {kind} {text!r}")

    # A name the selection screen cannot take: the page asks for one.
    kind, text, details = open_file(b, write("แบบทดสอบ วิทย์.txt", quiz))
    if os.environ.get("KHOSOB_SHOTS"):
        b.screenshot(os.path.join(os.environ["KHOSOB_SHOTS"], "web_name.png"))
    check(kind == "ask" and "ตั้งชื่อข้อสอบ" in text, f"a Thai file name: {kind} {text!r}")
    check(not b.evaluate("document.getElementById('name-form').hidden"), "no name asked for")
    for given, want in [("x", "ask"), ("sci2", "good")]:
        b.evaluate(f"""document.getElementById('message').className = 'waiting';
            document.getElementById('name-field').value = {given!r};
            document.getElementById('name-form').requestSubmit()""")
        b.wait_for("document.getElementById('message').className !== 'waiting'")
        kind = b.evaluate("document.getElementById('message').className")
        check(kind == want, f"the name {given!r}: {kind}, want {want}")
    names = [n for n, _ in json.loads(b.evaluate(FOLDER))]
    check("QUIZ1.TST" in names and "SCI2.TST" in names, f"kept tests: {names}")

    # The opened test is taken: chosen on the selection screen, answered.
    press_words(b, "Right Enter")
    wait_trace(b, "เลือกไฟล์ข้อสอบ")
    press_words(b, "type:QUIZ1 Enter")
    wait_trace(b, "QUIZ1.TST")
    time.sleep(0.2)
    press_words(b, "Enter")
    # The questions come in the session's own order: the answers follow it
    # (ข for the first question of the file, ค for the second).
    wait_trace(b, "เลือกคำตอบที่นี่")
    trace = b.evaluate("document.getElementById('trace').textContent")
    first = "ข้อใดเป็นสัตว์เลี้ยงลูกด้วยนม"
    second = "เมืองหลวงของประเทศไทยคือเมืองใด"
    if trace.rfind(first) > trace.rfind(second):
        press_words(b, "Right Right PgDn Right Right Right PgDn Ctrl-C")
    else:
        press_words(b, "Right Right Right PgDn Right Right PgDn Ctrl-C")
    time.sleep(0.3)
    press_words(b, "y")
    try:
        wait_trace(b, "ข้อสอบ 2 ข้อ ตอบถูก\u00a02 ข้อ")
    except TimeoutError:
        check(False, "the opened test was not taken to its results")
    if os.environ.get("KHOSOB_SHOTS"):
        b.screenshot(os.path.join(os.environ["KHOSOB_SHOTS"], "web_results.png"))

shutil.rmtree(work, ignore_errors=True)
if failures:
    sys.exit(1)
print("open file: ok")
