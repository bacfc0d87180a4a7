"""A whole test in a lab: the site served by khosob-lab with a folder of the
teacher's own (its MAIN.TST, and a KHOSOB.INI that asks for the student
number), taken in headless Chromium on seat PC07. The page offers the
folder's test, not the shipped one; the board hears that the test began;
the record lands in RESULTS/PC07.csv. Then the server is stopped before the
next hand-in: the results screen says the record waits, the page keeps it,
and once the server is started again the record arrives, once, and the
page's bar says when. A browser
without ?seat= asks for its seat once."""

import csv
import hashlib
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
import urllib.request

import cdp
from pagekeys import press_words

here = os.path.dirname(os.path.abspath(__file__))
source = os.path.normpath(os.path.join(here, "..", ".."))
site = os.path.abspath(sys.argv[1])
lab_program = os.environ.get("KHOSOB_LAB") or os.path.join(source, "build", "khosob-lab")
if not os.access(lab_program, os.X_OK):
    print(f"no khosob-lab at {lab_program}: build it, or name it in KHOSOB_LAB")
    sys.exit(1)

folder = tempfile.mkdtemp(prefix="khosob-lab-")
profile = tempfile.mkdtemp(prefix="khosob-profile-")
failures = []
PIN = "246810"
# The folder's MAIN.TST is the shipped English test: its record names bytes
# that the page has only from the server.
shutil.copy(os.path.join(source, "data", "ENGLISH.TST"), os.path.join(folder, "MAIN.TST"))
with open(os.path.join(folder, "KHOSOB.INI"), "w") as f:
    f.write("student-id = yes\n")
test_sha = hashlib.sha256(open(os.path.join(folder, "MAIN.TST"), "rb").read()).hexdigest()
results = os.path.join(folder, "RESULTS", "PC07.csv")
WAITING = "ผลสอบยังไม่ถึงเครื่องครู"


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


def start_lab():
    env = dict(os.environ, KHOSOB_LAB_SITE=os.path.join(site, "index.html"))
    p = subprocess.Popen([lab_program, "--listen", f"127.0.0.1:{port}", "--pin", PIN, folder],
                         stdout=subprocess.PIPE, text=True, env=env)
    line = p.stdout.readline()
    check(line.startswith(f"khosob-lab: serving on http://127.0.0.1:{port}/"),
          f"the first line of khosob-lab: {line!r}")
    return p


def stop_lab(p):
    p.send_signal(signal.SIGTERM)
    out = p.communicate(timeout=10)[0]
    check(p.returncode == 0, f"khosob-lab ended with {p.returncode} on SIGTERM")
    return out


def board():
    """The board's state, the PIN sent by POST as the PIN form sends it."""
    c = http.client.HTTPConnection("127.0.0.1", port, timeout=5)
    c.request("POST", "/board", body=f"pin={PIN}".encode(),
              headers={"Content-Type": "application/x-www-form-urlencoded"})
    r = c.getresponse()
    r.read()
    cookie = (r.getheader("Set-Cookie") or "").split(";")[0]
    c.request("GET", "/board/state", headers={"Cookie": cookie})
    r = c.getresponse()
    state = json.loads(r.read())
    c.close()
    return state


def records():
    if not os.path.exists(results):
        return []
    return list(csv.DictReader(io.StringIO(open(results, "rb").read().decode("utf-8-sig"))))


def trace_has(b, text):
    return b.evaluate(f"document.getElementById('trace').textContent.includes({text!r})")


def clear_trace(b):
    b.evaluate("document.getElementById('trace').textContent = ''")


def begin_test(b, student):
    """From the menu to the first question of MAIN.TST."""
    clear_trace(b)
    press_words(b, "Enter")
    b.wait_for("document.getElementById('trace').textContent.includes('เลขประจำตัวนักเรียน')")
    press_words(b, f"type:{student} Enter")
    b.wait_for("document.getElementById('trace').textContent.includes('ข้อ 1')")


def hand_in(b):
    press_words(b, "Right PgDn Ctrl-C")
    b.wait_for("document.getElementById('trace').textContent.includes('จบการสอบและส่งคำตอบ')")
    press_words(b, "y")
    b.wait_for("document.getElementById('trace').textContent.includes('สรุปผลการสอบ')", timeout=40)


