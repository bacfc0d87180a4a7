"""khosob-lab end to end, as a candidate's page and a teacher's browser
speak to it: the PIN, the page token, the checks of a record (an unknown
test, another version, an oversized body, a path-like seat), each refused
with one line in the log and nothing written; a record written once however
often it comes, across a restart of the server (whose board shows the
records of the day again); the limit per seat; the board's report of each
test and each version, the same page as khosob-tst report makes; two
servers writing into one shared folder and one report over both. And a
room nobody stops: slow connections, a terminal that takes no more of the
log, a second server on the same port, a request for another name than the
server's (a page of another site), bodies whose length is a lie.

    python3 lab_server.py BUILD_DIR SOURCE_DIR

With KHOSOB_LAB_EXE=PATH the server is that khosob-lab.exe under wine
(tests/windows/lab.sh): given the Windows form of each path, ended by
Ctrl-C (SIGINT), which Windows has instead of SIGTERM."""

import csv
import re
import hashlib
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
import urllib.parse
import http.client
import select
import threading

build, source = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
lab_program = os.path.join(build, "khosob-lab")
windows_exe = os.environ.get("KHOSOB_LAB_EXE")
lab_command = ["wine", windows_exe] if windows_exe else [lab_program]
stop_signal = signal.SIGINT if windows_exe else signal.SIGTERM


def served_path(path):
    """A path as the server is given it: under wine, drive Z: is /."""
    return "Z:" + path.replace("/", "\\") if windows_exe else path


tst_program = os.path.join(build, "khosob-tst")
work = tempfile.mkdtemp(prefix="khosob-lab-e2e-")
failures = []
PIN = "135790"
started = []  # every server, ended at the last should a case stop the script


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


site = os.path.join(work, "index.html")
with open(site, "w") as f:
    f.write("<!DOCTYPE html><title>the site</title>")


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


class Lab:
    def __init__(self, folder, port=None):
        self.folder = folder
        self.port = port or free_port()
        # The log is read in English, whatever language the machine speaks.
        env = dict(os.environ, KHOSOB_LAB_SITE=served_path(site), LANGUAGE="en")
        self.process = subprocess.Popen(
            lab_command + ["--listen", f"127.0.0.1:{self.port}", "--pin", PIN, served_path(folder)],
            stdout=subprocess.PIPE, text=True, env=env)
        started.append(self.process)
        first = self.process.stdout.readline()
        check(first.startswith(f"khosob-lab: serving on http://127.0.0.1:{self.port}/"),
              f"the first line: {first!r}")
        self.tokens = {}
        self.cookie = ""

    def token(self, seat):
        """The page token of a seat, as its page asks for it."""
        if seat not in self.tokens:
            status, text = self.get(f"/lab/session?seat={urllib.parse.quote(seat)}")
            check(status == 200, f"no page token for {seat}: {status} {text!r}")
            self.tokens[seat] = json.loads(text)["token"] if status == 200 else ""
        return self.tokens[seat]

    def login(self, pin=PIN):
        """The PIN form, sent as the browser sends it; the cookie kept."""
        c = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        c.request("POST", "/board", body=f"pin={pin}".encode(),
                  headers={"Content-Type": "application/x-www-form-urlencoded"})
        r = c.getresponse()
        r.read()
        cookie = (r.getheader("Set-Cookie") or "").split(";")[0]
        c.close()
        if cookie:
            self.cookie = cookie
        return r.status, r.getheader("Location")

    def board(self, path, headers=None):
        """A page of the board, with the cookie the PIN gave."""
        if not self.cookie:
            self.login()
        return self.get(path, dict(headers or {}, Cookie=self.cookie))

    def request(self, method, path, body=None, headers=None, source="127.0.0.1"):
        c = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10,
                                       source_address=(source, 0))
        c.request(method, path, body=body, headers=headers or {})
        r = c.getresponse()
        data = r.read()
        c.close()
        return r.status, data.decode("utf-8", "replace")

    def get(self, path, headers=None):
        return self.request("GET", path, headers=headers)

    def post(self, path, fields, source="127.0.0.1"):
        body = "&".join(urllib.parse.quote(k, safe="") + "=" + urllib.parse.quote(v, safe="")
                        for k, v in fields.items())
        return self.request("POST", path, body.encode(), {"Content-Type": "text/plain;charset=UTF-8"},
                            source)

    def hand_in(self, seat, record, token=None):
        return self.post("/lab/record", {"token": token or self.token(seat), "seat": seat,
                                         "record": record})

    def stop(self):
        self.process.send_signal(stop_signal)
        out = self.process.communicate(timeout=20)[0]
        check(self.process.returncode == 0, f"{stop_signal.name}: exit code {self.process.returncode}")
        check("stopped" in out.splitlines()[-1] if out else False, f"no last line on {stop_signal.name}")
        return out


def sha_of(path):
    return hashlib.sha256(open(path, "rb").read()).hexdigest()


def field(v):
    v = str(v)
    return '"' + v.replace('"', '""') + '"' if any(c in v for c in ',"\r\n') else v


