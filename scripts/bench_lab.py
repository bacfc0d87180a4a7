"""The lab server under a room's load, on the loopback address: 200
simulated candidates hand in within one second (each its own seat and page
token, as 200 browsers), then every record is sent once more, as pages do
that missed an answer; then 40 boards stay open, each looking every three
seconds as the board page does, while the server's CPU time and memory are
read from /proc. Bounded in time: it gives up after a minute.

    python3 scripts/bench_lab.py KHOSOB_LAB SITE_HTML TEST_FILE

Prints one line: records_written doubled slowest_ms median_ms yardstick_ms
idle_cpu_percent rss_kb, where the yardstick is the median answer of the
same server to one candidate at a time."""

import csv
import http.client
import io
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import hashlib

CANDIDATES = 200
BOARDS = int(os.environ.get("BENCH_LAB_BOARDS", "40"))
REST_SECONDS = 12
PIN = "424242"

program, site, test_file = sys.argv[1:4]
work = tempfile.mkdtemp(prefix="khosob-bench-lab-")
deadline = time.monotonic() + 60
folder = os.path.join(work, "room")
os.makedirs(folder)
shutil.copy(test_file, os.path.join(folder, "MAIN.TST"))
sha = hashlib.sha256(open(test_file, "rb").read()).hexdigest()


def test_keys(path):
    """The keys as the test's records write them (the server scores by
    them): the first byte of every tenth line, at most 50."""
    skipped = set(range(0x01, 0x13)) | set(range(0x14, 0x1B)) | {0x8D}
    lines = [bytes(b for b in line if b not in skipped)
             for line in open(path, "rb").read().split(b"\n")]
    if lines and lines[-1] == b"":
        lines.pop()
    labels = {0xA1: "1", 0xA2: "2", 0xA3: "3", 0xA5: "4", 0xA6: "5"}
    keys = ""
    for i in range(0, len(lines), 10):
        b = lines[i + 9][0] if i + 9 < len(lines) and lines[i + 9] else 0
        keys += (chr(b) if 0x31 <= b <= 0x35 else str(b - 0x40) if 0x41 <= b <= 0x45
                 else str(b - 0x60) if 0x61 <= b <= 0x65 else labels.get(b, "-"))
    return keys[:50]


keys = test_keys(test_file)


def record(seat, n, student=None):
    """A record that holds together: n % (questions + 1) of the answers
    right, its percent and band from them, 40 minutes taken; each seat a
    student of its own."""
    q = len(keys)
    right = n % (q + 1)
    answers = "".join(k if i < right else ("2" if k == "1" else "1") for i, k in enumerate(keys))
    right = sum(1 for a, k in zip(answers, keys) if a == k and a != "-")
    percent = (200 * right + q) // (2 * q)
    band = 1 if percent >= 90 else 2 if percent >= 80 else 3 if percent >= 70 else 4 if percent >= 60 else 5
    return (f"1,2026-01-05T09:00:00+07:00,2026-01-05T09:40:00+07:00,{seat},,{student or 10000 + n},MAIN.TST,"
            f"{sha},{q},{right},{percent},{band},2400,{answers},{keys}\r\n")


def form(fields):
    return "&".join(urllib.parse.quote(k, safe="") + "=" + urllib.parse.quote(v, safe="")
                    for k, v in fields.items()).encode()


lab = subprocess.Popen([program, "--listen", "127.0.0.1:0", "--pin", PIN, folder],
                       stdout=subprocess.PIPE, text=True, env=dict(os.environ, KHOSOB_LAB_SITE=site))