lab = start_lab()
try:
    with cdp.Browser(profile) as b:
        b.navigate(f"{base}/?seat=PC07&trace=1")
        b.wait_for("document.body.dataset.firstFrameMs")
        press_words(b, "Space")
        b.wait_for("document.getElementById('trace').textContent.includes('nosound')")
        names = b.evaluate("Module.FS.readdir('/khosob').filter((n) => /\\.tst$/i.test(n))")
        check(names == ["MAIN.TST"], f"the page's tests: {names}")
        begin_test(b, "12345")
        seats = board()["seats"]
        check(len(seats) == 1 and seats[0]["seat"] == "PC07" and seats[0]["student"] == "12345"
              and seats[0]["handedIn"] == "", f"the board after the start: {seats}")
        hand_in(b)
        b.wait_for("document.getElementById('message').textContent.includes('ส่งผลสอบถึงเครื่องครูแล้ว')")
        check(not trace_has(b, WAITING), "the results screen says a record waits")
        rows = records()
        check(len(rows) == 1, f"{len(rows)} records in RESULTS/PC07.csv after one hand-in")
        if rows:
            r = rows[0]
            check(r["computer"] == "PC07" and r["student_id"] == "12345" and
                  r["test_file"] == "MAIN.TST" and r["test_sha256"] == test_sha,
                  f"the record: {r}")
        state = board()
        check(state["handedIn"] == 1 and state["working"] == 0 and state["files"] == ["PC07.csv"],
              f"the board after the hand-in: {state}")
        press_words(b, "Enter")
        b.wait_for("document.getElementById('trace').textContent.includes('เริ่มทำข้อสอบจากไฟล์')")

        # The server goes away before the next hand-in.
        begin_test(b, "67890")
        stop_lab(lab)
        lab = None
        hand_in(b)
        b.wait_for("document.getElementById('trace').textContent.includes(%r)" % WAITING)
        kept = b.evaluate("khosobLab.pending().length")
        check(kept == 1, f"{kept} records kept to be sent")
        check(len(records()) == 1, "a record was written with the server stopped")
        lab = start_lab()
        # The page tries again by itself; the network coming back makes it now.
        b.evaluate("window.dispatchEvent(new Event('online'))")
        b.wait_for("khosobLab.pending().length === 0", timeout=40)
        # The bar says when the waiting record arrived; the results screen
        # keeps its line.
        b.wait_for("/ผลสอบที่รอส่งถึงเครื่องครูแล้ว เมื่อ \\d\\d:\\d\\d น\\./"
                   ".test(document.getElementById('message').textContent)", timeout=10)
        rows = records()
        check(len(rows) == 2 and rows[-1]["student_id"] == "67890",
              f"after the restart: {[r['student_id'] for r in rows]}")
        # A reload sends nothing twice.
        b.navigate(f"{base}/?seat=PC07&trace=1")
        b.wait_for("document.body.dataset.firstFrameMs")
        time.sleep(1)
        check(len(records()) == 2, f"{len(records())} records after a reload")

    # A record the server refuses (the teacher changed the test mid-session)
    # stays in the browser with its reason on the results screen, and the
    # board lists it.
    with cdp.Browser(profile) as b:
        b.navigate(f"{base}/?seat=PC07&trace=1")
        b.wait_for("document.body.dataset.firstFrameMs")
        press_words(b, "Space")
        b.wait_for("document.getElementById('trace').textContent.includes('nosound')")
        begin_test(b, "24680")
        with open(os.path.join(folder, "MAIN.TST"), "ab") as f:
            f.write(b"\n")
        hand_in(b)
        b.wait_for("document.getElementById('trace').textContent.includes('เครื่องครูไม่รับผลสอบนี้')")
        check(trace_has(b, "ไม่ใช่ข้อสอบที่เครื่องครูเปิดให้สอบอยู่"),
              "the results screen does not say why the record was refused")
        check(not b.evaluate("document.getElementById('message').textContent.includes("
                             "'ส่งผลสอบถึงเครื่องครูแล้ว')"), "a refused record said delivered")
        check(b.evaluate("khosobLab.refused().length") == 1, "the refused record is not kept")
        kept = b.evaluate("khosobPage.keptFiles().map((f) => f.path).join(' ')")
        check("PC07.csv" in kept, f"the refused record cannot be downloaded: {kept}")
        state = board()
        check([r["student"] for r in state["refused"]] == ["24680"],
              f"the board does not list the refused hand-in: {state['refused']}")
        check(state["working"] == 0, f"a refused hand-in is still at work: {state}")
        check(len(records()) == 2, "a refused record was written")
        # The board in the browser: the PIN typed into its form, never in the
        # address; the rows and the refused hand-in drawn.
        b.navigate(f"{base}/board")
        b.evaluate(f"document.querySelector('input[name=pin]').value = '{PIN}';"
                   "document.querySelector('form').submit()")
        b.wait_for("!!document.getElementById('seats') && "
                   "document.getElementById('seats').textContent.includes('67890')", timeout=15)
        b.wait_for("document.getElementById('refused').textContent.includes('24680')", timeout=10)
        check(b.evaluate("location.href") == f"{base}/board", "the board's address after the PIN")

    # The lab's page whose first asks for a token fail waits, says so, and
    # then takes the folder's tests: it never becomes the plain site.
    other = tempfile.mkdtemp(prefix="khosob-profile-")
    try:
        with cdp.Browser(other) as b:
            b.call("Page.addScriptToEvaluateOnNewDocument", source="""
              const realFetch = window.fetch;
              let refused = 0;
              window.fetch = (url, init) => String(url).startsWith('/lab/session') && refused++ < 2
                ? Promise.reject(new TypeError('no answer')) : realFetch(url, init);""")
            b.navigate(f"{base}/?seat=PC11&trace=1")
            b.wait_for("document.getElementById('message').textContent.includes('ยังติดต่อเครื่องครูไม่ได้')")
            b.wait_for("document.body.dataset.firstFrameMs", timeout=40)
            names = b.evaluate("Module.FS.readdir('/khosob').filter((n) => /\\.tst$/i.test(n))")
            check(names == ["MAIN.TST"] and b.evaluate("khosobLab.active()"),
                  f"after a slow start the page's tests: {names}")
            check(b.evaluate("document.body.classList.contains('class-site')"),
                  "the lab's page shows the teacher's buttons")
    finally:
        shutil.rmtree(other, ignore_errors=True)

    # A lab whose folder has no MAIN.TST: the page starts on the folder's
    # first test and offers only the folder's tests, no empty MAIN.TST.
    bare = tempfile.mkdtemp(prefix="khosob-lab-bare-")
    other = tempfile.mkdtemp(prefix="khosob-profile-")
    bare_port = free_port()
    for name in ("SCIENCE.TST", "ENGLISH.TST"):
        shutil.copy(os.path.join(source, "data", name), bare)
    bare_lab = subprocess.Popen(
        [lab_program, "--listen", f"127.0.0.1:{bare_port}", "--pin", PIN, bare],
        stdout=subprocess.PIPE, text=True,
        env=dict(os.environ, KHOSOB_LAB_SITE=os.path.join(site, "index.html")))
    try:
        bare_lab.stdout.readline()
        with cdp.Browser(other) as b:
            b.navigate(f"http://127.0.0.1:{bare_port}/?seat=PC12&trace=1")
            b.wait_for("document.body.dataset.firstFrameMs")
            names = sorted(b.evaluate("Module.FS.readdir('/khosob').filter((n) => /\\.tst$/i.test(n))"))
            check(names == ["ENGLISH.TST", "SCIENCE.TST"], f"the tests of a folder without MAIN.TST: {names}")
            press_words(b, "Space")
            b.wait_for("document.getElementById('trace').textContent.includes('ENGLISH.TST')")
            check(not trace_has(b, "MAIN.TST"), "the menu names a MAIN.TST the folder does not have")
    finally:
        bare_lab.send_signal(signal.SIGTERM)
        bare_lab.communicate(timeout=10)
        shutil.rmtree(other, ignore_errors=True)
        shutil.rmtree(bare, ignore_errors=True)

    # A new browser without ?seat= asks for its seat once.
    other = tempfile.mkdtemp(prefix="khosob-profile-")
    try:
        with cdp.Browser(other) as b:
            b.navigate(f"{base}/")
            # The one seat prompt of the site, with the rule the server holds
            # to: a name it would refuse is refused in the page.
            b.wait_for("!document.getElementById('class-seat-form').hidden")
            b.evaluate("document.getElementById('class-seat-field').value = 'PC 9/..'")
            b.evaluate("document.getElementById('class-seat-form').requestSubmit()")
            time.sleep(0.5)
            check(not b.evaluate("document.getElementById('class-seat-form').hidden"),
                  "a seat the server refuses was taken")
            long = "S" * 32
            b.evaluate(f"document.getElementById('class-seat-field').value = '{long}';"
                       "document.getElementById('class-seat-field').dispatchEvent(new Event('input'))")
            b.evaluate("document.getElementById('class-seat-form').requestSubmit()")
            b.wait_for("document.body.dataset.firstFrameMs")
            check(b.evaluate("khosobLab.seat()") == long, "the seat asked for")
            check(b.evaluate("localStorage.getItem('khosob-seat')") == long,
                  "the seat is not kept where a class site keeps it")
            # A seat the lab's page kept before is taken over, not asked again.
            b.evaluate("localStorage.removeItem('khosob-seat');"
                       "localStorage.setItem('khosob-lab:seat', 'PC9')")
            b.navigate(f"{base}/")
            b.wait_for("document.body.dataset.firstFrameMs")
            check(b.evaluate("document.getElementById('class-seat-form').hidden"),
                  "the seat was asked for again")
            check(b.evaluate("khosobLab.seat()") == "PC9", "the seat kept before is lost")
            check(b.evaluate("localStorage.getItem('khosob-lab:seat')") is None,
                  "a second storage key for the seat")
    finally:
        shutil.rmtree(other, ignore_errors=True)
finally:
    if lab:
        stop_lab(lab)
    shutil.rmtree(profile, ignore_errors=True)
    shutil.rmtree(folder, ignore_errors=True)

if failures:
    sys.exit(1)
print("a test in a lab: ok")
