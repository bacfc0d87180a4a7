"""The report part of the teacher's page reads the results files chosen with
the report's own reader: a quoted field (a comma in a user's name, a line end
in it) keeps every column in its place, so the tests offered for the report
are the ones the records name, and the report on each holds its records."""

import os
import shutil
import sys
import tempfile

import cdp

site = os.path.abspath(sys.argv[1])
work = tempfile.mkdtemp(prefix="khosob-report-records-")
failures = []

HEADER = ("format,started,ended,computer,user,student_id,test_file,test_sha256,questions,right,"
          "percent,band,seconds,answers,keys\n")
SHA_A, SHA_B = "a" * 64, "b" * 64


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def record(user, student, test, sha):
    return (f"1,2026-01-05T09:00:00+07:00,2026-01-05T09:01:00+07:00,A1,{user},{student},{test},"
            f"{sha},2,1,50,5,60,1-,11\n")


try:
    files = []
    for name, text in [
        ("A1-results.csv", HEADER + record('"Somchai, T."', "6001", "SCIM2.TST", SHA_A) +
         record('"two\nlines"', "6002", "MATH.TST", SHA_B)),
        ("A2-results.csv", HEADER + record("nok", "6003", "SCIM2.TST", SHA_A) +
         record('"say ""hi"", then"', "6004", "SCIM2.TST", SHA_A)),
    ]:
        path = os.path.join(work, name)
        with open(path, "w", encoding="utf-8", newline="") as f:
            f.write(text)
        files.append(path)

    with cdp.Browser() as b:
        b.navigate("file://" + site + "/index.html#teacher-report")
        b.wait_for("typeof khosobTeacher === 'object' && Module.calledRun")
        document = b.call("DOM.getDocument")["root"]["nodeId"]
        node = b.call("DOM.querySelector", nodeId=document, selector="#report-files")["nodeId"]
        b.call("DOM.setFileInputFiles", nodeId=node, files=files)
        b.wait_for("document.body.dataset.reportMs")
        options = b.evaluate("""Array.from(document.getElementById('report-test').options)
            .map((o) => o.textContent)""")
        check(options == ["SCIM2.TST (3 คน, ฉบับ aaaaaaaa)", "MATH.TST (1 คน, ฉบับ bbbbbbbb)"],
              f"the tests offered are not those the records name: {options}")
        check(not b.evaluate("document.getElementById('report-test-choice').hidden"),
              "two tests and no choice between them")
        for test, students in [("SCIM2.TST", ["6001", "6003", "6004"]), ("MATH.TST", ["6002"])]:
            b.evaluate("delete document.body.dataset.reportMs")
            b.evaluate(f"""(() => {{
                const s = document.getElementById('report-test');
                s.value = Array.from(s.options).find((o) => o.value.startsWith({test!r} + ' ')).value;
                s.dispatchEvent(new Event('change'));
            }})()""")
            b.wait_for("document.body.dataset.reportMs")
            html = b.evaluate("document.getElementById('report-frame').srcdoc")
            problems = b.evaluate("document.getElementById('report-problems').textContent")
            check(test in html, f"{test}: no report on it: {problems!r}")
            for student in ["6001", "6002", "6003", "6004"]:
                check((student in html) == (student in students),
                      f"{test}: the record of {student} is {'missing' if student in students else 'there'}")
finally:
    shutil.rmtree(work, ignore_errors=True)

if failures:
    sys.exit(1)
print("report records: passed")
