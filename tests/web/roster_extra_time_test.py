"""The teacher's page edits the roster's extra_time column: a roster
opened (with a quoted name and a column of its own), one candidate given
+15, a wrong value refused until mended, and the ROSTER.CSV saved keeps
every other column and row as it was, the new column added at the end. The
settings' choice of integrity goes into KHOSOB.INI, and nothing without it."""

import csv
import io
import os
import shutil
import sys
import tempfile

import cdp

site = os.path.abspath(sys.argv[1])
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


work = tempfile.mkdtemp(prefix="khosob-roster-")
roster = os.path.join(work, "ROSTER.CSV")
with open(roster, "w", encoding="utf-8", newline="") as f:
    f.write("student_id,name,class\r\n60012,\"Jaidee, Somchai\",M.1/1\r\n60013,มะลิ ศรีสุข,M.1/1\r\n")
try:
    with cdp.Browser() as b:
        b.navigate("file://" + site + "/index.html#teacher-settings")
        b.wait_for("!document.getElementById('part-settings').hidden")
        ini = "document.getElementById('ini-text').textContent"
        check("integrity" not in b.evaluate(ini), "integrity is set without a choice")
        b.evaluate("{ const s = document.getElementById('set-integrity'); s.value = 'note'; }"
                   "document.getElementById('settings-form').dispatchEvent(new Event('input'))")
        check("integrity = note" in b.evaluate(ini), f"KHOSOB.INI: {b.evaluate(ini)!r}")

        b.choose_file("#roster-file", roster)
        b.wait_for("document.querySelectorAll('#roster-table tbody tr').length === 2")
        inputs = "document.querySelectorAll('#roster-table input')"
        b.evaluate(f"{{ const i = {inputs}[1]; i.value = 'lots'; i.dispatchEvent(new Event('input')); }}")
        check(b.evaluate("document.getElementById('roster-save').disabled"),
              "a wrong extra time can be saved")
        b.evaluate(f"{{ const i = {inputs}[1]; i.value = '+15'; i.dispatchEvent(new Event('input')); }}")
        check(not b.evaluate("document.getElementById('roster-save').disabled"),
              "the mended roster cannot be saved")
        b.call("Browser.setDownloadBehavior", session=False, behavior="allow",
               downloadPath=work + "/out", eventsEnabled=True)
        b.evaluate("document.getElementById('roster-save').click()")
        b.wait_event("Browser.downloadProgress", where=lambda p: p["state"] == "completed")
    saved = open(os.path.join(work, "out", "ROSTER.CSV"), "rb").read()
    check(saved.startswith(b"\xef\xbb\xbf") and b"\r\n" in saved, "the saved roster's form")
    rows = list(csv.reader(io.StringIO(saved.decode("utf-8-sig"))))
    check(rows == [["student_id", "name", "class", "extra_time"],
                   ["60012", "Jaidee, Somchai", "M.1/1", ""],
                   ["60013", "มะลิ ศรีสุข", "M.1/1", "+15"]], f"the saved roster: {rows}")
finally:
    shutil.rmtree(work, ignore_errors=True)

if failures:
    print(f"{len(failures)} failure(s)")
    sys.exit(1)
print("roster extra time: ok")
