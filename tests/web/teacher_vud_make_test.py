"""A question picture made on the teacher's page from a PNG is the file
khosob-vud make makes of it, with error diffusion and without
(--no-dither); it goes beside the test at once, so that the check finds it
and the preview draws it; a PNG larger than the page's room is refused."""

import filecmp
import os
import shutil
import subprocess
import sys
import tempfile
import struct
import urllib.parse
import zlib

import cdp

site = os.path.abspath(sys.argv[1])
source = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
vud = os.environ.get("KHOSOB_VUD") or os.path.join(source, "build", "khosob-vud")
if not os.path.exists(vud):
    print(f"no khosob-vud at {vud}: build it, or name it in KHOSOB_VUD")
    sys.exit(1)
work = tempfile.mkdtemp(prefix="khosob-vud-make-")
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def png(path, width, height, pixel):
    """An RGBA PNG whose pixel (x, y) is pixel(x, y)."""
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width))
                    for y in range(height))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


# Shades (which diffusion spreads), a hard edge and a transparent corner.
png(os.path.join(work, "shades.png"), 90, 50,
    lambda x, y: (x * 255 // 89, y * 5, 128, 0 if x < 10 and y < 10 else 255))
png(os.path.join(work, "wide.png"), 605, 20, lambda x, y: (255, 0, 0, 255))

test = "\n".join(["รูปที่ทำจาก PNG", "@SHADES", "", "", "", "", "ก. ใช่", "ข. ไม่ใช่", "", "ก"]) + "\n"
try:
    with cdp.Browser() as b:
        b.navigate("file://" + site + "/index.html?test=" + urllib.parse.quote(test) + "#teacher")
        b.wait_for("document.getElementById('test-summary').textContent.includes('1 ข้อ')")
        check("SHADES.VUD" in b.evaluate("document.getElementById('findings').textContent"),
              "no finding of the picture not made yet")
        for dither in (True, False):
            folder = os.path.join(work, "dither" if dither else "plain")
            os.makedirs(folder)
            b.call("Browser.setDownloadBehavior", session=False, behavior="allow",
                   downloadPath=folder, eventsEnabled=True)
            b.evaluate(f"document.getElementById('picture-no-dither').checked = {str(not dither).lower()}")
            b.choose_files("#picture-png", [os.path.join(work, "shades.png")])
            b.wait_event("Browser.downloadProgress", where=lambda p: p["state"] == "completed")
            made = os.path.join(folder, "SHADES.VUD")
            want = os.path.join(work, "want.vud")
            subprocess.run([vud, "make"] + ([] if dither else ["--no-dither"]) +
                           [os.path.join(work, "shades.png"), want], check=True)
            check(os.path.exists(made) and filecmp.cmp(made, want, shallow=False),
                  f"the page's SHADES.VUD (dither {dither}) is not khosob-vud make's")
        b.wait_for("!document.getElementById('findings').textContent.includes('SHADES.VUD')")
        b.evaluate("document.getElementById('test-text').dispatchEvent(new Event('keyup'))")
        b.wait_for("document.getElementById('preview-title').textContent.includes('ข้อ 1')")
        # A transparent corner is the page's background; the rest is drawn.
        got = b.evaluate("""JSON.stringify([[18, 73], [60, 100]].map(([x, y]) => Array.from(
            document.getElementById('preview').getContext('2d').getImageData(x, y, 1, 1).data
            .slice(0, 3))))""")
        check(got.startswith("[[0,0,170],") and not got.endswith("[0,0,170]]"),
              f"the made picture in the preview: {got}")

        b.choose_files("#picture-png", [os.path.join(work, "wide.png")])
        b.wait_for("document.getElementById('teacher-message').textContent.includes('wide.png')")
        said = b.evaluate("document.getElementById('teacher-message').textContent")
        check("605 x 20" in said, f"the PNG too wide: {said!r}")
finally:
    shutil.rmtree(work, ignore_errors=True)

if failures:
    sys.exit(1)
print("a picture made on the teacher's page: ok")
