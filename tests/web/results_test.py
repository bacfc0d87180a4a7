"""Results kept in the browser's storage: a record the program saves comes
back into its folder after a reload and in a new session of the browser with
the same profile, and the download button gives the CSV file whole."""

import os
import shutil
import sys
import tempfile

import cdp

site = os.path.abspath(sys.argv[1])
url = "file://" + site + "/index.html"
profile = tempfile.mkdtemp(prefix="khosob-profile-")
downloads = tempfile.mkdtemp(prefix="khosob-downloads-")
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


# A record as the program appends it: UTF-8 with Thai, CR LF line ends.
record = ("\ufeffformat,computer,user,test_file\r\n1,browser,,ข้อสอบ.TST\r\n").encode()
READ = "Array.from(Module.FS.readFile('/khosob/RESULTS/browser.csv'))"


def start(b):
    b.navigate(url)
    b.wait_for("document.body.dataset.firstFrameMs")


def save(b, data):
    """Appends to the results file in the program's folder, as the records
    writer does, and tells the page it was saved."""
    b.evaluate(f"""(() => {{
        const FS = Module.FS;
        try {{ FS.mkdir('/khosob/RESULTS'); }} catch (e) {{}}
        const old = FS.analyzePath('/khosob/RESULTS/browser.csv').exists
            ? FS.readFile('/khosob/RESULTS/browser.csv') : new Uint8Array(0);
        const add = new Uint8Array({list(data)});
        const all = new Uint8Array(old.length + add.length);
        all.set(old); all.set(add, old.length);
        FS.writeFile('/khosob/RESULTS/browser.csv', all);
        khosobPage.keep('/khosob/RESULTS/browser.csv');
    }})()""")


try:
    with cdp.Browser(profile) as b:
        start(b)
        b.evaluate("document.getElementById('download-button').click()")
        check(b.evaluate("document.getElementById('message').textContent") == "ยังไม่มีผลสอบ",
              "no message when there are no results yet")
        save(b, record)
        b.navigate(url + "?again=1")
        b.wait_for("document.body.dataset.firstFrameMs")
        check(bytes(b.evaluate(READ)) == record, "the record did not come back after a reload")
        save(b, "1,browser,,MAIN.TST\r\n".encode())

    # A new session of the browser on the same profile: the records are there.
    with cdp.Browser(profile) as b:
        start(b)
        whole = record + "1,browser,,MAIN.TST\r\n".encode()
        check(bytes(b.evaluate(READ)) == whole, "the records did not outlast the browser")
        b.call("Browser.setDownloadBehavior", session=False, behavior="allow",
               downloadPath=downloads, eventsEnabled=True)
        b.evaluate("document.getElementById('download-button').click()")
        try:
            b.wait_event("Browser.downloadProgress", where=lambda p: p["state"] == "completed")
            path = os.path.join(downloads, "browser.csv")
            check(os.path.exists(path), f"downloaded: {os.listdir(downloads)}")
            if os.path.exists(path):
                check(open(path, "rb").read() == whole, "the download is not the whole CSV file")
        except TimeoutError:
            check(False, "the download did not finish")
        check(b.evaluate("document.getElementById('message').className") == "good",
              "the page does not say what it downloaded")
finally:
    shutil.rmtree(profile, ignore_errors=True)
    shutil.rmtree(downloads, ignore_errors=True)

if failures:
    sys.exit(1)
print("kept results: ok")