def test_keys(path):
    """The keys of a test file as its records write them: records of ten
    lines, the first byte of the tenth the key (1-5, A-E, a-e or the Thai
    labels), at most 50 records without a draw."""
    skipped = set(range(0x01, 0x13)) | set(range(0x14, 0x1B)) | {0x8D}
    lines = [bytes(b for b in line if b not in skipped)
             for line in open(path, "rb").read().split(b"\n")]
    if lines and lines[-1] == b"":
        lines.pop()
    keys = ""
    for i in range(0, len(lines), 10):
        line = lines[i + 9] if i + 9 < len(lines) else b""
        b = line[0] if line else 0
        keys += (chr(b) if 0x31 <= b <= 0x35 else str(b - 0x40) if 0x41 <= b <= 0x45
                 else str(b - 0x60) if 0x61 <= b <= 0x65
                 else str([0xA1, 0xA2, 0xA3, 0xA5, 0xA6].index(b) + 1)
                 if b in (0xA1, 0xA2, 0xA3, 0xA5, 0xA6) else "-")
    return keys[:50]


def record(seat, test_file, sha, student, right=3, keys="11111", started="09:00:00", seconds=600):
    """A record that holds together: the first `right` answers are the keys,
    the rest not; the percent and the band follow from them, the start from
    the end and the time taken."""
    n = len(keys)
    answers = "".join(k if i < right else ("2" if k == "1" else "1") for i, k in enumerate(keys))
    right = sum(1 for a, k in zip(answers, keys) if a == k and a != "-")
    percent = (200 * right + n) // (2 * n)
    band = 1 if percent >= 90 else 2 if percent >= 80 else 3 if percent >= 70 else 4 if percent >= 60 else 5
    today = time.strftime("%Y-%m-%d")
    h, m, sec = (int(x) for x in started.split(":"))
    end = h * 3600 + m * 60 + sec + seconds
    ended = f"{end // 3600:02d}:{end // 60 % 60:02d}:{end % 60:02d}"
    cols = [2, f"{today}T{started}+07:00", f"{today}T{ended}+07:00", seat, "", student,
            test_file, sha, n, right, percent, band, seconds, answers, keys, 0, 0, 0, 0]
    return ",".join(field(c) for c in cols) + "\r\n"


def rows(path):
    if not os.path.exists(path):
        return []
    return list(csv.DictReader(io.StringIO(open(path, "rb").read().decode("utf-8-sig"))))


def files_in(folder):
    return sorted(os.listdir(folder)) if os.path.isdir(folder) else []


def raw(port, data, wait=5):
    """Sends `data` as it is; gives the bytes answered until the server
    closes (or `wait` seconds pass) and the seconds to the first of them."""
    s = socket.create_connection(("127.0.0.1", port), timeout=wait)
    start, first, got = time.monotonic(), None, b""
    try:
        s.sendall(data)
        while True:
            chunk = s.recv(65536)
            if not chunk:
                break
            first = first or time.monotonic() - start
            got += chunk
    except OSError:
        pass
    s.close()
    return got, first


def status_of(answer):
    m = re.match(rb"HTTP/1\.[01] (\d{3})", answer)
    return int(m.group(1)) if m else None


class SlowHeads:
    """`count` connections that each send a request's head one byte a
    second, as a script that would hold the server; stopped after
    `seconds`. Notes how long the server took to close each."""

    def __init__(self, port, count, seconds):
        self.head = f"GET / HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\nX-Slow: {'x' * 60}\r\n\r\n".encode()
        self.sockets = [socket.create_connection(("127.0.0.1", port), timeout=5) for _ in range(count)]
        self.closed = {}  # socket number -> seconds until the server closed it
        self.seconds = seconds
        self.thread = threading.Thread(target=self.run, daemon=True)
        self.thread.start()

    def run(self):
        start = time.monotonic()
        sent = 0
        while time.monotonic() - start < self.seconds and len(self.closed) < len(self.sockets):
            for i, s in enumerate(self.sockets):
                if i in self.closed:
                    continue
                try:
                    s.send(self.head[sent:sent + 1])
                except OSError:
                    self.closed[i] = time.monotonic() - start
            sent = min(sent + 1, len(self.head) - 1)  # the head is never whole
            end = time.monotonic() + 1
            while time.monotonic() < end:
                open_ones = [s for i, s in enumerate(self.sockets) if i not in self.closed]
                ready = select.select(open_ones, [], [], max(0, end - time.monotonic()))[0]
                for s in ready:
                    i = self.sockets.index(s)
                    try:
                        if s.recv(4096) == b"":
                            self.closed[i] = time.monotonic() - start
                    except OSError:
                        self.closed[i] = time.monotonic() - start
                if not ready:
                    break

    def finish(self):
        self.thread.join(self.seconds + 5)
        for s in self.sockets:
            s.close()
        return self.closed


