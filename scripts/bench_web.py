"""The browser's figures for scripts/bench.sh, in headless Chromium:

  first menu frame  from the start of loading the page to the first lit frame
                    (the main menu), the median of five fresh loads from the disk
  idle CPU          10 s at rest on the main menu (its clock changes once a
                    second): the page's own work (its main thread's task time),
                    and the CPU of all of Chromium's processes beside the same
                    measure for a yardstick page that changes a small canvas
                    once a second, as a share of one core; the medians of
                    three rounds that take turns, so that the load of the
                    machine falls on both alike

  teacher's page    a keystroke in a bank of 1,000 questions: the page's check
                    and preview of the question under the cursor (from the
                    input event to its last handler), median and worst of 30
                    keystrokes, and the median of the whole keystroke with the
                    text area's own edit; the report of 1,000 records from
                    choosing the file to the report page shown, median of five

Prints "first_ms page_percent browser_percent yardstick_percent key_median_ms
key_worst_ms report_ms key_whole_ms".

  python3 scripts/bench_web.py SITE_DIR
"""

import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import cdp  # noqa: E402

REST_SECONDS = 10
ROUNDS = 3
YARDSTICK = """<!DOCTYPE html><html><body style="margin:0;background:#000">
<canvas id="c" width="640" height="350" style="width:100%;image-rendering:pixelated"></canvas>
<script>
const c = document.getElementById("c").getContext("2d");
let n = 0;
function tick() { c.fillStyle = n++ % 2 ? "#00a" : "#a00"; c.fillRect(0, 0, 40, 20); setTimeout(tick, 1000); }
tick();
</script></body></html>"""


def processes(pid):
    """The process and all below it."""
    out = subprocess.run(["ps", "-o", "pid=", "--ppid", str(pid)], capture_output=True,
                         text=True).stdout.split()
    found = [pid]
    for child in out:
        found += processes(int(child))
    return found


def cpu_seconds(browser):
    ticks = 0
    for pid in processes(browser.process.pid):
        try:
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            ticks += int(fields[11]) + int(fields[12])
        except (OSError, IndexError, ValueError):
            pass  # ended meanwhile
    return ticks / os.sysconf("SC_CLK_TCK")


def task_seconds(browser):
    metrics = browser.call("Performance.getMetrics")["metrics"]
    return next(m["value"] for m in metrics if m["name"] == "TaskDuration")


def rest(browser):
    """Main-thread and whole-browser CPU over the rest, in % of a core."""
    browser.call("Performance.enable")
    tasks, cpu, started = task_seconds(browser), cpu_seconds(browser), time.monotonic()
    time.sleep(REST_SECONDS)
    elapsed = time.monotonic() - started
    return (100 * (task_seconds(browser) - tasks) / elapsed,
            100 * (cpu_seconds(browser) - cpu) / elapsed)


site = os.path.abspath(sys.argv[1])
url = "file://" + site + "/index.html"
firsts = []
with cdp.Browser() as b:
    for i in range(5):
        b.navigate("about:blank")
        b.navigate(f"{url}?load={i}")
        firsts.append(float(b.wait_for("document.body.dataset.firstFrameMs", timeout=20)))

pages, browsers, yardsticks = [], [], []
with tempfile.TemporaryDirectory() as folder:
    with open(os.path.join(folder, "yardstick.html"), "w") as f:
        f.write(YARDSTICK)
    for _ in range(ROUNDS):
        with cdp.Browser() as b:
            b.navigate(url)
            b.wait_for("document.body.dataset.firstFrameMs", timeout=20)
            # The opening tune played out (a key ends it at once), then the menu.
            b.press("Space", " ", " ")
            time.sleep(3)
            page, browser = rest(b)
            pages.append(page)
            browsers.append(browser)
        with cdp.Browser() as b:
            b.navigate("file://" + folder + "/yardstick.html")
            b.press("Space", " ", " ")
            time.sleep(3)
            yardsticks.append(rest(b)[1])


def bank_text(questions=1000):
    """A bank of full questions, as a teacher's text."""
    lines = []
    for q in range(1, questions + 1):
        lines.append(f"ข้อ {q}: ข้อใดเป็นสัตว์เลี้ยงลูกด้วยนมที่อาศัยอยู่ในน้ำและหายใจด้วยปอด")
        lines += ["ก. ปลาทู", "ข. ปลาวาฬ", "ค. ปลาหมึก", "ง. ปลาดาว", "", "", "", "", "ข"]
    return "\n".join(lines) + "\n"


KEYSTROKES = """(() => {
  const text = document.getElementById("test-text");
  // The page's work for a keystroke: from the input event reaching the page
  // to the last of its handlers, which checks and draws the preview.
  let began = 0;
  const handled = [], whole = [];
  document.addEventListener("input", () => { began = performance.now(); }, true);
  window.addEventListener("input", () => { handled.push(performance.now() - began); });
  for (let i = 0; i < 30; i++) {
    // Somewhere in question 100 + 29 i, at the end of its first line.
    const line = (100 + 29 * i) * 10 - 9;
    let at = 0;
    for (let l = 1; l < line; l++) at = text.value.indexOf("\\n", at) + 1;
    at = text.value.indexOf("\\n", at);
    text.focus();
    text.setSelectionRange(at, at);
    const t0 = performance.now();
    document.execCommand("insertText", false, "ก");
    whole.push(performance.now() - t0);
  }
  const sorted = (a) => a.slice().sort((x, y) => x - y);
  return [sorted(handled)[15], sorted(handled)[29], sorted(whole)[15]].join(" ");
})()"""

with cdp.Browser() as b:
    b.navigate(url + "#teacher-settings")
    b.wait_for("typeof khosobTeacher === 'object' && Module.calledRun", timeout=20)
    b.evaluate("document.getElementById('set-questions').value = '20';"
               "document.getElementById('settings-form').dispatchEvent(new Event('input'))")
    b.evaluate("location.hash = '#teacher'")
    b.evaluate("(() => { const t = document.getElementById('test-text'); t.value = " +
               json.dumps(bank_text()) + "; t.dispatchEvent(new Event('input')); })()")
    starts = b.evaluate("document.getElementById('test-summary').textContent")
    if "20" not in starts:
        sys.exit(f"bench: the bank was not read as one: {starts}")
    key_median, key_worst, key_whole = map(float, b.evaluate(KEYSTROKES).split())

reports = []
with tempfile.TemporaryDirectory() as folder:
    records = os.path.join(folder, "class.csv")
    subprocess.run([sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                 "make-results.py"), records, "--records", "1000",
                    "--questions", "40", "--ids"], check=True)
    with cdp.Browser() as b:
        for _ in range(5):
            b.navigate("about:blank")
            b.navigate(url + "#teacher-report")
            b.wait_for("typeof khosobTeacher === 'object' && Module.calledRun", timeout=20)
            b.choose_file("#report-files", records)
            reports.append(float(b.wait_for("document.body.dataset.reportMs", timeout=30)))
            if b.evaluate("document.getElementById('report-save').disabled"):
                sys.exit("bench: the teacher's page made no report of the records")

median = statistics.median
print(f"{median(firsts):.1f} {median(pages):.3f} {median(browsers):.3f} {median(yardsticks):.3f} "
      f"{key_median:.2f} {key_worst:.2f} {median(reports):.1f} {key_whole:.2f}")