try:
    first = lab.stdout.readline()
    port = int(first.split("http://127.0.0.1:")[1].split("/")[0])
    # The log is read on, so that the server never waits on a full pipe.
    threading.Thread(target=lambda: [None for _ in lab.stdout], daemon=True).start()

    def ask(method, path, body=None, headers=None):
        c = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
        start = time.perf_counter()
        c.request(method, path, body=body, headers=headers or {})
        r = c.getresponse()
        data = r.read()
        took = time.perf_counter() - start
        c.close()
        return r.status, data, took

    def token(seat):
        return json.loads(ask("GET", f"/lab/session?seat={seat}")[1])["token"]

    tokens = [token(f"PC{i:03d}") for i in range(CANDIDATES)]
    bodies = [form({"token": tokens[i], "seat": f"PC{i:03d}", "record": record(f"PC{i:03d}", i)})
              for i in range(CANDIDATES)]
    plain = {"Content-Type": "text/plain;charset=UTF-8"}

    # The yardstick: one candidate at a time, each a seat of its own.
    yard = []
    for i in range(20):
        t = token(f"Y{i:02d}")
        body = form({"token": t, "seat": f"Y{i:02d}", "record": record(f"Y{i:02d}", i, 20000 + i)})
        yard.append(ask("POST", "/lab/record", body, plain)[2])

    # 200 hand-ins spread over one second.
    answers = [None] * CANDIDATES
    start_at = time.perf_counter() + 0.5

    def candidate(i):
        time.sleep(max(0, start_at + i / CANDIDATES - time.perf_counter()))
        try:
            answers[i] = ask("POST", "/lab/record", bodies[i], plain)
        except OSError as e:
            answers[i] = (0, str(e).encode(), 10)

    threads = [threading.Thread(target=candidate, args=(i,)) for i in range(CANDIDATES)]
    for t in threads:
        t.start()
    for t in threads:
        t.join(max(0.1, deadline - time.monotonic()))
    ok = [a for a in answers if a and a[0] == 200]
    times = [a[2] for a in answers if a]
    # Each once more: written already, so not again.
    for i in range(CANDIDATES):
        ask("POST", "/lab/record", bodies[i], plain)

    lines = []
    results = os.path.join(folder, "RESULTS")
    for name in sorted(os.listdir(results)):
        if name.startswith("PC"):
            text = open(os.path.join(results, name), "rb").read().decode("utf-8-sig")
            lines += [row for row in csv.reader(io.StringIO(text))][1:]
    whole = [r for r in lines if len(r) == 15]
    doubled = len(whole) - len({tuple(r) for r in whole})

    # 40 open boards at rest, each with the cookie the PIN form gives.
    c = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
    c.request("POST", "/board", body=f"pin={PIN}".encode(),
              headers={"Content-Type": "application/x-www-form-urlencoded"})
    r = c.getresponse()
    r.read()
    cookie = {"Cookie": (r.getheader("Set-Cookie") or "").split(";")[0]}
    c.close()
    stop = threading.Event()

    def board(i):
        time.sleep(i * 3 / BOARDS)
        while not stop.is_set():
            ask("GET", "/board/state", headers=cookie)
            stop.wait(3)

    boards = [threading.Thread(target=board, args=(i,), daemon=True) for i in range(BOARDS)]
    for t in boards:
        t.start()
    time.sleep(3)

    def cpu_ticks():
        fields = open(f"/proc/{lab.pid}/stat").read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])

    before, t0 = cpu_ticks(), time.monotonic()
    time.sleep(REST_SECONDS)
    after, t1 = cpu_ticks(), time.monotonic()
    stop.set()
    hz = os.sysconf("SC_CLK_TCK")
    cpu = (after - before) / hz / (t1 - t0) * 100
    rss = next(int(l.split()[1]) for l in open(f"/proc/{lab.pid}/status") if l.startswith("VmRSS:"))
    print(len(ok) if len(whole) == CANDIDATES else -len(whole), doubled,
          f"{max(times) * 1000:.1f}", f"{statistics.median(times) * 1000:.1f}",
          f"{statistics.median(yard) * 1000:.1f}", f"{cpu:.2f}", rss)
finally:
    lab.send_signal(signal.SIGTERM)
    try:
        lab.wait(timeout=10)
    except subprocess.TimeoutExpired:
        lab.kill()
    shutil.rmtree(work, ignore_errors=True)
