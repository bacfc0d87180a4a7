"""khosob-lab end to end, as a candidate's page and a teacher's browser
speak to it: the PIN, the page token, the checks of a record (an unknown
test, another version, an oversized body, a path-like seat), each refused
with one line in the log and nothing written; a record written once however
often it comes, across a restart of the server (whose board shows the
records of the day again); the limit per seat; the board's report of each
test and each version, the same page as khosob-tst report makes; two
servers writing into one shared folder and one report over both.

    python3 lab_server.py BUILD_DIR SOURCE_DIR"""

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

build, source = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
lab_program = os.path.join(build, "khosob-lab")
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
        env = dict(os.environ, KHOSOB_LAB_SITE=site, LANGUAGE="en")
        self.process = subprocess.Popen(
            [lab_program, "--listen", f"127.0.0.1:{self.port}", "--pin", PIN, folder],
            stdout=subprocess.PIPE, text=True, env=env)
        started.append(self.process)
        first = self.process.stdout.readline()
        check(first.startswith(f"khosob-lab: serving on http://127.0.0.1:{self.port}/"),
              f"the first line: {first!r}")
        self.token = json.loads(self.get("/lab/session")[1])["token"]

    def request(self, method, path, body=None, headers=None):
        c = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        c.request(method, path, body=body, headers=headers or {})
        r = c.getresponse()
        data = r.read()
        c.close()
        return r.status, data.decode("utf-8", "replace")

    def get(self, path, headers=None):
        return self.request("GET", path, headers=headers)

    def post(self, path, fields):
        body = "&".join(urllib.parse.quote(k, safe="") + "=" + urllib.parse.quote(v, safe="")
                        for k, v in fields.items())
        return self.request("POST", path, body.encode(), {"Content-Type": "text/plain;charset=UTF-8"})

    def hand_in(self, seat, record, token=None):
        return self.post("/lab/record", {"token": token or self.token, "seat": seat, "record": record})

    def stop(self):
        self.process.send_signal(signal.SIGTERM)
        out = self.process.communicate(timeout=10)[0]
        check(self.process.returncode == 0, f"SIGTERM: exit code {self.process.returncode}")
        check("stopped" in out.splitlines()[-1] if out else False, "no last line on SIGTERM")
        return out


def sha_of(path):
    return hashlib.sha256(open(path, "rb").read()).hexdigest()


def field(v):
    v = str(v)
    return '"' + v.replace('"', '""') + '"' if any(c in v for c in ',"\r\n') else v


def record(seat, test_file, sha, student, right=3):
    """A record of five questions that holds together: `right` of the
    answers are the keys, the percent and the band follow from them."""
    percent = right * 20
    band = 1 if percent >= 90 else 2 if percent >= 80 else 3 if percent >= 70 else 4 if percent >= 60 else 5
    today = time.strftime("%Y-%m-%d")
    cols = [2, f"{today}T09:00:00+07:00", f"{today}T09:10:00+07:00", seat, "", student,
            test_file, sha, 5, right, percent, band, 600, "1" * right + "2" * (5 - right), "11111",
            0, 0, 0, 0]
    return ",".join(field(c) for c in cols) + "\r\n"


def rows(path):
    if not os.path.exists(path):
        return []
    return list(csv.DictReader(io.StringIO(open(path, "rb").read().decode("utf-8-sig"))))


def files_in(folder):
    return sorted(os.listdir(folder)) if os.path.isdir(folder) else []


folder = os.path.join(work, "room")
os.makedirs(folder)
shutil.copy(os.path.join(source, "data", "MAIN.TST"), folder)
# A question picture beside the tests, and the title, which is the program's own.
shutil.copy(os.path.join(source, "data", "CIRCUIT.VUD"), folder)
shutil.copy(os.path.join(source, "data", "TITLE.VUD"), folder)
main_sha = sha_of(os.path.join(folder, "MAIN.TST"))
results = os.path.join(folder, "RESULTS")

