"""An attempt cut short at random moments and resumed at the next start.

Each trial takes a test of six questions with a time limit of ten minutes,
answers at random (arrow keys, Enter, PgUp, PgDn, Home, End, with waits of
the virtual clock between), and is cut: by the key script's `cut` at the end
of its keys, or by kill -9 at a random moment of the run. The next start,
an hour later, must offer the attempt; Y goes on with it, and handing it in
at once writes the record. The record must hold the answers given before
the cut (after kill -9 the answers of some moment of the run: never a mix),
the page must be the question the candidate was on, and the time left
within a second of the time left at the cut.

The trials run in virtual time, several at once, each in a folder of its own.

    python3 attempt_resume.py BUILD_DIR SOURCE_DIR [CUTS KILLS]"""

import concurrent.futures
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

build, source = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
cuts = int(sys.argv[3]) if len(sys.argv) > 3 else 150
kills = int(sys.argv[4]) if len(sys.argv) > 4 else 50
# The Linux runner itself, also when the Windows build's tests stand a twin
# in for it: the journal outside the folder does not follow a twin's copy.
runner = os.environ.get("KHOSOB_TWIN_LINUX") or os.path.join(build, "khosob-headless")
work = tempfile.mkdtemp(prefix="khosob-resume-e2e-")
QUESTIONS, ANSWERS, LIMIT_MS = 6, 4, 10 * 60 * 1000
ASKED = "มีการสอบที่ยังไม่ได้ส่งคำตอบค้างอยู่"
MOVES = ["Right", "Left", "Enter", "PgUp", "PgDn", "Home", "End"]


def question(n):
    return [f"Q{n}", f"A. {n}one", f"B. {n}two", f"C. {n}three", f"D. {n}four", "", "", "", "",
            "ABCD"[n % 4]]


def new_folder(name, shuffled=False):
    d = os.path.join(work, name)
    os.makedirs(os.path.join(d, "data"))
    shutil.copy(os.path.join(source, "data", "TITLE.VUD"), d)
    lines = [line for n in range(1, QUESTIONS + 1) for line in question(n)]
    with open(os.path.join(d, "MAIN.TST"), "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode())
    with open(os.path.join(d, "KHOSOB.INI"), "w") as f:
        f.write("time-limit = 10\n" + ("shuffle-answers = yes\n" if shuffled else
                                        "shuffle-questions = no\n"))
    return d


def script(rng):
    """Random keys for the question pages, and what the page does with each:
    every state the attempt passes through (answers by position, the
    position, the virtual milliseconds of the countdown used)."""
    # Home on the first page (where it changes nothing) comes once the intro
    # is over: the waits after it are the countdown's.
    words, states = ["Enter", "Home"], []
    given, position, used = [0] * (QUESTIONS + 1), 1, 0
    states.append((tuple(given[1:]), position, used))
    for _ in range(rng.randint(0, 14)):
        if rng.random() < 0.6:
            wait = rng.randint(1, 20000)
            words.append(f"wait:{wait}")
            used += wait
        key = rng.choice(MOVES)
        words.append(key)
        sel = given[position]
        if key == "Right":
            given[position] = 1 if sel == 0 else sel % ANSWERS + 1
        elif key == "Left":
            given[position] = ANSWERS if sel <= 1 else sel - 1
        elif key in ("Enter", "PgDn"):
            position = position % QUESTIONS + 1
        elif key == "PgUp":
            position = max(1, position - 1)
        elif key == "Home":
            position = 1
        elif key == "End":
            position = QUESTIONS
        states.append((tuple(given[1:]), position, used))
    return words, states


def run(d, keys, clock, trace, kill_after=None):
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(d, "data"))
    args = [runner, "--dir", d, "--clock", clock, "--trace", trace, "--keys", " ".join(keys)]
    p = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if kill_after is not None:
        time.sleep(kill_after)
        try:
            p.send_signal(signal.SIGKILL)
        except ProcessLookupError:
            pass
    try:
        return p.wait(timeout=60)
    except subprocess.TimeoutExpired:
        p.kill()
        return "timeout"


def texts(trace):
    out = []
    if not os.path.exists(trace):
        return out
    for line in open(trace, encoding="utf-8", errors="replace"):
        f = line.rstrip("\n").split("\t")
        if len(f) >= 6 and f[1] == "text":
            out.append(f[5])
    return out


def left_shown(ts):
    """The seconds of every countdown drawn."""
    out = []
    for t in ts:
        m = re.match(r"^เหลือเวลา (\d+):(\d\d)$", t)
        if m:
            out.append(int(m.group(1)) * 60 + int(m.group(2)))
    return out


