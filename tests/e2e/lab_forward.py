"""The cases of lab_forward.sh: a lab forwarding to the database while the
database goes away and comes back, and across a restart of the lab."""
import glob
import hashlib, http.client, json, os, signal, socket, subprocess, sys, time, urllib.parse

build, work = sys.argv[1], sys.argv[2]
folder = os.path.join(work, "lab")
pg_dir, pg_url = os.environ["pg_dir"], os.environ["pg_url"]
PIN = "246802"
KEYS = "2413324114"
failures = []
site = os.path.join(work, "index.html")
open(site, "w").write("<!DOCTYPE html><title>the site</title>")
sha = hashlib.sha256(open(os.path.join(folder, "DAY.TST"), "rb").read()).hexdigest()


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def pg(action):
    # Debian's server of any version (the newest where there are several).
    bins = sorted(glob.glob("/usr/lib/postgresql/*/bin"), key=lambda b: int(b.split("/")[-2]))
    run = [(bins[-1] if bins else "/usr/lib/postgresql/15/bin") + "/pg_ctl", "-D", pg_dir + "/data",
           "-w", "-t", "30"]
    if action == "start":
        run += ["-l", pg_dir + "/server.log", "-o",
                f"-c listen_addresses='' -c unix_socket_directories={pg_dir} -c fsync=off", "start"]
    else:
        run += ["-m", "fast", "stop"]
    if os.getuid() == 0:
        run = ["/usr/sbin/runuser", "-u", "postgres", "--"] + run
    subprocess.run(run, check=True, stdout=subprocess.DEVNULL)


def stored():
    out = subprocess.run(["psql", pg_url, "-qAt", "-c",
                          "SELECT count(*), count(DISTINCT student_id), min(school) FROM khosob.records"],
                         capture_output=True, text=True)
    return out.stdout.strip()


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


class Lab:
    def __init__(self):
        self.port = free_port()
        env = dict(os.environ, KHOSOB_LAB_SITE=site, LANGUAGE="en")
        self.process = subprocess.Popen(
            [os.path.join(build, "khosob-lab"), "--listen", f"127.0.0.1:{self.port}", "--pin", PIN,
             "--forward", pg_url, folder], stdout=subprocess.PIPE, text=True, env=env)
        first = self.process.stdout.readline()
        check(first.startswith("khosob-lab: serving on"), f"the first line: {first!r}")
        self.tokens, self.cookie = {}, ""

    def request(self, method, path, body=None, headers=None):
        c = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        c.request(method, path, body=body, headers=headers or {})
        r = c.getresponse()
        data = r.read().decode("utf-8", "replace")
        cookie = (r.getheader("Set-Cookie") or "").split(";")[0]
        c.close()
        return r.status, data, cookie

    def token(self, seat):
        if seat not in self.tokens:
            status, text, _ = self.request("GET", "/lab/session?seat=" + seat)
            self.tokens[seat] = json.loads(text)["token"]
        return self.tokens[seat]

    def hand_in(self, seat, record):
        body = "&".join(k + "=" + urllib.parse.quote(v, safe="") for k, v in
                        {"token": self.token(seat), "seat": seat, "record": record}.items())
        for _ in range(50):  # the seat's rate: a page tries again
            status, text, _ = self.request("POST", "/lab/record", body.encode(),
                                           {"Content-Type": "text/plain;charset=UTF-8"})
            if status != 429:
                return status
            time.sleep(0.2)
        return status

    def waiting(self):
        if not self.cookie:
            _, _, self.cookie = self.request("POST", "/board", f"pin={PIN}".encode(),
                                             {"Content-Type": "application/x-www-form-urlencoded"})
        status, text, _ = self.request("GET", "/board/state", headers={"Cookie": self.cookie})
        return json.loads(text).get("districtWaiting") if status == 200 else None

    def stop(self):
        self.process.send_signal(signal.SIGTERM)
        return self.process.communicate(timeout=30)[0]


def record(n):
    seat = "PC%02d" % (n % 20 + 1)
    right = n % 11
    answers = "".join(k if i < right else ("2" if k == "1" else "1") for i, k in enumerate(KEYS))
    percent = (200 * right + 10) // 20
    band = 1 if percent >= 90 else 2 if percent >= 80 else 3 if percent >= 70 else 4 if percent >= 60 else 5
    today = time.strftime("%Y-%m-%d")
    cols = [2, f"{today}T09:00:00+07:00", f"{today}T09:10:00+07:00", seat, "", str(20000 + n),
            "DAY.TST", sha, 10, right, percent, band, 600, answers, KEYS, 0, 0, 0, 0]
    return seat, ",".join(str(c) for c in cols) + "\r\n"


def settle(want, lab, what):
    """Waits (at most 30 s) for the database to hold `want` records."""
    for _ in range(300):
        if stored().startswith(f"{want}|") and lab.waiting() == 0:
            return
        time.sleep(0.1)
    check(False, f"{what}: the database holds {stored()}, {lab.waiting()} wait, not {want}")


lab = Lab()
statuses = []
for n in range(200):
    if n == 60:
        settle(60, lab, "before the database stopped")
        pg("stop")
    if n == 140:
        check((lab.waiting() or 0) >= 70, f"the board shows {lab.waiting()} waiting")
        pg("start")
    statuses.append(lab.hand_in(*record(n)))
check(all(s == 200 for s in statuses), f"hand-ins refused: {[s for s in statuses if s != 200][:5]}")
settle(200, lab, "after the database came back")
check(stored() == "200|200|โรงเรียนบ้านทดลอง", f"each record once, with its school: {stored()}")

# Waiting when the lab stops: sent at its next start.
pg("stop")
for n in range(200, 205):
    check(lab.hand_in(*record(n)) == 200, "a hand-in with the database down")
time.sleep(0.5)
lab.stop()
check(os.path.exists(os.path.join(folder, "district-waiting.txt")), "nothing kept on disk")
pg("start")
lab = Lab()
settle(205, lab, "after the lab started again")
check(stored().startswith("205|205|"), f"after the restart: {stored()}")
check(not os.path.exists(os.path.join(folder, "district-waiting.txt")), "the waiting file stays")
lab.stop()
sys.exit(1 if failures else 0)
