"""A sealed class site: the teacher's page seals the test with a code
(ปิดข้อสอบด้วยรหัส). The site's bytes hold no question of the test, neither as
text, nor as the program's code, nor base64'd, and not the code; it asks for
the code before anything else, a wrong code opens nothing, the right one the
test. The same site made without the seal holds the questions (the search
finds them there)."""

import base64
import json
import os
import re
import shutil
import sys
import tempfile
import time

import cdp
from pagekeys import press_words
import class_site_test as cs  # noqa: E402  (its helpers; its own run is under __main__ only)

site = os.path.abspath(sys.argv[1])
failures = []
CODE = "kruSomsri47"


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def site_data(path):
    html = open(path, encoding="utf-8").read()
    m = re.search(r'<script type="application/json" id="class-site">(.*?)</script>', html, re.S)
    return html, json.loads(m.group(1)) if m else None


def everything_in(html):
    """The site's bytes, and every long base64 run in it decoded."""
    parts = [html.encode("utf-8")]
    for run in re.findall(r"[A-Za-z0-9+/]{24,}={0,2}", html):
        try:
            parts.append(base64.b64decode(run + "=" * (-len(run) % 4)))
        except Exception:
            pass
    return parts


work = tempfile.mkdtemp(prefix="khosob-sealed-")
try:
    plain_path = cs.make_site(os.path.join(work, "plain"), {"student-id": True})
    plain_html, plain = site_data(plain_path)
    test_bytes = base64.b64decode(plain["test"])
    # The question lines of the test, in the program's code and as text.
    questions = [line for line in re.split(rb"[\r\n\x00]+", test_bytes) if len(line) >= 8]
    texts = [line.strip().encode("utf-8") for line in cs.quiz.splitlines()
             if len(line.strip()) >= 8]
    check(len(questions) >= 2 and len(texts) >= 2, "no question lines to search for")
    found = lambda needle, hay: any(needle in part for part in hay)
    plain_parts = everything_in(plain_html)
    check(all(found(q, plain_parts) for q in questions),
          "the search does not find the questions of an unsealed site")

    # The sealed site, made as the teacher makes it.
    folder = os.path.join(work, "sealed")
    os.makedirs(folder)
    with cdp.Browser() as b:
        import urllib.parse
        b.navigate("file://" + site + "/index.html?test=" + urllib.parse.quote(cs.quiz) +
                   "#teacher-site")
        b.wait_for("document.getElementById('test-summary').textContent.includes('2 ข้อ')")
        b.evaluate("document.querySelector('[data-key=\"student-id\"]').checked = true")
        b.evaluate("document.getElementById('settings-form').dispatchEvent(new Event('input'))")
        b.evaluate("const s = document.getElementById('site-seal'); s.checked = true;"
                   "s.dispatchEvent(new Event('change'))")
        b.evaluate("document.getElementById('site-code').value = '12345'")
        b.evaluate("document.getElementById('make-site').click()")
        b.wait_for("document.getElementById('teacher-message').textContent.includes('อย่างน้อย 6')"
                   " || document.getElementById('message').textContent.includes('อย่างน้อย 6')")
        b.evaluate(f"document.getElementById('site-code').value = {CODE!r}")
        cs.downloaded(b, folder, "document.getElementById('make-site').click()")
    sealed_path = os.path.join(folder, "index.html")
    sealed_html, sealed = site_data(sealed_path)
    check("test" not in sealed and "pictures" not in sealed and "sealed" in sealed,
          f"the sealed site's data: {sorted(sealed)}")
    check(sealed["sealed"]["iterations"] >= 600000, "the seal's iteration count")
    parts = everything_in(sealed_html)
    check(not any(found(q, parts) for q in questions), "a question is in the sealed site")
    check(not any(found(t, parts) for t in texts), "a question's text is in the sealed site")
    check(not found(CODE.encode(), parts), "the code is in the sealed site")

    with cdp.Browser() as b:
        b.navigate("file://" + sealed_path + "?seat=A1&trace=1")
        b.wait_for("!document.getElementById('seal-form').hidden")
        b.evaluate("document.getElementById('seal-code').value = 'wrong-code'")
        b.evaluate("document.getElementById('seal-form').requestSubmit()")
        b.wait_for("document.getElementById('seal-message').textContent.includes('รหัสไม่ถูกต้อง')",
                   timeout=30)
        time.sleep(0.5)
        check(not b.evaluate("document.body.dataset.firstFrameMs"),
              "the program started after a wrong code")
        check(not b.evaluate("Module.FS && Module.FS.readdir && "
                             "Module.FS.readdir('/khosob').includes('MYTEST.TST')"),
              "a wrong code put the test in the folder")
        b.evaluate(f"document.getElementById('seal-code').value = {CODE!r}")
        b.evaluate("document.getElementById('seal-form').requestSubmit()")
        b.wait_for("document.body.dataset.firstFrameMs", timeout=30)
        check(b.evaluate("document.getElementById('seal-form').hidden"), "the code's form stayed")
        opened = b.evaluate("Array.from(Module.FS.readFile('/khosob/MYTEST.TST'))")
        check(bytes(opened) == test_bytes, "the right code did not give the test's bytes")
        press_words(b, "Space")
        cs.trace_has(b, "nosound")
        press_words(b, "Enter")
        cs.trace_has(b, "เลขประจำตัว")
finally:
    shutil.rmtree(work, ignore_errors=True)

if failures:
    print(f"{len(failures)} failure(s)")
    sys.exit(1)
print("sealed site: ok")
