"""khosob-lab --hold: forty pages wait with their seats and student numbers,
none gets a test or a picture before the teacher's start (423), the board
lists them, a start without the board's cookie does nothing, and after the
start every page gets the test within a second; a seat that comes late gets
it at once. The pages get the roster's extra time without the names. The seats' notes of leaving the test show on the board.

    python3 lab_hold.py BUILD_DIR SOURCE_DIR"""

import http.client
import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

build, source = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
work = tempfile.mkdtemp(prefix="khosob-lab-hold-")
failures = []
PIN = "246810"
PAGES = 40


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


site = os.path.join(work, "index.html")
with open(site, "w") as f:
    f.write("<!DOCTYPE html><title>the site</title>")
folder = os.path.join(work, "room")
os.makedirs(folder)
shutil.copy(os.path.join(source, "data", "MAIN.TST"), folder)
with open(os.path.join(folder, "PIC.VUD"), "wb") as f:
    f.write(b"not read")
with open(os.path.join(folder, "roster.csv"), "w") as f:
    f.write("student_id,name,class,extra_time\n60012,Somchai Jaidee,M.1/1,1.5\n"
            "60013,Mali Srisuk,M.1/1,\n60014,Nid,M.1/1,+15\n60015,Odd,M.1/1,lots\n")

port = free_port()
server = subprocess.Popen(
    [os.path.join(build, "khosob-lab"), "--listen", f"127.0.0.1:{port}", "--pin", PIN, "--hold",
     folder], stdout=subprocess.PIPE, text=True,
    env=dict(os.environ, KHOSOB_LAB_SITE=site, LANGUAGE="en"))


def request(method, path, body=None, headers=None, src="127.0.0.1"):
    c = http.client.HTTPConnection("127.0.0.1", port, timeout=10, source_address=(src, 0))
    c.request(method, path, body=body, headers=headers or {})
    r = c.getresponse()
    data = r.read()
    c.close()
    return r.status, data, r


def form(fields):
    return "&".join(urllib.parse.quote(k, safe="") + "=" + urllib.parse.quote(str(v), safe="")
                    for k, v in fields.items()).encode()


def login():
    status, _, r = request("POST", "/board", f"pin={PIN}".encode(),
                           {"Content-Type": "application/x-www-form-urlencoded"})
    return (r.getheader("Set-Cookie") or "").split(";")[0]


class Page(threading.Thread):
    """A candidate's page: a token, then waits as the page does (asking every
    400 ms) until the hold ends, then takes the test."""

    def __init__(self, n):
        super().__init__(daemon=True)
        self.seat, self.student, self.src = f"S{n:02d}", f"60{n:03d}", f"127.0.1.{n + 1}"
        self.early = []  # statuses of the test asked for while held
        self.got_at = None
        self.waits = 0

    def run(self):
        _, body, _ = request("GET", "/lab/session?seat=" + self.seat, src=self.src)
        token = json.loads(body)["token"]
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            status, body, _ = request("POST", "/lab/hold", form(
                {"token": token, "seat": self.seat, "student": self.student}),
                {"Content-Type": "text/plain;charset=UTF-8"}, self.src)
            if status == 200 and not json.loads(body)["held"]:
                break
            self.waits += 1
            self.early.append(request("GET", "/lab/tests/MAIN.TST", src=self.src)[0])
            time.sleep(0.4)
        status, body, _ = request("GET", "/lab/tests/MAIN.TST", src=self.src)
        if status == 200:
            self.got_at = time.monotonic()
            self.bytes = body


