"""A fair test day in the lab, in headless Chromium: khosob-lab --hold keeps
the page on its waiting screen (the seat, the student number typed there
shown on the board) and serves no test until the board's start; the
folder's roster gives the candidate extra time, which the countdown shows;
with integrity = note the page hidden for a while and a blur of the window
reach the board as the seat's marks of leaving; the ?keys= word away: does
the same from the page's script. Without the settings the page shows none of
it."""

import http.client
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

folder = tempfile.mkdtemp(prefix="khosob-fair-")
profile = tempfile.mkdtemp(prefix="khosob-profile-")
failures = []
PIN = "135246"
shutil.copy(os.path.join(source, "data", "ENGLISH.TST"), os.path.join(folder, "MAIN.TST"))
with open(os.path.join(folder, "KHOSOB.INI"), "w") as f:
    f.write("student-id = yes\ntime-limit = 10\nintegrity = note\n")
with open(os.path.join(folder, "ROSTER.CSV"), "w") as f:
    f.write("student_id,name,extra_time\n12345,Somchai,1.5\n67890,Mali,\n")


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


def start_lab(*extra):
    env = dict(os.environ, KHOSOB_LAB_SITE=os.path.join(site, "index.html"))
    p = subprocess.Popen([lab_program, "--listen", f"127.0.0.1:{port}", "--pin", PIN, *extra,
                          folder], stdout=subprocess.DEVNULL, env=env)
    for _ in range(100):
        try:
            socket.create_connection(("127.0.0.1", port), timeout=0.2).close()
            break
        except OSError:
            time.sleep(0.05)
    return p


def stop_lab(p):
    p.send_signal(signal.SIGTERM)
    p.wait(timeout=10)


def board(path="/board/state", method="GET"):
    c = http.client.HTTPConnection("127.0.0.1", port, timeout=5)
    c.request("POST", "/board", body=f"pin={PIN}".encode(),
              headers={"Content-Type": "application/x-www-form-urlencoded"})
    r = c.getresponse()
    r.read()
    cookie = (r.getheader("Set-Cookie") or "").split(";")[0]
    c.request(method, path, headers={"Cookie": cookie})
    r = c.getresponse()
    body = r.read()
    c.close()
    return json.loads(body) if path == "/board/state" else r.status


def trace_has(b, text):
    return b.evaluate(f"document.getElementById('trace').textContent.includes({text!r})")


def left_of(seat):
    return [m for m in board()["left"] if m["seat"] == seat]


# The page stands in for a candidate who hides the tab or leaves the window:
# the browser's own state is set as it would be, and its event sent.
HIDE = ("Object.defineProperty(document, 'hidden', {configurable: true, get: () => %s});"
        "document.dispatchEvent(new Event('visibilitychange'))")
FOCUS = ("document.hasFocus = () => %s; window.dispatchEvent(new Event('%s'))")

lab = start_lab("--hold")
try:
    with cdp.Browser(profile) as b:
        b.navigate(f"{base}/?seat=PC07&trace=1")
        b.wait_for("!document.getElementById('lab-hold').hidden")
        check(b.evaluate("document.getElementById('full-ask').hidden"),
              "integrity = note asks for the full screen")
        check("รอครูเริ่มการสอบ" in b.evaluate("document.getElementById('lab-hold').textContent"),
              "the waiting screen has no Thai heading")
        check(b.evaluate("document.getElementById('lab-hold-seat').textContent") == "เครื่องที่ PC07",
              "the waiting screen does not name the seat")
        b.evaluate("document.getElementById('lab-hold-student').value = '12345'")
        time.sleep(1.2)
        hold = board()["hold"]
        check(hold["held"] and hold["waiting"] == [{"seat": "PC07", "student": "12345"}],
              f"the board's waiting seats: {hold}")
        check(not b.evaluate("Module.FS.readdir('/khosob').includes('MAIN.TST') && "
                             "document.body.dataset.firstFrameMs"),
              "the program started while the test was held")
        check(board("/board/start", "POST") == 200, "the board's start")
        b.wait_for("document.body.dataset.firstFrameMs", timeout=20)
        check(b.evaluate("document.getElementById('lab-hold').hidden"), "the waiting screen stayed")
        names = b.evaluate("Module.FS.readdir('/khosob')")
        check("ROSTER.CSV" in names, f"the page has no roster: {names}")

        press_words(b, "Space")
        b.wait_for("document.getElementById('trace').textContent.includes('nosound')")
        press_words(b, "Enter")
        b.wait_for("document.getElementById('trace').textContent.includes('เลขประจำตัวนักเรียน')")
        press_words(b, "type:12345 Enter")
        b.wait_for("document.getElementById('trace').textContent.includes('ข้อ 1')")
        check(trace_has(b, "เวลาสอบ 15 นาที") and trace_has(b, "เหลือเวลา 15:00"),
              "the roster's extra time (1.5) did not give 15 minutes")

        # Hidden for a little over a second, then a blur of the window.
        b.evaluate(HIDE % "true")
        time.sleep(1.3)
        b.evaluate(HIDE % "false")
        b.wait_for("true")
        time.sleep(0.3)
        marks = left_of("PC07")
        check(len(marks) == 1 and marks[0]["count"] == 1 and marks[0]["seconds"] in (1, 2)
              and not marks[0]["away"], f"the board after the tab came back: {marks}")
        b.evaluate(FOCUS % ("false", "blur"))
        time.sleep(0.4)
        marks = left_of("PC07")
        check(len(marks) == 1 and marks[0]["count"] == 2 and marks[0]["away"],
              f"the board while the window is left: {marks}")
        b.evaluate(FOCUS % ("true", "focus"))
        time.sleep(0.4)
        check(not left_of("PC07")[0]["away"], "the board still says the seat is away")
    stop_lab(lab)

    # The same from the page's own script, and a lab that holds nothing: the
    # page goes straight to the program. With full-screen the page asks for
    # the full screen with its button as the test begins.
    with open(os.path.join(folder, "KHOSOB.INI"), "w") as f:
        f.write("student-id = yes\ntime-limit = 10\nintegrity = full-screen\n")
    lab = start_lab()
    with cdp.Browser() as b:
        keys = "wait:200 Space wait:300 Enter wait:300 type:67890 Enter wait:2500 Right away:1200 Down"
        b.navigate(f"{base}/?seat=PC08&trace=1&keys={keys}")
        b.wait_for("document.body.dataset.firstFrameMs", timeout=20)
        check(b.evaluate("document.getElementById('lab-hold').hidden"),
              "a lab without --hold showed the waiting screen")
        b.wait_for("document.getElementById('trace').textContent.includes('เหลือเวลา 10:00')")
        deadline = time.time() + 15
        marks = []
        while time.time() < deadline:
            marks = left_of("PC08")
            if marks and not marks[0]["away"]:
                break
            time.sleep(0.2)
        check(len(marks) == 1 and marks[0]["count"] == 1 and marks[0]["seconds"] == 1,
              f"away:1200 on the board: {marks}")
        check(trace_has(b, "เหลือเวลา 10:00"), "without extra time the limit is KHOSOB.INI's")
        check(not b.evaluate("document.getElementById('full-ask').hidden"),
              "integrity = full-screen: the page does not ask for the full screen")
finally:
    if lab:
        stop_lab(lab)
    shutil.rmtree(folder, ignore_errors=True)
    shutil.rmtree(profile, ignore_errors=True)

if failures:
    print(f"{len(failures)} failure(s)")
    sys.exit(1)
print("fair test day: ok")
