"""The lab server under a room's load, on the loopback address only:

  1,000 hand-ins in half a second (200 seats of five records each, every
  seat its own page token, as a room's browsers that all send at once),
  then every record sent once more, as pages do that missed an answer;
  200 slow connections that send their heads a byte a second, and beside
  them a page asked for twenty times;
  40 boards open, each looking every three seconds as the board page does,
  while the server's CPU time and memory are read from /proc;
  one script's flood of fresh seats for three seconds (four connections
  asking page tokens and sending "started" notes for seats never seen),
  and beside it an honest candidate of the room handing in every fifth of
  a second.

Bounded in time: every wait has its end, the whole run gives up after two
minutes.

    python3 scripts/bench_lab.py KHOSOB_LAB SITE_HTML TEST_FILE

KHOSOB_LAB may be a khosob-lab.exe: it runs under wine, given the Windows
form of each path (drive Z: is /), and ends by Ctrl-C.

Prints one line: records_written doubled slowest_ms median_ms yardstick_ms
slow_page_ms idle_cpu_percent rss_kb flood_hand_in_ms flood_requests, where
the yardstick is the median answer of the same server to one candidate at
a time, slow_page_ms the slowest of the pages asked beside the slow
connections, flood_hand_in_ms the slowest honest hand-in beside the flood
(or -1 when one was not written) and flood_requests how many requests the
flood sent."""

import asyncio
import csv
import hashlib
import http.client
import io
import json
import os
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

SEATS, PER_SEAT = 200, 5
BURST_SECONDS = 0.5
SLOW = 200
BOARDS = int(os.environ.get("BENCH_LAB_BOARDS", "40"))
REST_SECONDS = 12
PIN = "424242"

program, site, test_file = sys.argv[1:4]
windows = program.lower().endswith(".exe")
work = tempfile.mkdtemp(prefix="khosob-bench-lab-")
deadline = time.monotonic() + 120
folder = os.path.join(work, "room")
os.makedirs(folder)
shutil.copy(test_file, os.path.join(folder, "MAIN.TST"))
sha = hashlib.sha256(open(test_file, "rb").read()).hexdigest()


def served(path):
    return "Z:" + path.replace("/", "\\") if windows else path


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
    right, its percent and band from them, 40 minutes taken; each record a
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


command = (["wine", program] if windows else [program]) + [
    "--listen", "127.0.0.1:0", "--pin", PIN, served(folder)]