try:
    first = server.stdout.readline()
    check(first.startswith("khosob-lab: serving on"), f"the first line: {first!r}")
    # The log goes on in the background: read, so that the server never
    # blocks on a full pipe.
    threading.Thread(target=lambda: [None for _ in server.stdout], daemon=True).start()

    check(request("GET", "/lab/tests/MAIN.TST")[0] == 423, "the test is served while held")
    check(request("GET", "/lab/pictures/PIC.VUD")[0] == 423, "a picture is served while held")
    status, body, _ = request("GET", "/lab/tests")
    check(status == 200 and b"MAIN.TST" in body, "the list of tests names them while held")

    # The pages get the roster's extra time, and nothing else of it.
    status, body, _ = request("GET", "/lab/roster")
    check(status == 200 and body == b"student_id,extra_time\r\n60012,1.5\r\n60014,+15\r\n",
          f"the roster the pages get: {status} {body!r}")

    pages = [Page(n) for n in range(PAGES)]
    for p in pages:
        p.start()
    time.sleep(2)
    cookie = login()
    check(cookie != "", "no board cookie")
    _, body, _ = request("GET", "/board/state", headers={"Cookie": cookie})
    state = json.loads(body)
    check(state["hold"]["held"], "the board does not say that the test is held")
    waiting = {w["seat"]: w["student"] for w in state["hold"]["waiting"]}
    check(len(waiting) == PAGES and waiting.get("S07") == "60007",
          f"the board lists {len(waiting)} waiting seats: {sorted(waiting.items())[:3]}")

    # A start without the board's cookie starts nothing.
    status, _, _ = request("POST", "/board/start")
    check(status in (302, 303, 401, 403), f"a start without the cookie: {status}")
    time.sleep(0.7)
    check(all(p.got_at is None for p in pages), "a page got the test before the start")

    started = time.monotonic()
    status, _, _ = request("POST", "/board/start", headers={"Cookie": cookie})
    check(status == 200, f"the board's start: {status}")
    for p in pages:
        p.join(15)
    expected = open(os.path.join(folder, "MAIN.TST"), "rb").read()
    check(all(p.got_at is not None and p.bytes == expected for p in pages),
          "not every page got the test after the start")
    late = max((p.got_at or started + 99) - started for p in pages)
    check(late <= 1.0, f"the last page got the test {late:.2f} s after the start")
    check(all(p.early and set(p.early) == {423} for p in pages),
          "a test asked for while held was not refused with 423 for every page")
    check(all(p.waits > 0 for p in pages), "a page never waited")

    # A late seat: at once.
    latecomer = Page(90)
    latecomer.start()
    latecomer.join(10)
    check(latecomer.got_at is not None and latecomer.waits == 0, "the late seat waited")

    # A page's notes of leaving show on the board, live; a new test clears them.
    _, body, _ = request("GET", "/lab/session?seat=S01", src="127.0.2.1")
    token = json.loads(body)["token"]
    for fields in ({"count": 1, "seconds": 0, "away": 1}, {"count": 1, "seconds": 17, "away": 0},
                   {"count": 2, "seconds": 17, "away": 1}):
        status, _, _ = request("POST", "/lab/left", form(dict(fields, token=token, seat="S01")),
                               {"Content-Type": "text/plain;charset=UTF-8"}, "127.0.2.1")
        check(status == 200, f"a note of leaving: {status}")
    status, _, _ = request("POST", "/lab/left", form({"token": token, "seat": "S01", "count": "x",
                                                     "seconds": 1}),
                           {"Content-Type": "text/plain;charset=UTF-8"}, "127.0.2.1")
    check(status == 400, f"a bad note of leaving: {status}")
    status, _, _ = request("POST", "/lab/left", form({"token": "made-up", "seat": "S02",
                                                     "count": 1, "seconds": 1}),
                           {"Content-Type": "text/plain;charset=UTF-8"}, "127.0.2.1")
    check(status == 403, f"a note of leaving with a made-up token: {status}")
    _, body, _ = request("GET", "/board/state", headers={"Cookie": cookie})
    state = json.loads(body)
    check(state["left"] == [{"seat": "S01", "count": 2, "seconds": 17, "away": True}],
          f"the board's marks of leaving: {state['left']}")
    check(not state["hold"]["held"] and state["hold"]["waiting"] == [], "the hold after the start")
    status, body, _ = request("GET", "/board", headers={"Cookie": cookie, "Accept-Language": "th"})
    check("ออกจากหน้าสอบ" in body.decode() and "เริ่มสอบ" in body.decode(),
          "the Thai board has no words for leaving and the start")
finally:
    server.send_signal(signal.SIGTERM)
    try:
        server.communicate(timeout=10)
    except subprocess.TimeoutExpired:
        server.kill()
    shutil.rmtree(work, ignore_errors=True)

if failures:
    print(f"{len(failures)} failure(s)")
    sys.exit(1)
print("lab hold: ok")