try:
    lab = Lab(folder)

    # The board: 401 without the PIN or with a wrong one; the PIN opens it.
    check(lab.get("/board")[0] == 401, "GET /board without the PIN is not 401")
    check(lab.get("/board/state")[0] == 401, "the board's state without the PIN is not 401")
    check(lab.get("/board/report")[0] == 401, "the report without the PIN is not 401")
    check(lab.get("/board/results/PC01.csv")[0] == 401, "a download without the PIN is not 401")
    check(lab.get("/board?pin=000000")[0] == 401, "a wrong PIN is not 401")
    status, page = lab.get(f"/board?pin={PIN}")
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
    good = record("PC01", "MAIN.TST", main_sha, "1001")
    refusals = [
        ("an unknown test", lab.hand_in("PC01", record("PC01", "OTHER.TST", main_sha, "1")), 422),
        ("another version", lab.hand_in("PC01", record("PC01", "MAIN.TST", "0" * 64, "1")), 422),
        ("a path-like seat", lab.hand_in("../PC01", record("../PC01", "MAIN.TST", main_sha, "1")),
         400),
        ("a seat with a dot", lab.hand_in("PC01.csv", good), 400),
        ("another seat's record", lab.hand_in("PC02", good), 400),
        ("a foreign token", lab.hand_in("PC01", good, token="0" * 32 + "." + "0" * 32), 403),
        ("two records in one", lab.hand_in("PC01", good + good), 400),
        ("not a record", lab.hand_in("PC01", "format,started\r\n"), 400),
        ("an oversized body", lab.post("/lab/record", {"token": lab.token, "seat": "PC01",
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
    check(lab.post("/lab/started", {"token": lab.token, "seat": "PC01", "test": "MAIN.TST",
                                    "student": "1001"})[0] == 200, "the note that a test began")
    state = json.loads(lab.get(f"/board/state?pin={PIN}")[1])
    check(state["working"] == 1 and state["handedIn"] == 0, f"the board while working: {state}")
    check(lab.hand_in("PC01", good)[0] == 200, "a good record is not taken")
    check(lab.hand_in("PC01", good)[0] == 200, "a record sent again is not answered as written")
    check(len(rows(os.path.join(results, "PC01.csv"))) == 1, "a record sent twice is doubled")
    state = json.loads(lab.get(f"/board/state?pin={PIN}")[1])
    check(state["working"] == 0 and state["handedIn"] == 1 and state["files"] == ["PC01.csv"],
          f"the board after the hand-in: {state}")
    status, csv_text = lab.get(f"/board/results/PC01.csv?pin={PIN}")
    check(status == 200 and good.strip() in csv_text, "the download of PC01.csv")
    check(lab.get(f"/board/results/..%2FMAIN.TST?pin={PIN}")[0] == 404, "a download by a path")
    status, report = lab.get(f"/board/report?pin={PIN}")
    check(status == 200 and "<html" in report.lower(), f"the report: {status}")

    # The limit of one seat: a burst, then refusals.
    statuses = [lab.post("/lab/started", {"token": lab.token, "seat": "PC03", "test": "MAIN.TST"})[0]
                for _ in range(30)]
    check(429 in statuses and statuses[0] == 200, f"no limit per seat: {statuses}")

    # The server stopped and started again: an old page's record arrives once.
    old_token = lab.token
    log = lab.stop()
    if os.environ.get("SHOW_LOG"): print(log)
    refused = [l for l in log.splitlines() if "refused" in l]
    check(len(refused) >= len(refusals) + 3, f"{len(refused)} refusal lines in the log:\n{log}")
    check(all(l.count("\n") == 0 and len(l) < 300 for l in refused), "a refusal is not one line")
    lab = Lab(folder, lab.port)
    state = json.loads(lab.get(f"/board/state?pin={PIN}")[1])
    check(state["handedIn"] == 1 and state["seats"][0]["seat"] == "PC01",
          f"the board after the restart does not show today's record: {state}")
    second = record("PC02", "MAIN.TST", main_sha, "1002")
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
    with open(os.path.join(room, "KHOSOB.INI"), "w") as f:
        f.write("school = โรงเรียนบ้านทดสอบ\nsubject = วิทยาศาสตร์\nclass = ม.2/1\n"
                "teacher = ครูสมศรี\n")
    with open(os.path.join(room, "roster.csv"), "w", encoding="utf-8") as f:
        f.write("student_id,name,class\r\n3001,สมชาย ใจดี,ม.2/1\r\n")
    lab = Lab(room)
    status, listing = lab.get(f"/board/report?pin={PIN}")
    check(status == 200 and "/board/report/" not in listing, f"the reports before a record: {status}")
    for seat, test, sha, student in (("PC01", "MAIN.TST", main_sha, "3001"),
                                     ("PC02", "MAIN.TST", main_sha, "3002"),
                                     ("PC03", "SCIENCE.TST", science_sha, "3003")):
        check(lab.hand_in(seat, record(seat, test, sha, student))[0] == 200, f"{seat}'s record")
    # A record of an earlier MAIN.TST, as an earlier lesson left it.
    room_results = os.path.join(room, "RESULTS")
    header = open(os.path.join(room_results, "PC01.csv"), "rb").read().split(b"\r\n")[0]
    with open(os.path.join(room_results, "OLD.csv"), "wb") as f:
        f.write(header + b"\r\n" + record("OLD", "MAIN.TST", "ab" * 32, "3009").encode())
    reports = json.loads(lab.get(f"/board/state?pin={PIN}")[1])["reports"]
    got = sorted((r["name"], r["sha256"], r["records"], r["current"]) for r in reports)
    check(got == sorted([("MAIN.TST", main_sha, 2, True), ("MAIN.TST", "ab" * 32, 1, False),
                         ("SCIENCE.TST", science_sha, 1, True)]), f"the board's reports: {got}")
    status, listing = lab.get(f"/board/report?pin={PIN}")
    check(status == 200 and all(f'/board/report/{r["key"]}"' in listing for r in reports),
          f"the list of reports: {status} {listing}")
    when = re.compile(r"\d{4}-\d{2}-\d{2} \d{2}:\d{2}")  # the time a report was made
    for r in reports:
        status, page = lab.get(f"/board/report/{r['key']}?pin={PIN}")
        check(status == 200, f"the report of {r['name']} {r['sha256'][:8]}: {status}")
        if not r["current"]:
            check("3009" in page and "3002" not in page, f"the earlier version's report: {page}")
            continue
        out = os.path.join(work, "report.html")
        made = subprocess.run([tst_program, "report", "--test", r["name"], "--roster", "roster.csv",
                               "--html", out, "RESULTS"], cwd=room, capture_output=True, text=True)
        check(made.returncode == 0, f"khosob-tst report of {r['name']}: {made.stderr}")
        wanted = open(out, encoding="utf-8").read() if made.returncode == 0 else ""
        check(when.sub("", page) == when.sub("", wanted),
              f"the board's report of {r['name']} is not the page khosob-tst report makes")
        check("สมชาย ใจดี" in page or r["name"] != "MAIN.TST", "the roster is not in the report")
        check("โรงเรียนบ้านทดสอบ" in page, "the school of KHOSOB.INI is not in the report")
    for key in ("0" * 16, "..%2FMAIN.TST", "MAIN.TST"):
        check(lab.get(f"/board/report/{key}?pin={PIN}")[0] == 404, f"a report by {key}")
    check(lab.get(f"/board/report/{reports[0]['key']}")[0] == 401, "a report without the PIN")
    # The teacher changes MAIN.TST: its records so far are of another version now.
    shutil.copy(os.path.join(source, "data", "ENGLISH.TST"), os.path.join(room, "MAIN.TST"))
    listing = lab.get(f"/board/report?pin={PIN}")[1]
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
            f.write(f"results = {shared}\n")
        labs.append(Lab(room))
    for n, l in enumerate(labs, 1):
        check(l.hand_in(f"L{n}PC01", record(f"L{n}PC01", "MAIN.TST", main_sha, f"20{n}", n + 1))[0]
              == 200, f"lab {n}'s record")
        check(l.get("/lab/settings")[1].strip() == "", "the page is given a results folder")
    for l in labs:
        l.stop()
    check(files_in(shared) == ["L1PC01.csv", "L2PC01.csv"], f"the shared folder: {files_in(shared)}")
    report = subprocess.run([tst_program, "report", shared], capture_output=True, text=True)
    check(report.returncode == 0 and "201" in report.stdout and "202" in report.stdout,
          f"one report over both labs: {report.returncode}\n{report.stdout}{report.stderr}")

    # Mistakes in the command.
    for args in (["--listen", "nowhere"], ["--pin", "12"], [os.path.join(work, "missing")]):
        p = subprocess.run([lab_program] + args, capture_output=True, text=True,
                           env=dict(os.environ, KHOSOB_LAB_SITE=site))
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