lab = subprocess.Popen(command, stdout=subprocess.PIPE, stdin=subprocess.DEVNULL, text=True,
                       env=dict(os.environ, KHOSOB_LAB_SITE=served(site)))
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

    plain = {"Content-Type": "text/plain;charset=UTF-8"}
    seats = [f"PC{i:03d}" for i in range(SEATS)]
    tokens = {seat: token(seat) for seat in seats}
    bodies = [form({"token": tokens[seats[n % SEATS]], "seat": seats[n % SEATS],
                    "record": record(seats[n % SEATS], n)}) for n in range(SEATS * PER_SEAT)]

    # The yardstick: one candidate at a time, each a seat of its own.
    yard = []
    for i in range(20):
        body = form({"token": token(f"Y{i:02d}"), "seat": f"Y{i:02d}",
                     "record": record(f"Y{i:02d}", i, 20000 + i)})
        yard.append(ask("POST", "/lab/record", body, plain)[2])

    # The burst: each hand-in on a connection of its own, as browsers do,
    # spread evenly over half a second; its time from the connection to the
    # whole answer.
    async def hand_in(body, at):
        loop = asyncio.get_running_loop()
        await asyncio.sleep(max(0, at - loop.time()))
        start = time.perf_counter()
        try:
            reader, writer = await asyncio.wait_for(asyncio.open_connection("127.0.0.1", port), 10)
            writer.write(b"POST /lab/record HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n"
                         b"Content-Type: text/plain;charset=UTF-8\r\nConnection: close\r\n"
                         b"Content-Length: %d\r\n\r\n" % (port, len(body)) + body)
            answer = await asyncio.wait_for(reader.read(), 10)
            writer.close()
            status = int(answer.split(b" ", 2)[1]) if answer.startswith(b"HTTP/") else 0
        except (OSError, asyncio.TimeoutError, ValueError):
            status = 0
        return status, time.perf_counter() - start

    async def burst():
        loop = asyncio.get_running_loop()
        begin = loop.time() + 0.2
        return await asyncio.gather(*(hand_in(b, begin + i * BURST_SECONDS / len(bodies))
                                      for i, b in enumerate(bodies)))

    answers = asyncio.run(burst())
    ok = [a for a in answers if a[0] == 200]
    times = [a[1] for a in answers]
    # Each once more: written already, so not again.
    for body in bodies:
        ask("POST", "/lab/record", body, plain)

    lines = []
    results = os.path.join(folder, "RESULTS")
    for name in sorted(os.listdir(results)):
        if name.startswith("PC"):
            text = open(os.path.join(results, name), "rb").read().decode("utf-8-sig")
            lines += [row for row in csv.reader(io.StringIO(text))][1:]
    whole = [r for r in lines if len(r) == 15]
    doubled = len(whole) - len({tuple(r) for r in whole})

    # 200 slow connections, and a page beside them: asked within the heads'
    # deadline, while every slow one is still open.
    head = f"GET / HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\nX-Slow: {'x' * 40}\r\n\r\n".encode()
    slow = [socket.create_connection(("127.0.0.1", port), timeout=5) for _ in range(SLOW)]
    page_times = []
    for step in range(3):
        for s in slow:
            try:
                s.send(head[step:step + 1])
            except OSError:
                pass
        for _ in range(7):
            page_times.append(ask("GET", "/")[2])
        time.sleep(0.5)
    for s in slow:
        s.close()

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
        stop.wait(i * 3 / BOARDS)
        while not stop.is_set() and time.monotonic() < deadline:
            try:
                ask("GET", "/board/state", headers=cookie)
            except OSError:
                pass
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
    # (After the boards: the seats it makes are not the room at rest.)
    # One script's flood of fresh seats, and an honest hand-in beside it.
    flood_end = time.monotonic() + 3
    flood_sent = [0] * 4

    def flood(k):
        c = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
        n = 0
        while time.monotonic() < flood_end:
            seat = f"F{k}X{n:06d}"
            n += 1
            try:
                c.request("GET", f"/lab/session?seat={seat}")
                r = c.getresponse()
                data = r.read()
                t = json.loads(data)["token"] if r.status == 200 else "x"
                c.request("POST", "/lab/started", form({"token": t, "seat": seat, "test": "MAIN.TST",
                                                        "student": str(n)}), plain)
                c.getresponse().read()
                flood_sent[k] += 2
            except (OSError, ValueError, KeyError, http.client.HTTPException):
                c.close()
                c = http.client.HTTPConnection("127.0.0.1", port, timeout=10)

    flooders = [threading.Thread(target=flood, args=(k,), daemon=True) for k in range(4)]
    for t in flooders:
        t.start()
    honest = []
    for i in range(12):
        time.sleep(0.2)
        seat = seats[i]
        body = form({"token": tokens[seat], "seat": seat, "record": record(seat, i, 30000 + i)})
        status, _, took = ask("POST", "/lab/record", body, plain)
        honest.append(took if status == 200 else float("inf"))
    for t in flooders:
        t.join(15)
    flood_ms = max(honest) * 1000 if max(honest) != float("inf") else -1

    wanted = SEATS * PER_SEAT
    print(len(ok) if len(whole) == wanted else -len(whole), doubled,
          f"{max(times) * 1000:.1f}", f"{statistics.median(times) * 1000:.1f}",
          f"{statistics.median(yard) * 1000:.1f}", f"{max(page_times) * 1000:.1f}",
          f"{cpu:.2f}", rss, f"{flood_ms:.1f}", sum(flood_sent))
finally:
    lab.send_signal(signal.SIGINT if windows else signal.SIGTERM)
    try:
        lab.wait(timeout=10)
    except subprocess.TimeoutExpired:
        lab.kill()
    shutil.rmtree(work, ignore_errors=True)
