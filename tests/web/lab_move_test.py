"""An attempt moved to a spare seat in a lab: seat PC01 begins a test with a
time limit and answers, its page sends the attempt's journal to khosob-lab,
and the computer dies (the browser is gone). The board offers ย้ายไปเครื่อง…
for the seat; the teacher moves the attempt to PC02, whose page (another
browser) offers to go on with it at its start; Y shows the answers given on
PC01, and the hand-in writes one record, on PC02, that says it was resumed.
When PC01 comes back, its page offers nothing: its attempt went to PC02."""

import csv
import http.client
import io
import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

import cdp
from pagekeys import press_words

here = os.path.dirname(os.path.abspath(__file__))
source = os.path.normpath(os.path.join(here, "..", ".."))
site = os.path.abspath(sys.argv[1])
lab_program = os.environ.get("KHOSOB_LAB") or os.path.join(source, "build", "khosob-lab")
if not os.access(lab_program, os.X_OK):
    print(f"no khosob-lab at {lab_program}: build it, or name it in KHOSOB_LAB")
    sys.exit(1)

folder = tempfile.mkdtemp(prefix="khosob-lab-move-")
profiles = [tempfile.mkdtemp(prefix="khosob-profile-") for _ in range(3)]
failures = []
PIN = "135246"
ASKED = "มีการสอบที่ยังไม่ได้ส่งคำตอบค้างอยู่"
with open(os.path.join(folder, "MAIN.TST"), "wb") as f:
    for q in range(1, 4):
        f.write(("\r\n".join([f"Q{q}", "A. one", "B. two", "C. three", "", "", "", "", "", "A"])
                 + "\r\n").encode())
with open(os.path.join(folder, "KHOSOB.INI"), "w") as f:
    f.write("time-limit = 10\nshuffle-questions = no\n")


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


port = free_port()
base = f"http://127.0.0.1:{port}"


def board_call(method, path, body=None):
    """A call of the board's, with the cookie the PIN form gives."""
    c = http.client.HTTPConnection("127.0.0.1", port, timeout=5)
    c.request("POST", "/board", body=f"pin={PIN}".encode(),
              headers={"Content-Type": "application/x-www-form-urlencoded"})
    r = c.getresponse()
    r.read()
    cookie = (r.getheader("Set-Cookie") or "").split(";")[0]
    headers = {"Cookie": cookie}
    if body is not None:
        headers["Content-Type"] = "application/x-www-form-urlencoded"
    c.request(method, path, body=body.encode() if body else None, headers=headers)
    r = c.getresponse()
    out = (r.status, r.read().decode())
    c.close()
    return out


def records():
    rows = []
    for name in sorted(os.listdir(os.path.join(folder, "RESULTS"))) if os.path.isdir(
            os.path.join(folder, "RESULTS")) else []:
        text = open(os.path.join(folder, "RESULTS", name), "rb").read().decode("utf-8-sig")
        rows += list(csv.DictReader(io.StringIO(text)))
    return rows


def start(b, seat):
    b.navigate(f"{base}/?seat={seat}&trace=1")
    b.wait_for("document.body.dataset.firstFrameMs")
    press_words(b, "Space")
    b.wait_for("document.getElementById('trace').textContent.includes('nosound')")


def trace(b):
    return b.evaluate("document.getElementById('trace').textContent")


env = dict(os.environ, KHOSOB_LAB_SITE=os.path.join(site, "index.html"))
lab = subprocess.Popen([lab_program, "--listen", f"127.0.0.1:{port}", "--pin", PIN, folder],
                       stdout=subprocess.PIPE, text=True, env=env)
lab.stdout.readline()
try:
    with cdp.Browser(profiles[0]) as b:
        start(b, "PC01")
        press_words(b, "Enter")
        b.wait_for("document.getElementById('trace').textContent.includes('ข้อ 1')")
        press_words(b, "Right Enter Right Right")
        b.wait_for("document.getElementById('trace').textContent.includes('ข้อ 2')")
        # The page sends the journal at most every few seconds.
        deadline = time.time() + 15
        while time.time() < deadline and "PC01" not in board_call("GET", "/board/attempts")[1]:
            time.sleep(0.5)
        check("PC01" in board_call("GET", "/board/attempts")[1], "the board has no attempt of PC01")
        time.sleep(3.5)  # the last answer's journal reaches the server too
    # PC01's browser is gone. The board offers the move; the teacher makes it.
    status, page = board_call("GET", "/board")
    check(status == 200 and "/board/move" in page, "the board does not offer to move an attempt")
    status, _ = board_call("POST", "/board/move", "from=PC01&to=PC02")
    check(status == 200, f"the move answered {status}")
    status, _ = board_call("POST", "/board/move", "from=PC01&to=PC03")
    check(status == 409, f"a second move of the same attempt answered {status}")

    with cdp.Browser(profiles[1]) as b:
        start(b, "PC02")
        b.wait_for(f"document.getElementById('trace').textContent.includes({ASKED!r})")
        check("ตอบแล้ว 2 จาก 3 ข้อ" in trace(b), "PC02 does not offer PC01's two answers")
        press_words(b, "Y")
        b.wait_for("document.getElementById('trace').textContent.includes('เหลือเวลา')")
        press_words(b, "Ctrl-C")
        b.wait_for("document.getElementById('trace').textContent.includes('จบการสอบและส่งคำตอบ')")
        press_words(b, "y")
        b.wait_for("document.getElementById('trace').textContent.includes('สรุปผลการสอบ')")
        b.wait_for("document.getElementById('message').textContent.includes('ส่งผลสอบถึงเครื่องครูแล้ว')")
    rows = records()
    check(len(rows) == 1 and rows[0]["computer"] == "PC02" and rows[0]["resumed"] == "1" and
          rows[0]["answers"] == "12-", f"the records after the move: {rows}")

    # PC01 comes back (its browser's storage as it was): nothing to offer.
    with cdp.Browser(profiles[0]) as b:
        start(b, "PC01")
        time.sleep(1.5)
        check(ASKED not in trace(b), "PC01 offers the attempt that went to PC02")
        kept = b.evaluate("khosobPage.keptFiles().filter((f) => /\\.jnl$/.test(f.path)).length")
        check(kept == 0, f"PC01 keeps {kept} journals")
    check(len(records()) == 1, f"{len(records())} records in the end, not one")
finally:
    lab.send_signal(signal.SIGTERM)
    lab.communicate(timeout=10)
    shutil.rmtree(folder, ignore_errors=True)
    for p in profiles:
        shutil.rmtree(p, ignore_errors=True)

if failures:
    sys.exit(1)
print("lab move: ok")