folder = os.path.join(work, "room")
os.makedirs(folder)
shutil.copy(os.path.join(source, "data", "MAIN.TST"), folder)
# A question picture beside the tests, and the title, which is the program's own.
shutil.copy(os.path.join(source, "data", "CIRCUIT.VUD"), folder)
shutil.copy(os.path.join(source, "data", "TITLE.VUD"), folder)
main_sha = sha_of(os.path.join(folder, "MAIN.TST"))
main_keys = test_keys(os.path.join(folder, "MAIN.TST"))
results = os.path.join(folder, "RESULTS")

try:
    lab = Lab(folder)
    # 200 connections that send their heads a byte a second stay open
    # through the cases below, which must not feel them.
    slow = SlowHeads(lab.port, 200, 12)
    time.sleep(0.5)
    took = time.monotonic()
    check(lab.get("/")[0] == 200 and time.monotonic() - took < 1,
          f"a page beside 200 slow connections took {time.monotonic() - took:.2f} s")

    # The board: 401 without the PIN or with a wrong one; the PIN opens it.
    check(lab.get("/board")[0] == 401, "GET /board without the PIN is not 401")
    check(lab.get("/board/state")[0] == 401, "the board's state without the PIN is not 401")
    check(lab.get("/board/report")[0] == 401, "the report without the PIN is not 401")
    check(lab.get("/board/results/PC01.csv")[0] == 401, "a download without the PIN is not 401")
    # The PIN by POST only: never in an address.
    check(lab.get(f"/board?pin={PIN}")[0] == 401, "a PIN in the address opens the board")
    check(lab.login("000000")[0] == 401 and not lab.cookie, "a wrong PIN is not 401")
    check(lab.login() == (303, "/board") and lab.cookie, "the right PIN does not open the board")
    status, page = lab.board("/board")
    check(status == 200 and "<table" in page, f"the board with the PIN: {status}")
    tests = json.loads(lab.get("/lab/tests")[1])
    check(tests == [{"name": "MAIN.TST", "sha256": main_sha}], f"the tests served: {tests}")
    pictures = json.loads(lab.get("/lab/pictures")[1])
    check(pictures == ["CIRCUIT.VUD"], f"the pictures served: {pictures}")
    with open(os.path.join(folder, "CIRCUIT.VUD"), "rb") as f:
        circuit = f.read()
    c = http.client.HTTPConnection("127.0.0.1", lab.port, timeout=10)
    c.request("GET", "/lab/pictures/circuit.vud")
    r = c.getresponse()
    got = r.read()
    c.close()
    check(r.status == 200 and got == circuit, f"the picture's bytes: {r.status}, {len(got)}")
    for path in ("/lab/pictures/TITLE.VUD", "/lab/pictures/..%2FMAIN.TST", "/lab/pictures/MAIN.TST"):
        check(lab.get(path)[0] == 404, f"{path} is served")

    # Refusals: each a clear status, nothing written.
    good = record("PC01", "MAIN.TST", main_sha, "1001", keys=main_keys)
    refusals = [
        ("an unknown test", lab.hand_in("PC01", record("PC01", "OTHER.TST", main_sha, "1")), 422),
        ("another version", lab.hand_in("PC01", record("PC01", "MAIN.TST", "0" * 64, "1")), 422),
        ("a path-like seat", lab.hand_in("../PC01", record("../PC01", "MAIN.TST", main_sha, "1"),
                                         token=lab.token("PC01")), 400),
        ("a seat with a dot", lab.hand_in("PC01.csv", good, token=lab.token("PC01")), 400),
        ("another seat's record", lab.hand_in("PC02", good), 400),
        ("a foreign token", lab.hand_in("PC01", good, token="0" * 32 + "." + "0" * 32), 403),
        ("two records in one", lab.hand_in("PC01", good + good), 400),
        ("not a record", lab.hand_in("PC01", "format,started\r\n"), 400),
        ("an oversized body", lab.post("/lab/record", {"token": lab.token("PC01"), "seat": "PC01",
                                                       "record": "x" * 300000}), 413),
        ("a note without a token", lab.post("/lab/started", {"seat": "PC01", "test": "MAIN.TST"}),
         400),
    ]
    for what, (status, text), wanted in refusals:
        check(status == wanted, f"{what}: {status} {text.strip()!r}, not {wanted}")
        check(status == 413 or text.strip() != "", f"{what}: no reason given")
    check(files_in(results) == [], f"refused records left files: {files_in(results)}")
    check(not os.path.exists(os.path.join(work, "PC01.csv")), "a path-like seat wrote outside")

    # A record is written once, however often it is sent.
    check(lab.post("/lab/started", {"token": lab.token("PC01"), "seat": "PC01", "test": "MAIN.TST",
                                    "student": "1001"})[0] == 200, "the note that a test began")
    state = json.loads(lab.board("/board/state")[1])
    check(state["working"] == 1 and state["handedIn"] == 0, f"the board while working: {state}")
    check(lab.hand_in("PC01", good)[0] == 200, "a good record is not taken")
    check(lab.hand_in("PC01", good)[0] == 200, "a record sent again is not answered as written")
    check(len(rows(os.path.join(results, "PC01.csv"))) == 1, "a record sent twice is doubled")
    state = json.loads(lab.board("/board/state")[1])
    check(state["working"] == 0 and state["handedIn"] == 1 and state["files"] == ["PC01.csv"],
          f"the board after the hand-in: {state}")
    status, csv_text = lab.board("/board/results/PC01.csv")
    check(status == 200 and good.strip() in csv_text, "the download of PC01.csv")
    check(lab.board("/board/results/..%2FMAIN.TST")[0] == 404, "a download by a path")
    status, report = lab.board("/board/report")
    check(status == 200 and "<html" in report.lower(), f"the report: {status}")

    # The limit of one seat: a burst, then refusals.
    statuses = [lab.post("/lab/started", {"token": lab.token("PC03"), "seat": "PC03",
                                          "test": "MAIN.TST"})[0]
                for _ in range(30)]
    check(429 in statuses and statuses[0] == 200, f"no limit per seat: {statuses}")

    # The slow connections are closed by the server, each at its head's
    # deadline, not held as long as their bytes come.
    closed = slow.finish()
    check(len(closed) == 200 and max(closed.values()) < 9,
          f"slow heads: {len(closed)} of 200 closed, the last after "
          f"{max(closed.values()) if closed else 0:.1f} s")

    # The server stopped and started again: an old page's record arrives once.
    old_token = lab.token("PC02")
    log = lab.stop()
    if os.environ.get("SHOW_LOG"): print(log)
    refused = [l for l in log.splitlines() if "refused" in l]
    # Each kind of refusal has its line with its reason; the same refusal
    # again is counted, not logged once more.
    for what, (status, text), wanted in refusals:
        check(any(text.strip() in l for l in refused), f"{what}: no line in the log:\n{log}")
    check(len(refused) == len(set(l.split(" ", 1)[1] for l in refused)) and
          sum("too many requests" in l for l in refused) == 1,
          f"a refusal logged twice:\n{log}")
    check(all(l.count("\n") == 0 and len(l) < 300 for l in refused), "a refusal is not one line")
    lab = Lab(folder, lab.port)
    state = json.loads(lab.board("/board/state")[1])
    check(state["handedIn"] == 1 and state["seats"][0]["seat"] == "PC01",
          f"the board after the restart does not show today's record: {state}")
    second = record("PC02", "MAIN.TST", main_sha, "1002", keys=main_keys)
    check(lab.hand_in("PC02", second, token=old_token)[0] == 403, "a token of the earlier run")
    check(lab.hand_in("PC01", good)[0] == 200, "the first record again after the restart")
    check(lab.hand_in("PC02", second)[0] == 200, "a record after the restart")
    check(len(rows(os.path.join(results, "PC01.csv"))) == 1, "doubled across the restart")
    check(len(rows(os.path.join(results, "PC02.csv"))) == 1, "not written after the restart")
    lab.stop()

    # The reports: one per test and per version of a test, each the page
    # that khosob-tst report --test FILE --html makes of the same folder.
    room = os.path.join(work, "reports")
    os.makedirs(room)
    for name in ("MAIN.TST", "SCIENCE.TST"):
        shutil.copy(os.path.join(source, "data", name), room)
    science_sha = sha_of(os.path.join(room, "SCIENCE.TST"))
    science_keys = test_keys(os.path.join(room, "SCIENCE.TST"))
    with open(os.path.join(room, "KHOSOB.INI"), "w") as f:
        f.write("school = โรงเรียนบ้านทดสอบ\nsubject = วิทยาศาสตร์\nclass = ม.2/1\n"
                "teacher = ครูสมศรี\n")
    with open(os.path.join(room, "roster.csv"), "w", encoding="utf-8") as f:
        f.write("student_id,name,class\r\n3001,สมชาย ใจดี,ม.2/1\r\n")
    lab = Lab(room)
    status, listing = lab.board("/board/report", {"Accept-Language": "en"})
    check(status == 200 and "/board/report/" not in listing, f"the reports before a record: {status}")
    for seat, test, sha, student, keys in (("PC01", "MAIN.TST", main_sha, "3001", main_keys),
                                           ("PC02", "MAIN.TST", main_sha, "3002", main_keys),
                                           ("PC03", "SCIENCE.TST", science_sha, "3003", science_keys)):
        status, text = lab.hand_in(seat, record(seat, test, sha, student, keys=keys))
        check(status == 200, f"{seat}'s record: {status} {text!r}")
    # A record of an earlier MAIN.TST, as an earlier lesson left it.
    room_results = os.path.join(room, "RESULTS")
    header = open(os.path.join(room_results, "PC01.csv"), "rb").read().split(b"\r\n")[0]
    with open(os.path.join(room_results, "OLD.csv"), "wb") as f:
        f.write(header + b"\r\n" + record("OLD", "MAIN.TST", "ab" * 32, "3009").encode())
    reports = json.loads(lab.board("/board/state")[1])["reports"]
    got = sorted((r["name"], r["sha256"], r["records"], r["current"]) for r in reports)
    check(got == sorted([("MAIN.TST", main_sha, 2, True), ("MAIN.TST", "ab" * 32, 1, False),
                         ("SCIENCE.TST", science_sha, 1, True)]), f"the board's reports: {got}")
    status, listing = lab.board("/board/report", {"Accept-Language": "en"})
    check(status == 200 and all(f'/board/report/{r["key"]}"' in listing for r in reports),
          f"the list of reports: {status} {listing}")
    when = re.compile(r"\d{4}-\d{2}-\d{2} \d{2}:\d{2}")  # the time a report was made
    form = re.compile(r'<style>@media print \{ form\.rescore .*?</form>\n', re.S)
    without_form = lambda page: form.sub("", page, count=1)
    for r in reports:
        status, page = lab.board(f"/board/report/{r['key']}")
        check(status == 200, f"the report of {r['name']} {r['sha256'][:8]}: {status}")
        if not r["current"]:
            check("3009" in page and "3002" not in page, f"the earlier version's report: {page}")
            continue
        out = os.path.join(work, "report.html")
        made = subprocess.run([tst_program, "report", "--test", r["name"], "--roster", "roster.csv",
                               "--html", out, "RESULTS"], cwd=room, capture_output=True, text=True)
        check(made.returncode == 0, f"khosob-tst report of {r['name']}: {made.stderr}")
        wanted = open(out, encoding="utf-8").read() if made.returncode == 0 else ""
        # The board's page has the form to score again above the figures.
        check(when.sub("", without_form(page)) == when.sub("", wanted),
              f"the board's report of {r['name']} is not the page khosob-tst report makes")
        check('<form class="rescore" method="get" action="/board/report/' + r["key"] + '"' in page,
              f"no form to score again on the board's report of {r['name']}")
        # Sent with question 1 left out: the page khosob-tst report --drop 1 makes.
        status, dropped = lab.board(f"/board/report/{r['key']}?rescore=1&d1=1")
        made = subprocess.run([tst_program, "report", "--test", r["name"], "--roster", "roster.csv",
                               "--drop", "1", "--html", out, "RESULTS"], cwd=room,
                              capture_output=True, text=True)
        wanted = open(out, encoding="utf-8").read() if made.returncode == 0 else ""
        check(status == 200 and "ตรวจให้คะแนนใหม่หลังสอบ" in dropped, f"the form's change: {status}")
        check(when.sub("", without_form(dropped)).replace("แบบฟอร์มในหน้านี้", "--drop 1") ==
              when.sub("", wanted), f"the board's report of {r['name']} with question 1 left out")
        check("สมชาย ใจดี" in page or r["name"] != "MAIN.TST", "the roster is not in the report")
        check("โรงเรียนบ้านทดสอบ" in page, "the school of KHOSOB.INI is not in the report")
    for key in ("0" * 16, "..%2FMAIN.TST", "MAIN.TST"):
        check(lab.board(f"/board/report/{key}")[0] == 404, f"a report by {key}")
    check(lab.get(f"/board/report/{reports[0]['key']}")[0] == 401, "a report without the PIN")
    # The teacher changes MAIN.TST: its records so far are of another version now.
    shutil.copy(os.path.join(source, "data", "ENGLISH.TST"), os.path.join(room, "MAIN.TST"))
    listing = lab.board("/board/report", {"Accept-Language": "en"})[1]
    check(f"MAIN.TST (another version, sha256 {main_sha[:12]}" in listing,
          f"the reports after MAIN.TST changed: {listing}")
    lab.stop()

    # Two labs, one shared folder: each server writes there, one report reads both.
    shared = os.path.join(work, "share")
    os.makedirs(shared)
    labs = []
    for n in (1, 2):
        room = os.path.join(work, f"lab{n}")
        os.makedirs(room)
        shutil.copy(os.path.join(source, "data", "MAIN.TST"), room)
        with open(os.path.join(room, "KHOSOB.INI"), "w") as f:
            f.write(f"results = {served_path(shared)}\n")
        labs.append(Lab(room))
    for n, l in enumerate(labs, 1):
        check(l.hand_in(f"L{n}PC01", record(f"L{n}PC01", "MAIN.TST", main_sha, f"20{n}", n + 1,
                                            keys=main_keys))[0] == 200, f"lab {n}'s record")
        check(l.get("/lab/settings")[1].strip() == "", "the page is given a results folder")
    for l in labs:
        l.stop()
    check(files_in(shared) == ["L1PC01.csv", "L2PC01.csv"], f"the shared folder: {files_in(shared)}")
    report = subprocess.run([tst_program, "report", shared], capture_output=True, text=True)
    check(report.returncode == 0 and "201" in report.stdout and "202" in report.stdout,
          f"one report over both labs: {report.returncode}\n{report.stdout}{report.stderr}")

    # What no record may do: change another's grade, forge a score, use
    # another seat's token; and what no script may do to the room.
    room = os.path.join(work, "rules")
    os.makedirs(room)
    shutil.copy(os.path.join(source, "data", "MAIN.TST"), room)
    room_results = os.path.join(room, "RESULTS")
    os.makedirs(room_results)
    lab = Lab(room)
    note = lambda seat, student, token=None: lab.post(
        "/lab/started", {"token": token or lab.token(seat), "seat": seat, "test": "MAIN.TST",
                         "student": student})
    # A student number is the seat's that began with it.
    check(note("PC01", "5001")[0] == 200, "the victim's note")
    status, text = note("PC06", "5001")
    check(status == 409 and "PC01" in text, f"the same number begun on another seat: {status} {text!r}")
    forged = record("PC06", "MAIN.TST", main_sha, "5001", right=18, keys=main_keys, started="08:00:00")
    status, text = lab.hand_in("PC06", forged)
    check(status == 409 and "PC01" in text, f"another seat's student number: {status} {text!r}")
    check(lab.hand_in("PC01", record("PC01", "MAIN.TST", main_sha, "5001", right=4,
                                     keys=main_keys))[0] == 200, "the victim's own record")
    # A score forged: every answer wrong, the keys rewritten to match.
    wrong = "".join("1" if k != "1" else "2" for k in main_keys)
    status, text = lab.hand_in("PC07", record("PC07", "MAIN.TST", main_sha, "5007", right=18,
                                              keys=wrong))
    check(status == 422 and "keys" in text, f"keys rewritten to the answers: {status} {text!r}")
    for what, line in (("a right count its answers do not give",
                        record("PC07", "MAIN.TST", main_sha, "5007", keys=main_keys).replace(
                            ",18,3,17,5,", ",18,18,100,1,")),
                       ("an end before the start",
                        record("PC07", "MAIN.TST", main_sha, "5007", keys=main_keys).replace(
                            "T09:00:00", "T11:00:00")),
                       ("a formula for a student number",
                        record("PC07", "MAIN.TST", main_sha, '=HYPERLINK("http://x","y")',
                               keys=main_keys))):
        status, text = lab.hand_in("PC07", line)
        check(status == 400, f"{what}: {status} {text!r}")
    # A token is good for its own seat only, and a made-up one spends
    # nothing of the seat's pace.
    status, text = lab.hand_in("PC02", record("PC02", "MAIN.TST", main_sha, "5002", keys=main_keys),
                               token=lab.token("PC01"))
    check(status == 403, f"PC01's token for PC02: {status} {text!r}")
    made_up = "0" * 32 + "." + "0" * 32
    for _ in range(30):
        lab.hand_in("PC02", "x\r\n", token=made_up)
    status, text = lab.hand_in("PC02", record("PC02", "MAIN.TST", main_sha, "5002", keys=main_keys))
    check(status == 200, f"made-up tokens block the seat: {status} {text!r}")
    check(lab.get("/lab/session")[0] == 400 and lab.get("/lab/session?seat=../x")[0] == 400,
          "a page token without a seat")
    # Two candidates in turn on one seat: two rows, counted as the file has them.
    check(note("PC03", "5003")[0] == 200, "the first candidate on PC03")
    check(lab.hand_in("PC03", record("PC03", "MAIN.TST", main_sha, "5003", keys=main_keys))[0]
          == 200, "the first record of PC03")
    check(note("PC03", "5004")[0] == 200, "the second candidate on PC03")
    check(lab.hand_in("PC03", record("PC03", "MAIN.TST", main_sha, "5004", keys=main_keys,
                                     started="10:00:00"))[0] == 200, "the second record of PC03")
    state = json.loads(lab.board("/board/state")[1])
    written = sum(len(rows(os.path.join(room_results, f))) for f in files_in(room_results))
    pc03 = [r for r in state["seats"] if r["seat"] == "PC03"]
    check(state["handedIn"] == written == 4 and len(pc03) == 2 and state["working"] == 0,
          f"the board against the files ({written} records): {state}")
    check(any(c["student"] == "5001" and c["owner"] == "PC01" and c["seat"] == "PC06"
              for c in state["clashes"]), f"the board does not show the clash: {state['clashes']}")
    check(any(r["seat"] == "PC06" for r in state["refused"]) and
          any(r["seat"] == "PC07" for r in state["refused"]),
          f"the board does not list the refused hand-ins: {state['refused']}")
    # The teacher settles a clash from the board (the candidate of 5011 moved
    # from PC05 to PC10): only with the board's cookie.
    check(note("PC05", "5011")[0] == 200 and note("PC10", "5011")[0] == 409, "a second clash")
    settle = {"Content-Type": "application/x-www-form-urlencoded"}
    check(lab.request("POST", "/board/settle", b"student=5011&seat=PC10", settle)[0] == 401,
          "a clash settled without the board's cookie")
    if not lab.cookie:
        lab.login()
    check(lab.request("POST", "/board/settle", b"student=5011&seat=PC10",
                      dict(settle, Cookie=lab.cookie))[0] == 200, "the teacher cannot settle")
    check(note("PC10", "5011")[0] == 200 and note("PC05", "5011")[0] == 409,
          "the number is not the seat's the teacher gave it to")
    state = json.loads(lab.board("/board/state")[1])
    check([r["seat"] for r in state["seats"] if r["student"] == "5011"] == ["PC10"] and
          [c["seat"] for c in state["clashes"] if c["student"] == "5011"] == ["PC05"],
          f"the board after the teacher settled: {state}")
    # A script elsewhere with a real token of a seat spends nothing of that
    # seat's pace here.
    flood = [lab.post("/lab/started", {"token": lab.token("PC04"), "seat": "PC04",
                                       "test": "MAIN.TST"}, source="127.0.0.2")[0]
             for _ in range(30)]
    check(429 in flood, f"no limit for a seat from one address: {flood}")
    check(note("PC04", "5005")[0] == 200, "another address's flood blocks the seat")
    # A pipe, or a link to a device, where a seat's results file would be:
    # refused at once, the server answering on.
    os.mkfifo(os.path.join(room_results, "PC08.csv"))
    os.symlink("/dev/zero", os.path.join(room_results, "PC09.csv"))
    for seat in ("PC08", "PC09"):
        began = time.monotonic()
        try:
            status, _ = lab.hand_in(seat, record(seat, "MAIN.TST", main_sha, "", keys=main_keys))
        except (socket.timeout, TimeoutError):
            status = "no answer"
        check(status == 503 and time.monotonic() - began < 5, f"{seat}'s odd file: {status}")
    check(lab.get("/lab/tests")[0] == 200, "the server stopped answering after the odd files")
    # Wrong PINs from one address keep no other out, and fill no log.
    guesser = http.client.HTTPConnection("127.0.0.1", lab.port, timeout=10,
                                         source_address=("127.0.0.2", 0))
    guessed = []
    for n in range(40):
        guesser.request("POST", "/board", body=f"pin={n:06d}".encode(),
                        headers={"Content-Type": "application/x-www-form-urlencoded"})
        r = guesser.getresponse()
        r.read()
        guessed.append(r.status)
    guesser.close()
    check(429 in guessed, f"wrong PINs are not limited: {guessed}")
    lab.cookie = ""
    check(lab.login()[0] == 303, "the teacher is kept out by another address's guesses")
    # The board in the browser's language: Thai first.
    for language, word in (("", "เครื่อง"), ("th-TH,en;q=0.5", "เครื่อง"), ("en-US,en;q=0.9", "Seat"),
                           ("en;q=0.4,th;q=0.8", "เครื่อง"), ("de", "เครื่อง")):
        page = lab.board("/board", {"Accept-Language": language} if language else {})[1]
        check(word in page, f"the board for {language!r} is not in its language")
    log = lab.stop()
    pins = [l for l in log.splitlines() if "PIN" in l]
    check(1 <= len(pins) <= 3, f"wrong PINs logged one by one: {len(pins)} lines")

    # Started as the menu entry starts it, the server speaks Thai; its first
    # line stays as scripts read it.
    thai = subprocess.Popen(lab_command + ["--listen", "127.0.0.1:0", "--pin", PIN,
                                           served_path(folder)],
                            stdout=subprocess.PIPE, text=True,
                            env=dict(os.environ, KHOSOB_LAB_SITE=served_path(site), LANGUAGE="th"))
    started.append(thai)
    first, second = thai.stdout.readline(), thai.stdout.readline()
    thai.send_signal(stop_signal)
    thai.communicate(timeout=20)
    check(first.startswith("khosob-lab: serving on ") and "เครื่องครูพร้อมให้บริการที่" in second,
          f"the server's lines in Thai: {first!r} {second!r}")
    starter = open(os.path.join(source, "packaging", "khosob-lab-start"), encoding="utf-8").read()
    check("LANGUAGE=th " in starter and "board?pin" not in starter,
          "the menu entry's starter: not Thai, or the PIN in the board's address")

    # Nobody stops the room.
    lab = Lab(folder)
    port = lab.port
    # A second server on the same port, on the same address or on all of
    # them, does not share it: it says so and ends with 1.
    for listen in (f"127.0.0.1:{port}", f"0.0.0.0:{port}"):
        second = subprocess.Popen(lab_command + ["--listen", listen, "--pin", PIN, served_path(folder)],
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                  env=dict(os.environ, KHOSOB_LAB_SITE=served_path(site),
                                           LANGUAGE="en"))
        started.append(second)
        try:
            out, err = second.communicate(timeout=20)
        except subprocess.TimeoutExpired:
            second.kill()
            out, err = second.communicate()
        check(second.returncode == 1 and "cannot listen" in err,
              f"a second server on {listen}: exit {second.returncode}, {out!r} {err!r}")
    # A room's burst waits in the system's queue, not refused: its length.
    if shutil.which("ss"):
        listening = subprocess.run(["ss", "-Hltn", f"sport = :{port}"], capture_output=True,
                                   text=True).stdout.split()
        check(len(listening) > 2 and int(listening[2]) >= 128,
              f"the listen backlog: {listening}")

    # Names: the server's own and the loopback ones; any other is a page of
    # another site that points its name at this computer.
    here = f"127.0.0.1:{port}"
    for what, method, path, headers, wanted in [
        ("the address served", "GET", "/", {"Host": here}, 200),
        ("localhost", "GET", "/", {"Host": f"localhost:{port}"}, 200),
        ("this computer's name", "GET", "/", {"Host": f"{socket.gethostname()}:{port}"}, 200),
        ("the server's own page", "GET", "/lab/session?seat=PC09", {"Origin": f"http://{here}"},
         200),
        ("another site's name", "GET", "/", {"Host": f"rebind.example:{port}"}, 403),
        ("another site's name, the board", "GET", f"/board?pin={PIN}", {"Host": "rebind.example"},
         403),
        ("a page of another site", "GET", "/lab/session?seat=PC09",
         {"Origin": "http://rebind.example"}, 403),
        ("a page of no site", "GET", "/lab/session?seat=PC09", {"Origin": "null"}, 403),
        ("a record from another site", "POST", "/lab/record",
         {"Host": f"rebind.example:{port}", "Content-Type": "text/plain"}, 403),
    ]:
        status, text = lab.request(method, path, b"token=x" if method == "POST" else None, headers)
        check(status == wanted, f"{what}: {status} {text.strip()[:80]!r}, not {wanted}")
    answer, _ = raw(port, f"HEAD / HTTP/1.1\r\nHost: {here}\r\nConnection: close\r\n\r\n".encode())
    page_bytes = len(lab.get("/")[1].encode())
    check(status_of(answer) == 200 and answer.endswith(b"\r\n\r\n") and
          f"Content-Length: {page_bytes}".encode() in answer, f"HEAD /: {answer!r}")
    answer, _ = raw(port, b"GET / HTTP/1.0\r\n\r\n")
    check(status_of(answer) == 403, f"a request without Host: {answer[:60]!r}")

    # Bodies whose length is a lie: two lengths, or one far too large,
    # refused as soon as the head is read.
    head = f"POST /lab/record HTTP/1.1\r\nHost: {here}\r\nContent-Type: text/plain\r\n"
    # (The list of tests, which reads no body: only the lengths can refuse it.)
    answer, _ = raw(port, (f"GET /lab/tests HTTP/1.1\r\nHost: {here}\r\nContent-Length: 5\r\n"
                           "Content-Length: 7\r\n\r\nabcdefg").encode())
    check(status_of(answer) == 400, f"two Content-Length headers: {answer[:60]!r}")
    answer, first = raw(port, (head + "Content-Length: 1000000000000\r\n\r\nabc").encode())
    check(status_of(answer) == 413 and first is not None and first < 1,
          f"Content-Length 10^12: {answer[:60]!r} after {first}")

    # A client that waits to be asked for its body is asked, then answered.
    s = socket.create_connection(("127.0.0.1", port), timeout=5)
    body = b"token=x&seat=PC01"
    s.sendall((f"POST /lab/started HTTP/1.1\r\nHost: {here}\r\nContent-Type: text/plain\r\n"
               f"Expect: 100-continue\r\nContent-Length: {len(body)}\r\n\r\n").encode())
    try:
        asked = s.recv(4096)
        s.sendall(body)
        answered = s.recv(4096)
    except OSError as e:
        asked, answered = str(e).encode(), b""
    s.close()
    check(status_of(asked) == 100 and status_of(answered) == 400,
          f"Expect: 100-continue: {asked[:40]!r}, then {answered[:40]!r}")

    # A terminal that takes no more of the log (Ctrl-S; here nobody reads
    # the pipe): a flood of refusals fills it, and hand-ins are still
    # answered at once; what the log could not hold is counted.
    c = http.client.HTTPConnection("127.0.0.1", port, timeout=5)
    slowest = 0
    try:
        for i in range(2500):
            took = time.monotonic()
            c.request("GET", f"/lab/tests/NONE{i}.TST")
            c.getresponse().read()
            slowest = max(slowest, time.monotonic() - took)
        took = time.monotonic()
        status = lab.hand_in("PC05", record("PC05", "MAIN.TST", main_sha, "1005", keys=main_keys))[0]
        check(status == 200 and time.monotonic() - took < 1,
              f"a hand-in beside a held terminal: {status} after {time.monotonic() - took:.2f} s")
    except OSError as e:
        check(False, f"a held terminal holds the server: {e}")
    c.close()
    check(slowest < 1, f"a refusal beside a held terminal took {slowest:.2f} s")
    log = lab.stop()
    check(re.search(r"khosob-lab: \d+ lines of the log left out", log) is not None,
          f"no count of the lines left out: {log[-300:]!r}")
    check(len(rows(os.path.join(results, "PC05.csv"))) == 1, "the hand-in beside a held terminal")

    # Mistakes in the command.
    for args in (["--listen", "nowhere"], ["--pin", "12"], [os.path.join(work, "missing")]):
        p = subprocess.run(lab_command + args, capture_output=True, text=True,
                           env=dict(os.environ, KHOSOB_LAB_SITE=served_path(site)))
        check(p.returncode == 2 and p.stderr.startswith("khosob-lab: "),
              f"{args}: {p.returncode} {p.stderr!r}")
finally:
    for p in started:
        if p.poll() is None:
            p.kill()
            p.wait()
    shutil.rmtree(work, ignore_errors=True)

if failures:
    sys.exit(1)
print("khosob-lab: ok")
