"""The browser's figures for scripts/bench.sh, in headless Chromium:

  first menu frame  from the start of loading the page to the first lit frame
                    (the main menu), the median of five fresh loads from the disk
  idle CPU          the tab's own work (its main thread's task time) while it
                    rests on the main menu for 10 s, as a share of one core

Prints "first_ms idle_percent" on one line.

  python3 scripts/bench_web.py SITE_DIR
"""

import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import cdp  # noqa: E402

site = os.path.abspath(sys.argv[1])
url = "file://" + site + "/index.html"
firsts = []
with cdp.Browser() as b:
    for _ in range(5):
        b.navigate("about:blank")
        b.navigate(url + "?run=" + str(time.monotonic()))
        firsts.append(float(b.wait_for("document.body.dataset.firstFrameMs", timeout=20)))
    # At rest: the opening tune played out (a key ends it at once), then the
    # menu with its clock, which redraws once a second.
    b.press("Space", " ", " ")
    time.sleep(3)
    b.call("Performance.enable")

    def task_seconds():
        metrics = b.call("Performance.getMetrics")["metrics"]
        return next(m["value"] for m in metrics if m["name"] == "TaskDuration")

    before, started = task_seconds(), time.monotonic()
    time.sleep(10)
    after, ended = task_seconds(), time.monotonic()
print(f"{statistics.median(firsts):.1f} {100 * (after - before) / (ended - started):.3f}")
