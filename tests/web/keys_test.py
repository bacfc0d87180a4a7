"""The page's keyboard: every key of the program goes to it and the browser's
own use of it (F1 help, Ctrl-C copy, Backspace, Tab, the arrows, F5) is
stopped; F11 stays the page's full-screen key; a key typed into a field of the
page is left to the field. The speaker sounds only after a key. When the
program ends the page offers to start it again."""

import os
import sys
import time

import cdp
from pagekeys import press_words

site = os.path.abspath(sys.argv[1])
failures = []

# Each key's event as it arrives at the window, after the page's own
# handling: whether the browser's default action was stopped.
RECORD = """window.seen = [];
window.addEventListener('keydown', (e) => seen.push([e.code, e.defaultPrevented]));"""

with cdp.Browser() as b:
    b.navigate("file://" + site + "/index.html?trace=1")
    b.wait_for("document.body.dataset.firstFrameMs")
    b.evaluate(RECORD)
    press_words(b, "Space")  # ends the opening tune
    b.wait_for("document.getElementById('trace').textContent.includes('nosound')")
    time.sleep(0.2)
    for code, key, modifiers in [("F1", "F1", 0), ("KeyC", "c", 2), ("Backspace", "Backspace", 0),
                                 ("Tab", "Tab", 0), ("ArrowDown", "ArrowDown", 0),
                                 ("F5", "F5", 0), ("F11", "F11", 0), ("KeyR", "r", 2)]:
        b.press(code, key, None, modifiers)
    seen = dict(b.evaluate("seen"))
    for code in ["F1", "KeyC", "Backspace", "Tab", "ArrowDown", "F5", "F11", "KeyR"]:
        if seen.get(code) is not True:
            failures.append(f"{code}: the browser's own action was not stopped ({seen.get(code)})")
    # F11 put the picture on the full screen; again, it comes back.
    fullscreen = b.wait_for("document.fullscreenElement ? document.fullscreenElement.id : ''", 5)
    if fullscreen != "screen":
        failures.append(f"F11 did not put the picture on the full screen: {fullscreen!r}")
    b.press("F11", "F11")
    b.wait_for("!document.fullscreenElement", 5)
    # F1 reached the program: its help.
    try:
        b.wait_for("document.getElementById('trace').textContent.includes('วิธีอ่านคู่มือนี้')", timeout=5)
    except TimeoutError:
        failures.append("F1 did not reach the program")
    # A field of the page keeps its keys.
    b.evaluate("""document.getElementById('name-form').hidden = false;
        document.getElementById('name-field').focus(); seen = [];""")
    b.press("KeyA", "a", "a")
    b.press("Backspace", "Backspace")
    if dict(b.evaluate("seen")).get("Backspace") is not False:
        failures.append(f"Backspace in the name field was taken from it: {b.evaluate('seen')}, {b.evaluate('document.activeElement.id')}")

# The speaker: silent until the first key (browsers allow no sound before),
# a square wave while the program sounds, the audio device let go soon after.
with cdp.Browser() as b:
    b.navigate("file://" + site + "/index.html?trace=1")
    b.wait_for("document.body.dataset.firstFrameMs")
    if b.evaluate("khosobPage.speakerState()") != "none":
        failures.append("the page made sound ready before any key")
    press_words(b, "Space")
    b.wait_for("khosobPage.speakerState() !== 'none'", 5)
    press_words(b, "Esc")  # the leave question beeps
    try:
        b.wait_for("khosobPage.speakerState() === 'running sounding'", 5, poll=0.01)
        b.wait_for("khosobPage.speakerState() === 'suspended'", 10)
    except TimeoutError as e:
        failures.append(f"the speaker: {e}")

# The end: the page says the program has ended and starts it again, without
# the automation of its URL.
with cdp.Browser() as b:
    b.navigate("file://" + site + "/index.html?keys=Esc%20Esc%20Space")
    b.wait_for("document.body.dataset.exitCode === '0'", 20)
    if b.evaluate("document.getElementById('ended').hidden"):
        failures.append("the end of the program is not shown")
    b.evaluate("document.getElementById('restart-button').click()")
    b.wait_for("location.search === '' && document.body.dataset.firstFrameMs", 20)
    if b.evaluate("document.body.dataset.exitCode"):
        failures.append("the program did not start again")

for f in failures:
    print("FAIL:", f)
if failures:
    sys.exit(1)
print("page keys: ok")
