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

Prints "first_ms page_percent browser_percent yardstick_percent".

  python3 scripts/bench_web.py SITE_DIR
"""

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

median = statistics.median
print(f"{median(firsts):.1f} {median(pages):.3f} {median(browsers):.3f} {median(yardsticks):.3f}")