def record(d):
    rows = []
    folder = os.path.join(d, "RESULTS")
    for name in os.listdir(folder) if os.path.isdir(folder) else []:
        for line in open(os.path.join(folder, name), encoding="utf-8-sig"):
            if line.startswith("2,"):
                rows.append(line.rstrip("\r\n").split(","))
    return rows


def answers_of(given):
    return "".join(str(g) if g else "-" for g in given)


def trial(n):
    rng = random.Random(1000 + n)
    killed = n >= cuts
    # Every fifth cut shuffles the questions and their answers: the resume
    # must show them in the same orders.
    shuffled = not killed and n % 5 == 0
    d = new_folder(f"t{n}", shuffled)
    words, states = script(rng)
    cut_trace, resume_trace = os.path.join(d, "cut.trace"), os.path.join(d, "resume.trace")
    if killed:
        code = run(d, words + ["wait:1000"] * 5, "2026-01-05 09:00:00", cut_trace,
                   kill_after=rng.uniform(0.0, 0.08))
    else:
        code = run(d, words + ["cut"], "2026-01-05 09:00:00", cut_trace)
        if code != 137:
            return f"trial {n}: the cut run ended with {code}, not 137"
    before = texts(cut_trace)
    code = run(d, ["Y", "Ctrl-C", "y", "Enter", "Esc", "Esc"], "2026-01-05 10:00:00", resume_trace)
    after = texts(resume_trace)
    if ASKED in after:
        offered[killed] += 1
    if ASKED not in after:
        # Killed before the test began, or when the script had ended it: no
        # attempt to offer. Anything but that is a fault.
        if killed and "Q1" not in before:
            return None
        if killed and code == 0 and not record(d):
            return f"trial {n}: the run was killed in its test and nothing was offered"
        if not killed:
            return f"trial {n}: no resume offered after the cut"
        return None
    rows = record(d)
    if code != 0 or len(rows) != 1:
        return f"trial {n}: the resumed run ended with {code} and {len(rows)} records"
    r = rows[0]
    got = r[13]
    if r[15] != "1":
        return f"trial {n}: resumed is {r[15]}, not 1"
    lost = int(r[16])
    if not 3000 <= lost <= 3700:
        return f"trial {n}: lost_seconds {lost} for an hour between the runs"
    if shuffled:
        given = states[-1][0]
        if got.count("-") != given.count(0):
            return f"trial {n}: {got} answered, not {QUESTIONS - given.count(0)} questions"
        # The last page drawn before the cut and the first after the resume:
        # the same question, its answers in the same places.
        last = max(i for i, t in enumerate(before) if re.fullmatch(r"Q\d", t))
        first = next(i for i, t in enumerate(after) if re.fullmatch(r"Q\d", t))
        if before[last:last + 5] != after[first:first + 5]:
            return f"trial {n}: {before[last:last + 5]} before the cut, {after[first:first + 5]} after"
    elif not killed:
        given, position, used = states[-1]
        if got != answers_of(given):
            return f"trial {n}: answers {got}, not {answers_of(given)} ({' '.join(words)})"
        # The page the candidate was on.
        pages = [t for t in after[after.index(ASKED):] if re.fullmatch(r"Q\d", t)]
        if not pages or pages[0] != f"Q{position}":
            return f"trial {n}: resumed on {pages[:1]}, not Q{position}"
        # The time left: what the header showed at the cut, within a second.
        shown_before, shown_after = left_shown(before), left_shown(after)
        if not shown_before or not shown_after:
            return f"trial {n}: no countdown drawn"
        at_cut = -(-(LIMIT_MS - used) // 1000)
        if abs(shown_before[-1] - at_cut) > 1 or abs(shown_after[0] - at_cut) > 1:
            return (f"trial {n}: {shown_after[0]} s left after the resume, "
                    f"{shown_before[-1]} shown at the cut, {at_cut} expected")
        if abs(int(r[12]) - used // 1000) > 2:
            return f"trial {n}: seconds {r[12]} for {used} ms used"
    elif got not in {answers_of(s[0]) for s in states}:
        return f"trial {n}: answers {got} are none the candidate ever had"
    return None


offered = [0, 0]  # resumes offered after cut, after kill -9


def main():
    failures = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        for result in pool.map(trial, range(cuts + kills)):
            if result:
                failures.append(result)
                print("FAIL:", result)
    shutil.rmtree(work, ignore_errors=True)
    print(f"{cuts} cuts and {kills} kills ({offered[0]} and {offered[1]} resumed), "
          f"{len(failures)} failed")
    sys.exit(1 if failures else 0)


main()
